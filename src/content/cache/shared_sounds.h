#pragma once

#include "content/cache/shared_resources.h"
#include "content/resources/resources_provider.h"
#include "platform/media/sound/audio_clip.h"

namespace quillora::content {

/// The cache of sounds by resource name: Ogg Vorbis, WAV, AIFF or MP3, told apart by their first bytes. Data that
/// does not decode is cached as none.
class SharedSounds : public CountLimitedResources<const AudioClip> {
protected:
    bool ResourceLoad(const std::string& name, std::shared_ptr<const AudioClip>& clip) override;
};

/// The cache of video clips. Videos are played from their bytes instead, so it never holds one: every load reads the
/// resource and fails.
template <class VideoClip>
class SharedVideos : public CountLimitedResources<VideoClip> {
protected:
    bool ResourceLoad(const std::string& name, std::shared_ptr<VideoClip>& /*clip*/) override {
        ResourcesProvider::LoadData(name);
        return false;
    }
};

}  // namespace quillora::content
