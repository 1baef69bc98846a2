#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/sound/audio_source.h"

namespace quillora::content {

/// One sound of a group, under its name.
struct AudioChannel {
    std::string name;
    Handle<AudioSource> source;
    /// Stopping has begun; the source goes 0.1 s after it falls silent.
    bool destroyed = false;
};
using AudioChannelPtr = std::shared_ptr<AudioChannel>;

/// The named channels of one mixer group. A channel that has played its clip to the end is stopped after the frame's
/// updates; looping channels and those without a clip of their own are stopped by their owners.
class AudioGroup : public Component {
public:
    enum class GroupType { Master = 0, BGM = 1, SFX = 2, VOICE = 3, MOVIE = 4 };
    static constexpr GroupType TYPES[] = {GroupType::Master, GroupType::BGM, GroupType::SFX, GroupType::VOICE,
                                          GroupType::MOVIE};

    /// Also the name of the group's object, of its mixer group, and the stem of its volume parameter.
    static std::string_view TypeName(GroupType type);

    AudioGroup& setType(GroupType type);
    GroupType Type() const { return groupType; }
    const std::vector<AudioChannelPtr>& Channels() const { return channels; }

    /// A new source on this object, playing nothing yet, routed to the mixer group of this type when the app has a
    /// mixer.
    AudioChannelPtr createChannel(std::string name, AudioClipPtr clip);
    /// The first channel of that name that is not stopping.
    AudioChannelPtr getChannel(std::string_view channelName) const;

    /// Removes the channel at once; its sound fades out over `fadeTime` from its present volume, or stops.
    void Stop(const AudioChannelPtr& channel, float fadeTime);
    void Stop(float fadeTime);
    void Stop(std::string_view channelName, float fadeTime);

protected:
    void OnLateUpdate() override;

private:
    /// Stops the source and destroys it a little later, so that its last samples are not cut.
    void Release(Handle<AudioSource> source);

    GroupType groupType = GroupType::Master;
    std::vector<AudioChannelPtr> channels;
};

}  // namespace quillora::content
