/*
 * Keeps the wanted music and ambience as lasting state and voices, effects and stops as events of
 * one step. Commands only edit that state; ApplyState turns it into calls on the audio channels,
 * by comparing names for the lasting part and by running through the events for the rest. Clips
 * are loaded through three caches chosen by group and channel, and each call made is also written
 * to a list that starts afresh with every application.
 */
#include "engine/modules/sound_module.h"

#include "content/audio/audio_manager.h"
#include "foundation/formats/json_helper.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

using content::AudioManager;
using GroupType = AudioManager::GroupType;

// Any name besides "BGM" and "VOICE" falls into the effects group, which is where both the
// ambience and the one-shot effects are played.
GroupType GroupNamed(std::string_view group) {
    if (group == "BGM") {
        return GroupType::BGM;
    }
    return group == "VOICE" ? GroupType::VOICE : GroupType::SFX;
}

}  // namespace

Json SoundModule::PermanentState::ToJson() const {
    return Json::Map({{"bgm", bgm}, {"bgmLoop", bgmLoop}, {"ambient", ambient}, {"bgmFadeTime", bgmFadeTime}});
}

void SoundModule::PermanentState::ReadJson(const Json& value) {
    bgm = OptionalString(value, "bgm");
    // The fallbacks for loop and fade repeat the member defaults, so data without these keys reads
    // like a fresh state: looping, with a fade of 0.5.
    bgmLoop = value.GetBool("bgmLoop", true);
    ambient = OptionalString(value, "ambient");
    bgmFadeTime = value.GetFloat("bgmFadeTime", BGM_FADE);
}

Json SoundModule::ImmediateState::ToJson() const {
    return Json::Map({{"voiceStop", voiceStop},
                      {"voices", JsonHelper::ToTree(voices)},
                      {"soundEffectsStop", soundEffectsStop},
                      {"soundEffects", JsonHelper::ToTree(soundEffects)}});
}

void SoundModule::ImmediateState::ReadJson(const Json& value) {
    voiceStop = value.GetBool("voiceStop");
    // A missing list is read as an empty one, so data without events plays none.
    voices = JsonHelper::FromTree<std::vector<std::string>>(value.Find("voices") ? value.At("voices") : Json::Array());
    soundEffectsStop = value.GetBool("soundEffectsStop");
    soundEffects = JsonHelper::FromTree<std::vector<std::string>>(value.Find("soundEffects") ? value.At("soundEffects")
                                                                                             : Json::Array());
}

bool SoundModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine&) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    ImmediateState& events = state.Immediate<ImmediateState>();
    // Music and ambience without a name are silence, as with an empty one.
    if (name == "bgm") {
        wanted.bgm = ArgAt(args, 0).value_or("");
    } else if (name == "bgm_fade_time") {
        // Changing the fade time alone makes no sound call. ApplyState reads it when the music
        // changes, so within one step it may come before or after "bgm".
        wanted.bgmFadeTime = ParseFloatOr(ArgAt(args, 0), BGM_FADE);
    } else if (name == "ambient") {
        wanted.ambient = ArgAt(args, 0).value_or("");
    } else if (name == "voice") {
        if (!args.empty() && !args[0].empty()) {
            events.voices.push_back(args[0]);
        }
    } else if (name == "voice_stop") {
        // A stop drops the voices queued before it but not those after it: voice a, voice_stop,
        // voice b leaves the stop flag and only b in the list.
        events.voices.clear();
        events.voiceStop = true;
    } else if (name == "se") {
        if (!args.empty() && !args[0].empty()) {
            events.soundEffects.push_back(args[0]);
        }
    } else if (name == "se_stop") {
        // The same order rule as for voices: effects named after the stop in the same step still
        // play.
        events.soundEffects.clear();
        events.soundEffectsStop = true;
    } else {
        return false;
    }
    return true;
}

void SoundModule::Init() {
    // The limit is set only when a cache is made, so calling Init again keeps the clips that are
    // already loaded.
    const auto make = [](std::unique_ptr<content::SharedSounds>& cache, int count) {
        if (!cache) {
            cache = std::make_unique<content::SharedSounds>();
            cache->SetLimitCount(count);
        }
    };
    make(m_sharedBgm, BGM_CACHE_COUNT);
    make(m_sharedSfx, SFX_CACHE_COUNT);
    make(m_sharedVoices, VOICES_COUNT);
}

content::SharedSounds& SoundModule::CacheFor(std::string_view group, std::string_view channel) {
    // Makes the caches on demand, so the pointers below are set even when a clip is wanted before
    // Init was called from outside.
    Init();
    if (group == "VOICE") {
        return *m_sharedVoices;
    }
    // The group can't tell effects from ambience, as both come as "SFX", so the channel decides.
    // The ambience shares the cache of three clips with the music.
    return channel == SE_CHANNEL ? *m_sharedSfx : *m_sharedBgm;
}

bool SoundModule::Play(std::string_view group, std::string_view channel, const std::string& clip,
                       ChannelCall::Kind kind, float fade) {
    // An evicted clip plays on: the channel holds it.
    const std::shared_ptr<const AudioClip> loaded = CacheFor(group, channel).Load(clip);
    // Loading comes before any channel call, so on failure the channel is untouched and nothing is
    // recorded; the caller decides whether to silence it.
    if (!loaded) {
        return false;
    }
    AudioManager::Play(loaded, std::string(channel),
                       kind == ChannelCall::Kind::ADD ? AudioManager::PlayMode::ADD : AudioManager::PlayMode::REPEAT,
                       GroupNamed(group), fade);
    // The record holds the channel as a view, so the text passed in must outlive the list. The
    // channel constants of the class do.
    m_calls.push_back({kind, std::string(group), channel, clip, fade});
    return true;
}

void SoundModule::Stop(std::string_view group, std::string_view channel, float fade) {
    AudioManager::Stop(GroupNamed(group), channel, fade);
    m_calls.push_back({ChannelCall::Kind::STOP, std::string(group), channel, "", fade});
}

void SoundModule::ApplyState(CommandEngine&, State& state, State& applied) {
    m_calls.clear();
    const PermanentState& wanted = state.Permanent<PermanentState>();
    PermanentState& shown = applied.Permanent<PermanentState>();
    const ImmediateState& events = state.Immediate<ImmediateState>();

    shown.bgmLoop = wanted.bgmLoop;
    // What does not load is silence: the ambience stops at once, the music fades out as it would for no name.
    if (wanted.ambient != shown.ambient) {
        if (wanted.ambient.value_or("").empty() ||
            !Play("SFX", AMB_CHANNEL, *wanted.ambient, ChannelCall::Kind::PLAY_REPEAT, AMB_FADE)) {
            Stop("SFX", AMB_CHANNEL, 0.0f);
        }
        // The name is recorded even when the clip did not load, so a missing clip is tried once
        // and not at each application.
        shown.ambient = wanted.ambient;
    }
    if (wanted.bgm != shown.bgm) {
        if (wanted.bgm.value_or("").empty() ||
            !Play("BGM", BGM_CHANNEL, *wanted.bgm, ChannelCall::Kind::PLAY_REPEAT, wanted.bgmFadeTime)) {
            // The one fade time serves both ways: it fades new music in and, when there is none to
            // play, the old music out.
            Stop("BGM", BGM_CHANNEL, wanted.bgmFadeTime);
        }
        shown.bgm = wanted.bgm;
    }
    // Stopping the voice stops the music too, which stays recorded as playing.
    if (events.voiceStop) {
        Stop("BGM", BGM_CHANNEL, 0.0f);
    }
    // New voices cut off the one still speaking, even without a stop command. The stop has to come
    // before the loop below, or it would cut the new voices as well.
    if (!events.voices.empty() || events.voiceStop) {
        Stop("VOICE", VOICE_CHANNEL, 0.0f);
    }
    // A voice or an effect that does not load is skipped.
    for (const std::string& voice : events.voices) {
        Play("VOICE", VOICE_CHANNEL, voice, ChannelCall::Kind::ADD, 0.0f);
    }
    // Unlike voices, new effects leave the running ones alone; only an explicit stop ends those,
    // and it too comes before the new ones start.
    if (events.soundEffectsStop) {
        Stop("SFX", SE_CHANNEL, 0.0f);
    }
    for (const std::string& effect : events.soundEffects) {
        Play("SFX", SE_CHANNEL, effect, ChannelCall::Kind::ADD, 0.0f);
    }
}

void SoundModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
    state.immediate.FromJson<ImmediateState>(json);
}

REGISTER_COMPONENT(SoundModule, Component);

}  // namespace quillora::engine
