#pragma once

#include <optional>
#include <string_view>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

enum class SoundFormat { Ogg, Wav, Aiff, Mp3 };
enum class VideoContainer { Mp4, WebM };

/// Sounds are told apart by their first bytes alone: "OggS", "RIFF", "FORM", and anything else is taken for MP3, whose
/// files may begin with a tag or straight with a frame.
SoundFormat DetectSoundFormat(ByteView data);
/// Videos too are recognised by content, since their files are not always named for what they hold. Nothing when the
/// bytes are neither.
std::optional<VideoContainer> DetectVideoContainer(ByteView data);

std::string_view FormatName(SoundFormat format);
std::string_view FormatName(VideoContainer container);

}  // namespace quillora::inline platform
