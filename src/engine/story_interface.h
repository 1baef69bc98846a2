#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/task.h"

namespace quillora::engine {

class ChoiceStartCommand;

enum class FadeType { IN = 0, OUT = 1 };

/// What the engine asks of the story's interface: the text box, the choice menu, the name prompt and the screen
/// effects. The application implements it over its in-game screens.
class StoryInterface {
public:
    virtual ~StoryInterface() = default;

    /// The typewriter is still revealing the current line.
    virtual bool IsTyping() const = 0;
    virtual void CompleteTyping() = 0;
    virtual void SetPaused(bool paused) = 0;

    /// Asks for the player's name; ends once it has been entered.
    virtual Routine InputNickName() = 0;
    /// Shows the options that pass their conditions. The picked option's Execute moves the thread on.
    virtual void OpenQuestion(const ChoiceStartCommand& choice) = 0;

    virtual void ChangeText(const std::string& text, bool animated) = 0;
    /// An empty name hides the name plate.
    virtual void ChangeSpeakerText(const std::string& speaker) = 0;
    virtual void RestartTextAnimation() = 0;
    virtual void SetTextBoxHidden(bool hidden) = 0;
    virtual void SetUIHidden(bool hidden) = 0;

    /// A message dialog with one OK button.
    virtual void ShowMessage(const std::string& message, const std::string& title, std::function<void()> onOk) = 0;
    /// A full-screen fade through black.
    virtual void Fade(FadeType type, float seconds) = 0;
    virtual void Flash(Vec3 color) = 0;
    virtual void ShowSurvey(const std::optional<std::string>& title, const std::optional<std::string>& description,
                            const std::optional<std::string>& param) = 0;
};

}  // namespace quillora::engine
