#pragma once

#include "engine/story_interface.h"
#include "platform/core/handle.h"

namespace quillora::gameui {

class GameUIManager;

/// The engine's way to the story's interface. It holds the interface manager by handle, so a script that outlives
/// the story scene's interface only finds nothing to show its lines in.
class StoryBridge : public engine::StoryInterface {
public:
    explicit StoryBridge(GameUIManager& manager);

    bool IsTyping() const override;
    void CompleteTyping() override;
    void SetPaused(bool paused) override;
    Routine InputNickName() override;
    void OpenQuestion(const engine::ChoiceStartCommand& choice) override;
    void ChangeText(const std::string& text, bool animated) override;
    void ChangeSpeakerText(const std::string& speaker) override;
    void RestartTextAnimation() override;
    void SetTextBoxHidden(bool hidden) override;
    void SetUIHidden(bool hidden) override;
    void ShowMessage(const std::string& message, const std::string& title, std::function<void()> onOk) override;
    void Fade(engine::FadeType type, float seconds) override;
    void Flash(Vec3 color) override;
    void ShowSurvey(const std::optional<std::string>& title, const std::optional<std::string>& description,
                    const std::optional<std::string>& param) override;

private:
    Handle<GameUIManager> m_manager;
};

}  // namespace quillora::gameui
