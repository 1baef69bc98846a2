#pragma once

#include "engine/modules/module_base.h"
#include "engine/story_interface.h"

namespace quillora::engine {

/// The dialogue line and the screen effects: the text box, its name plate, hiding the interface, popups, fades,
/// flashes and shakes. The story waits while a popup of this module is open.
class UIModule : public ModuleBase<UIModule> {
public:
    struct PopupEvent {
        std::optional<std::string> title;
        std::optional<std::string> content;
    };
    enum class QuakeType { PORTRAIT = 0, HORIZONTAL = 1 };
    struct QuakeEvent {
        QuakeType type = QuakeType::HORIZONTAL;
        float duration = 0.3f;
        float strength = 0.3f;
    };

    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "ui"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        std::optional<std::string> speakerName;
        std::optional<std::string> text;
        bool textHidden = true;
        bool uiHidden = false;
    };
    struct ImmediateState : Prototype<ImmediateState> {
        std::string_view GetName() const override { return "ui"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        bool restartTextAnimation = false;
        std::optional<PopupEvent> popup;
        std::optional<FadeType> fade;
        bool flash = false;
        Vec3 flashColor{1.0f};
        std::optional<QuakeEvent> quake;
        std::optional<std::string> video;
    };

    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;
    void Force(bool playing) override;
    void Init() override;
    bool IsReady() const override { return !m_busyMsgBox; }

    /// The name that the name plate shows for a speaker of the script: its nickname in the text resource "canvas"
    /// when it has one, else the name itself. Player-name markers are left in.
    std::string SpeakerNickname(const std::string& speaker);

private:
    void LoadLegacyNicknames();

    /// Speaker names to the names shown for them, read from the text resource "canvas" on first need.
    std::optional<OrderedMap<std::string, std::string>> m_legacyNicknames;
    bool m_busyMsgBox = false;
};

}  // namespace quillora::engine
