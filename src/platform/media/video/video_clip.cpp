/*
 * Checks that the bytes are a playable container and reads size, length and the presence of sound
 * from its headers. FromBytes does the work for Load and LoadResource. Its input is open only
 * during the call, and the clip keeps the bytes themselves.
 */
#include "platform/media/video/video_clip.h"

#include "platform/core/error.h"
#include "platform/media/ffmpeg_input.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {

VideoContainer RequireVideoContainer(ByteView data, const std::string& name) {
    const std::optional<VideoContainer> container = DetectVideoContainer(data);
    if (!container) {
        throw Error("{}: not an MP4 or WebM video", name);
    }
    return *container;
}

VideoClipPtr VideoClip::FromBytes(std::string name, Bytes data) {
    auto clip = std::make_shared<VideoClip>(Token{});
    // Must come before the next line, which moves `data` away.
    clip->m_container = RequireVideoContainer(data, name);
    clip->m_data = std::make_shared<const Bytes>(std::move(data));
    const MediaInput input(clip->m_data, std::string(FormatName(clip->m_container)).c_str(), name);
    const int picture = input.FindStream(AVMEDIA_TYPE_VIDEO);
    if (picture < 0) {
        throw Error("{}: it holds no pictures", name);
    }
    const AVCodecParameters* parameters = input.Context()->streams[picture]->codecpar;
    // The parameters belong to `input`, which closes on return, so their values are copied.
    clip->m_width = parameters->width;
    clip->m_height = parameters->height;
    clip->m_length = input.Duration(picture);
    // A video without sound is accepted, unlike one without pictures.
    clip->m_hasSound = input.FindStream(AVMEDIA_TYPE_AUDIO) >= 0;
    // Moved last, because the errors above still name the clip.
    clip->m_name = std::move(name);
    return clip;
}

VideoClipPtr VideoClip::Load(const Path& file) {
    return FromBytes(file.stem().string(), ReadFile(file));
}

std::shared_ptr<VideoClip> VideoClip::LoadResource(const std::string& path) {
    const std::optional<Path> file = Resources::Find(path, {".mp4", ".webm"});
    // Only a missing file gives null; an unplayable one throws.
    return file ? std::const_pointer_cast<VideoClip>(FromBytes(path, ReadFile(*file))) : nullptr;
}

}  // namespace quillora::inline platform
