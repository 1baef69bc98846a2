#pragma once

#include <memory>
#include <vector>

#include "content/cache/shared_sounds.h"
#include "engine/modules/module_base.h"

namespace quillora::engine {

/// The chapter's sound: one music, one ambient loop, and voices and effects as one-shot events. The music and the
/// ambience are what should be playing; applying starts and stops named channels of the audio groups.
class SoundModule : public ModuleBase<SoundModule> {
public:
    static constexpr int BGM_CACHE_COUNT = 3;
    static constexpr int SFX_CACHE_COUNT = 5;
    static constexpr int VOICES_COUNT = 1;
    static constexpr float BGM_FADE = 0.5f;
    static constexpr float AMB_FADE = 0.5f;
    static constexpr std::string_view AMB_CHANNEL = "ambient";
    static constexpr std::string_view BGM_CHANNEL = "music";
    static constexpr std::string_view VOICE_CHANNEL = "voice";
    static constexpr std::string_view SE_CHANNEL = "sfx";

    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "sound"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        /// Empty or absent is silence.
        std::optional<std::string> bgm;
        bool bgmLoop = true;
        std::optional<std::string> ambient;
        float bgmFadeTime = BGM_FADE;
    };
    struct ImmediateState : Prototype<ImmediateState> {
        std::string_view GetName() const override { return "sound"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        bool voiceStop = false;
        std::vector<std::string> voices;
        bool soundEffectsStop = false;
        std::vector<std::string> soundEffects;
    };

    /// One call that the apply step makes on the audio groups, as it makes it.
    struct ChannelCall {
        enum class Kind { PLAY_REPEAT, ADD, STOP };
        Kind kind;
        std::string group;
        std::string_view channel;
        std::string clip;
        float fade = 0.0f;
        bool operator==(const ChannelCall&) const = default;
    };

    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;
    /// Makes the clip caches that are still missing; later calls keep them.
    void Init() override;

    /// The channel calls that the last application made on the audio groups, in order.
    const std::vector<ChannelCall>& LastCalls() const { return m_calls; }

private:
    /// False, playing nothing, when the clip does not load.
    bool Play(std::string_view group, std::string_view channel, const std::string& clip, ChannelCall::Kind kind,
              float fade);
    void Stop(std::string_view group, std::string_view channel, float fade);
    content::SharedSounds& CacheFor(std::string_view group, std::string_view channel);

    std::vector<ChannelCall> m_calls;
    std::unique_ptr<content::SharedSounds> m_sharedBgm;
    std::unique_ptr<content::SharedSounds> m_sharedSfx;
    std::unique_ptr<content::SharedSounds> m_sharedVoices;
};

}  // namespace quillora::engine
