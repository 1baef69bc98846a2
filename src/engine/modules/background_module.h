#pragma once

#include "engine/modules/module_base.h"

namespace quillora::engine {

/// The one background of the stage, its variables and its camera's image effect, with a fade through black when it
/// changes: the old one darkens, then the new one brightens. The story waits for the fade.
class BackgroundModule : public ModuleBase<BackgroundModule> {
public:
    struct BackgroundState {
        /// The scene node to show; empty or absent is no background.
        std::optional<std::string> type;
        Variables variants;

        Json ToJson() const;
        static BackgroundState FromJson(const Json& value);
    };
    struct FadeEvent {
        BackgroundState from;
        BackgroundState to;
        float time = 0.0f;
    };
    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "background"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        BackgroundState value;
        std::optional<std::string> effect;
        float fadeTime = 0.0f;
    };
    struct ImmediateState : Prototype<ImmediateState> {
        std::string_view GetName() const override { return "background"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        std::optional<FadeEvent> fade;
    };
    enum class FadeState { FADE_NONE, FADE_OUT, FADE_IN };

    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;
    void Init() override;
    bool IsReady() const override { return m_fadeState == FadeState::FADE_NONE; }
    void Force(bool playing) override;

    FadeState GetFadeState() const { return m_fadeState; }
    /// The background on the stage and the tint it is drawn with.
    const BackgroundState& Shown() const { return m_shown; }
    Color ShownColor() const { return m_color; }

protected:
    void OnModuleUpdate() override;

private:
    void SetBackground(const BackgroundState& background);
    void SetColor(Color color);
    void ChangeEffect(const std::optional<std::string>& name);

    FadeState m_fadeState = FadeState::FADE_NONE;
    float m_fadeTime = 0.0f;
    float m_fadeSpeed = 0.0f;
    BackgroundState m_fadeToBackground;
    BackgroundState m_shown;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace quillora::engine
