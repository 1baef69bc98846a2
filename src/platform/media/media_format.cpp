/*
 * Tells sound and video formats apart by comparing the first bytes of the data with known marks,
 * and gives each format a short lower-case name. Detection reads no further than the mark.
 */
#include "platform/media/media_format.h"

#include <algorithm>

namespace quillora::inline platform {
namespace {

// The size test comes first, since subspan must stay within the data: "ftyp" at offset 4 needs 4 +
// 4 = 8 bytes, so 7 bytes or none simply do not match.
bool StartsWith(ByteView data, std::string_view magic, size_t offset = 0) {
    return data.size() >= offset + magic.size() &&
           std::ranges::equal(data.subspan(offset, magic.size()), AsBytes(magic));
}

}  // namespace

SoundFormat DetectSoundFormat(ByteView data) {
    if (StartsWith(data, "OggS")) {
        return SoundFormat::Ogg;
    }
    if (StartsWith(data, "RIFF")) {
        return SoundFormat::Wav;
    }
    if (StartsWith(data, "FORM")) {
        return SoundFormat::Aiff;
    }
    return SoundFormat::Mp3;
}

std::optional<VideoContainer> DetectVideoContainer(ByteView data) {
    // An MP4 file begins with a box whose type follows its 4-byte size; "ftyp" comes first in all that we play.
    if (StartsWith(data, "ftyp", 4)) {
        return VideoContainer::Mp4;
    }
    if (StartsWith(data, "\x1A\x45\xDF\xA3")) {
        return VideoContainer::WebM;
    }
    return std::nullopt;
}

std::string_view FormatName(SoundFormat format) {
    switch (format) {
        case SoundFormat::Ogg:
            return "ogg";
        case SoundFormat::Wav:
            return "wav";
        case SoundFormat::Aiff:
            return "aiff";
        // Leaves the switch for the shared return below, so every path returns a name.
        case SoundFormat::Mp3:
            break;
    }
    return "mp3";
}

std::string_view FormatName(VideoContainer container) {
    return container == VideoContainer::Mp4 ? "mp4" : "webm";
}

}  // namespace quillora::inline platform
