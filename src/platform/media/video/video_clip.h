#pragma once

#include <memory>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/files.h"
#include "platform/media/media_format.h"

namespace quillora::inline platform {

class VideoClip;
using VideoClipPtr = std::shared_ptr<const VideoClip>;

/// A video to play: MP4 or WebM, recognised by its content whatever its file is called. Making one reads the
/// container's headers, which tell its size and length; its pictures are decoded only as a player shows them.
class VideoClip {
public:
    /// Throws an Error that names the clip when the bytes are no video that can be played.
    static VideoClipPtr FromBytes(std::string name, Bytes data);
    /// Named after the file, without its folder and extension.
    static VideoClipPtr Load(const Path& file);
    /// A ".mp4" or ".webm" resource, named by its path.
    static std::shared_ptr<VideoClip> LoadResource(const std::string& path);

    const std::string& Name() const { return m_name; }
    /// In seconds, as the container tells.
    double Length() const { return m_length; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    VideoContainer Container() const { return m_container; }
    bool HasSound() const { return m_hasSound; }
    const std::shared_ptr<const Bytes>& Data() const { return m_data; }

private:
    struct Token {};

public:
    explicit VideoClip(Token) {}

private:
    std::string m_name;
    std::shared_ptr<const Bytes> m_data;
    VideoContainer m_container = VideoContainer::Mp4;
    double m_length = 0.0;
    int m_width = 0;
    int m_height = 0;
    bool m_hasSound = false;
};

/// The container of a video by its content, or an Error that names it.
VideoContainer RequireVideoContainer(ByteView data, const std::string& name);

}  // namespace quillora::inline platform
