/*
 * Keeps a list of live channels, each with its own audio source on the group's object.
 * createChannel adds to the list, and the name and whole-group forms of Stop end in the one that
 * takes a pointer. That one drops the channel from the list at once, while its source lives on
 * through the fade and the release delay. Names are not unique keys: several channels may share
 * one, and getChannel returns the oldest. The late update sends channels whose clip has ended
 * through the same Stop.
 */
#include "content/audio/audio_group.h"

#include "content/audio/audio_manager.h"
#include "platform/animation/tween.h"
#include "platform/core/log.h"
#include "platform/media/mixer/audio_mixer.h"

namespace quillora::content {
namespace {

constexpr double RELEASE_DELAY = 0.1;

}  // namespace

REGISTER_COMPONENT(AudioGroup, Component);

std::string_view AudioGroup::TypeName(GroupType type) {
    // Indexed by the enum's value, so the order must follow GroupType: SFX is 2 and gives "SFX". A
    // new type needs its name at the matching position.
    constexpr std::string_view NAMES[] = {"Master", "BGM", "SFX", "VOICE", "MOVIE"};
    return NAMES[static_cast<int>(type)];
}

AudioGroup& AudioGroup::setType(GroupType type) {
    groupType = type;
    return *this;
}

AudioChannelPtr AudioGroup::createChannel(std::string name, AudioClipPtr clip) {
    AudioSource& source = Owner().AddComponent<AudioSource>();
    if (clip) {
        source.SetClip(std::move(clip));
    }
    const Handle<AudioManager> manager = AudioManager::Instance();
    // Routing is settled once, when the channel is made. Without a mixer or a matching group, no
    // output group is set on the source.
    if (manager && manager->Mixer() && Shared<AudioMixer>().FindGroup(TypeName(groupType))) {
        source.SetOutputGroup(std::string(TypeName(groupType)));
    }
    channels.push_back(std::make_shared<AudioChannel>(AudioChannel{.name = std::move(name), .source = source}));
    return channels.back();
}

AudioChannelPtr AudioGroup::getChannel(std::string_view channelName) const {
    for (const AudioChannelPtr& channel : channels) {
        if (channel->name == channelName && !channel->destroyed) {
            return channel;
        }
    }
    return nullptr;
}

void AudioGroup::Release(Handle<AudioSource> source) {
    if (source) {
        source->Stop();
        After(RELEASE_DELAY, [source] { Destroy(Handle<Component>(source)); });
    }
}

void AudioGroup::Stop(const AudioChannelPtr& channel, float fadeTime) {
    if (!channel) {
        Log::Warning("Stop failed - Channel not found");
        return;
    }
    // A fade-in still running would keep raising the volume against the fade-out. The suffix must
    // match the tween name used in AudioManager::Play.
    StopTweens(Owner(), channel->name + ".fadeIn");
    // Fade-outs run on the manager's object, so this does not reach one: once begun, a fade-out finishes and frees its
    // source, whatever plays on that channel name meanwhile.
    StopTweens(Owner(), channel->name + ".fadeOut");
    if (!channel->destroyed) {
        // Makes a second stop through a pointer that a caller has kept harmless: the source is not
        // faded or released again.
        channel->destroyed = true;
        const Handle<AudioSource> source = channel->source;
        const Handle<AudioManager> manager = AudioManager::Instance();
        if (fadeTime > 0 && source && manager) {
            const Handle<AudioGroup> self(this);
            // Release adds its own delay after the fade, so a fade of 2 s destroys the source
            // after about 2.1 s.
            TweenValue(*manager, source->Volume(), 0.0f,
                       [source](float volume) {
                           if (source) {
                               source->SetVolume(volume);
                           }
                       },
                       {.seconds = fadeTime,
                        .ease = Ease::Linear,
                        .name = channel->name + ".fadeOut",
                        .onComplete = [self, source] {
                            if (self) {
                                self->Release(source);
                            }
                        }});
        } else {
            Release(source);
        }
    }
    std::erase(channels, channel);
}

void AudioGroup::Stop(float fadeTime) {
    // Walks a copy, because the inner Stop erases from channels and would invalidate the
    // iteration.
    for (const AudioChannelPtr& channel : std::vector(channels)) {
        Stop(channel, fadeTime);
    }
}

void AudioGroup::Stop(std::string_view channelName, float fadeTime) {
    for (const AudioChannelPtr& channel : std::vector(channels)) {
        if (channel->name == channelName && !channel->destroyed) {
            Stop(channel, fadeTime);
        }
    }
}

void AudioGroup::OnLateUpdate() {
    std::vector<AudioChannelPtr> finished;
    for (const AudioChannelPtr& channel : channels) {
        // A channel made with a clip has to be started before the next late update, or it counts
        // as finished here. Stopping waits for the second loop, as it changes the list being
        // walked.
        if (!channel->destroyed && channel->source && !channel->source->IsPlaying() && channel->source->Clip()) {
            finished.push_back(channel);
        }
    }
    for (const AudioChannelPtr& channel : finished) {
        Stop(channel, 0);
    }
}

}  // namespace quillora::content
