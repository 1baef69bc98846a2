#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/audio/sound_group.h"

namespace quillora::content {

/// Sound groups by name, as children of this object. Asking for a group that is missing answers a neutral value;
/// playing on it, or setting it, makes it.
class SoundSystem : public Component {
public:
    /// The group that plays the background music.
    static constexpr std::string_view MUSIC_GROUP = "BGM";

    Handle<SoundGroup> GetGroup(std::string_view name) const;
    Handle<SoundGroup> GetGroupAndCreateIfMissing(const std::string& name);

    void Play(const std::string& groupName, const std::string& label, SoundData data, float fadeInTime = 0.0f,
              float fadeOutTime = 0.0f);
    void Stop(std::string_view groupName, std::string_view label, float fadeTime = 0.0f);
    void StopGroup(std::string_view groupName, float fadeTime = 0.0f);
    void StopGroupIgnoreLoop(std::string_view groupName, float fadeTime = 0.0f);
    void StopAll(float fadeTime = 0.0f);

    bool IsPlaying(std::string_view groupName, std::string_view label) const;
    float GetSamplesVolume(std::string_view groupName, std::string_view label) const;
    float GetMasterVolume(std::string_view groupName) const;
    void SetMasterVolume(const std::string& groupName, float volume);
    bool IsMultiPlay(std::string_view groupName) const;
    void SetMultiPlay(const std::string& groupName, bool multiPlay);
    bool IsLoading() const;

private:
    std::map<std::string, Handle<SoundGroup>, std::less<>> groups;
};

}  // namespace quillora::content
