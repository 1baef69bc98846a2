/*
 * Gives static access to named sounds by passing each call to the scene's one manager and from
 * there to the AudioGroup of the requested type. OnCreate loads the mixer layout and makes one
 * child object with a group for each type, so calls before it find no manager or no group. Play
 * builds a channel in its group, which from then on owns its ending. Group volumes are mixer
 * parameters in decibels, whereas channel volumes are set directly on the source in linear form.
 */
#include "content/audio/audio_manager.h"

#include <cmath>

#include "platform/animation/tween.h"
#include "platform/core/log.h"
#include "platform/media/mixer/audio_mixer.h"

namespace quillora::content {
namespace {

constexpr float SILENCE_DB = -144.0f;
constexpr float SHORTEST_FADE = 0.001f;

std::string_view ModeName(AudioManager::PlayMode mode) {
    switch (mode) {
        case AudioManager::PlayMode::ONCE:
            return "ONCE";
        case AudioManager::PlayMode::REPEAT:
            return "REPEAT";
        case AudioManager::PlayMode::ADD:
            return "ADD";
    }
    return "?";
}

}  // namespace

REGISTER_COMPONENT(AudioManager, Component);

void AudioManager::OnCreate() {
    // A duplicate leaves before it touches the shared mixer or makes a second set of group
    // objects.
    if (RemoveIfDuplicate()) {
        return;
    }
    // An exception leaves mixer null, so a failed load takes the same path below as a null result,
    // and start-up goes on.
    try {
        mixer = MixerLayout::LoadResource(std::string(DEFAULT_MIXER));
    } catch (const std::exception& failure) {
        Log::Warning("{}", failure.what());
    }
    if (mixer) {
        Shared<AudioMixer>().UseLayout(*mixer);
    } else {
        Log::Warning("The mixer {} is missing: sounds play at their own volume", DEFAULT_MIXER);
    }
    // The groups are made with or without a mixer, since playing and stopping need them and only
    // routing and group volumes need the layout.
    for (const GroupType type : AudioGroup::TYPES) {
        Object& child = Object::Create(std::string(AudioGroup::TypeName(type)), Owner());
        groups.emplace_back(child.AddComponent<AudioGroup>().setType(type));
    }
}

Handle<AudioGroup> AudioManager::Group(GroupType type) const {
    for (const Handle<AudioGroup>& group : groups) {
        if (group && group->Type() == type) {
            return group;
        }
    }
    return {};
}

void AudioManager::Play(AudioClipPtr clip, const std::string& channelName, PlayMode mode, GroupType group,
                        float fadeTime) {
    Log::Info("AudioManager.Play {} {} {} {}", channelName, ModeName(mode), AudioGroup::TypeName(group), fadeTime);
    const Handle<AudioManager> manager = Instance();
    if (!manager) {
        return;
    }
    const Handle<AudioGroup> audioGroup = manager->Group(group);
    if (!audioGroup) {
        Log::Error("Audio group {} not found", AudioGroup::TypeName(group));
        return;
    }
    // A null clip acts as a stop request for the whole group, not just for channelName.
    if (!clip) {
        if (mode != PlayMode::ADD) {
            audioGroup->Stop(0.0f);
        }
        return;
    }
    switch (mode) {
        case PlayMode::ONCE:
        case PlayMode::REPEAT:
            // Stops every channel of this name, so one ONCE or REPEAT call also replaces several
            // that were piled up by ADD.
            audioGroup->Stop(channelName, 0.0f);
            break;
        case PlayMode::ADD:
            break;
        // Reached only by a number cast to PlayMode that matches none of its values; nothing is
        // created then.
        default:
            Log::Error("Audio channel couldn't be open");
            return;
    }
    const AudioChannelPtr channel = audioGroup->createChannel(channelName, std::move(clip));
    AudioSource& source = *channel->source;
    source.SetLoop(mode == PlayMode::REPEAT);
    // The volume drops to 0 before Play, so that the start is not heard at full volume ahead of
    // the first fade step.
    if (fadeTime > SHORTEST_FADE) {
        source.SetVolume(0.0f);
    }
    source.Play();
    if (fadeTime > SHORTEST_FADE) {
        const Handle<AudioSource> faded = channel->source;
        // Runs on the group, where AudioGroup::Stop cancels it by name: channel "theme" gives
        // "theme.fadeIn". The handle is tested at each step because the source can be destroyed
        // during the fade.
        TweenValue(*audioGroup, 0.0f, 1.0f,
                   [faded](float volume) {
                       if (faded) {
                           faded->SetVolume(volume);
                       }
                   },
                   {.seconds = fadeTime, .ease = Ease::Linear, .name = channelName + ".fadeIn"});
    }
}

void AudioManager::Stop(GroupType group, std::string_view channelName, float fadeTime) {
    const Handle<AudioManager> manager = Instance();
    if (const Handle<AudioGroup> audioGroup = manager ? manager->Group(group) : nullptr) {
        audioGroup->Stop(channelName, fadeTime);
    }
}

void AudioManager::Stop(GroupType group, float fadeTime) {
    const Handle<AudioManager> manager = Instance();
    if (const Handle<AudioGroup> audioGroup = manager ? manager->Group(group) : nullptr) {
        audioGroup->Stop(fadeTime);
    }
}

void AudioManager::StopAll(float fadeTime) {
    for (const GroupType type : AudioGroup::TYPES) {
        Stop(type, fadeTime);
    }
}

std::string AudioManager::VolumeParameter(GroupType group) {
    // BGM gives "BGM_V". The mixer has to hold parameters with exactly these names for group
    // volumes to work.
    return std::string(AudioGroup::TypeName(group)) + "_V";
}

void AudioManager::SetVolume(GroupType group, float volume) {
    const Handle<AudioManager> manager = Instance();
    if (manager && manager->mixer) {
        Shared<AudioMixer>().SetParameter(VolumeParameter(group), LinearToDecibel(volume));
    }
}

float AudioManager::GetVolume(GroupType group) {
    const Handle<AudioManager> manager = Instance();
    const std::optional<float> decibels =
        manager && manager->mixer ? Shared<AudioMixer>().GetParameter(VolumeParameter(group)) : std::nullopt;
    // A volume set to 0 reads back as about 0.00000006, not 0, because -144 dB converts to a small
    // positive number. Compare with a threshold, not with zero.
    return decibels ? DecibelToLinear(*decibels) : 1.0f;
}

void AudioManager::SetVolume(std::string_view channelName, GroupType group, float volume) {
    if (const AudioChannelPtr channel = getChannel(group, channelName); channel && channel->source) {
        channel->source->SetVolume(volume);
    }
}

float AudioManager::GetVolume(std::string_view channelName, GroupType group) {
    const AudioChannelPtr channel = getChannel(group, channelName);
    return channel && channel->source ? channel->source->Volume() : 0.0f;
}

AudioChannelPtr AudioManager::getChannel(GroupType group, std::string_view channelName) {
    const Handle<AudioManager> manager = Instance();
    const Handle<AudioGroup> audioGroup = manager ? manager->Group(group) : nullptr;
    return audioGroup ? audioGroup->getChannel(channelName) : nullptr;
}

void AudioManager::setVideoAudioSource(VideoPlayer& player) {
    const Handle<AudioManager> manager = Instance();
    const Handle<AudioGroup> movies = manager ? manager->Group(GroupType::MOVIE) : nullptr;
    if (!player.Clip() || !movies) {
        return;
    }
    // With no clip on its source, this channel is passed over by the group's check for finished
    // sounds, so the delayed stop below is what ends it.
    const AudioChannelPtr channel = movies->createChannel(player.ClipName(), nullptr);
    player.audioOutput = channel->source;
    StopDelay(channel, static_cast<float>(player.Length()), 0.0f);
}

void AudioManager::StopDelay(AudioChannelPtr channel, float delay, float fadeOut) {
    const Handle<AudioManager> manager = Instance();
    if (!manager) {
        return;
    }
    // The task keeps the channel alive by its shared pointer and looks for that very channel, not
    // for its name. If it was stopped earlier it is in no group's list and nothing happens, even
    // when a newer channel has taken the same name.
    manager->StartTask([manager, channel, delay, fadeOut]() -> Routine {
        co_await Seconds(delay);
        for (const Handle<AudioGroup>& group : manager->groups) {
            if (group && std::ranges::count(group->Channels(), channel) > 0) {
                group->Stop(channel, fadeOut);
            }
        }
    });
}

float AudioManager::LinearToDecibel(float linear) {
    // Zero is handled apart because its logarithm is minus infinity. Otherwise 1 gives 0 dB, 0.5
    // about -6 dB and 2 about +6 dB. Negative input has no logarithm and yields NaN.
    return linear == 0.0f ? SILENCE_DB : 20.0f * std::log10(linear);
}

float AudioManager::DecibelToLinear(float dB) {
    // The inverse for positive values: -20 dB gives 0.1.
    return std::pow(10.0f, dB / 20.0f);
}

}  // namespace quillora::content
