#pragma once

#include <string>

#include "platform/render/texture/texture.h"

namespace quillora::content {

/// What a video back end does for NativeVideoPlayer. Every call comes from the main thread.
class IPlayerImplementation {
public:
    virtual ~IPlayerImplementation() = default;

    /// The class's name, for the log.
    virtual std::string Name() const = 0;
    virtual TexturePtr GetTexture() = 0;
    /// Each answers whether the video was accepted.
    virtual bool LoadLocal(const std::string& path, bool loop) = 0;
    virtual bool LoadUrl(const std::string& url, bool loop) = 0;
    virtual bool LoadData(const Bytes& data, bool loop) = 0;
    /// The first picture is there, or the back end has given up waiting for it.
    virtual bool IsReady() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;
    /// Releases everything of this load, its texture too.
    virtual void Unload() = 0;
};

}  // namespace quillora::content
