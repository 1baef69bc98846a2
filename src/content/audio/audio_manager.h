#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/audio_group.h"
#include "foundation/scene_singleton.h"
#include "platform/media/mixer/mixer_layout.h"
#include "platform/media/video/video_player.h"

namespace quillora::content {

/// Plays the story's music, ambience, voices and effects, and the app's other sounds, on named channels of five
/// groups, and sets the groups' volumes in the mixer. Every operation goes to the one manager of the loaded scenes and
/// does nothing without it; without the mixer resource, volumes and routing do nothing either.
class AudioManager : public SceneSingleton<AudioManager> {
public:
    using GroupType = AudioGroup::GroupType;

    static constexpr std::string_view DEFAULT_MIXER = "Prefabs/AudioMixer/Default";

    enum class PlayMode {
        /// Replaces the channel of that name, and plays once.
        ONCE = 0,
        /// Replaces it, and loops.
        REPEAT = 1,
        /// Plays beside it, once.
        ADD = 2,
    };

    /// Without a clip, every channel of the group stops at once, except in ADD mode, where nothing happens. A fade
    /// of 0.001 s or less starts at full volume.
    static void Play(AudioClipPtr clip, const std::string& channelName, PlayMode mode, GroupType group,
                     float fadeTime = 0.0f);
    static void Stop(GroupType group, std::string_view channelName, float fadeTime = 0.0f);
    static void Stop(GroupType group, float fadeTime = 0.0f);
    static void StopAll(float fadeTime = 0.0f);

    /// Linear; 0 is silence and values above 1 are louder than the sound as recorded.
    static void SetVolume(GroupType group, float volume);
    /// 1 when the mixer lacks the group's parameter.
    static float GetVolume(GroupType group);
    /// Of one live channel; nothing, or 0, when there is none.
    static void SetVolume(std::string_view channelName, GroupType group, float volume);
    static float GetVolume(std::string_view channelName, GroupType group);
    static AudioChannelPtr getChannel(GroupType group, std::string_view channelName);

    /// Sends the video's sound track to a new MOVIE channel named after its clip, which stops once the clip's length
    /// has passed. Nothing happens for a player without a clip.
    static void setVideoAudioSource(VideoPlayer& player);
    /// Stops the channel after `delay` seconds of game time.
    static void StopDelay(AudioChannelPtr channel, float delay, float fadeOut);

    /// -144 for exactly 0.
    static float LinearToDecibel(float linear);
    static float DecibelToLinear(float dB);

    /// The mixer's layout, or null when its resource is missing or damaged.
    const std::shared_ptr<MixerLayout>& Mixer() const { return mixer; }
    Handle<AudioGroup> Group(GroupType type) const;

protected:
    void OnCreate() override;

private:
    static std::string VolumeParameter(GroupType group);

    std::shared_ptr<MixerLayout> mixer;
    std::vector<Handle<AudioGroup>> groups;
};

}  // namespace quillora::content
