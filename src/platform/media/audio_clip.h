#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/files.h"
#include "platform/media/audio_stream.h"
#include "platform/media/media_format.h"

namespace quillora::inline platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound to play: Ogg Vorbis, WAV, AIFF or MP3, told apart by its first bytes. A short one is decoded at once into
/// the mixer's format; a long one keeps its encoded bytes, and each playing of it is decoded ahead on a thread of its
/// own. It is shared, and lives as long as someone holds it: a playing source does.
class AudioClip {
public:
    /// Sounds longer than this are streamed.
    static constexpr double STREAM_LONGER_THAN = 10.0;

    /// Throws an Error that names the clip when the bytes cannot be decoded.
    static AudioClipPtr Decode(std::string name, Bytes data);
    /// Named after the file, without its folder and extension.
    static AudioClipPtr Load(const Path& file);
    /// Sound that is already in the mixer's format: interleaved stereo at its rate.
    static AudioClipPtr FromSamples(std::string name, std::vector<float> stereo);
    /// A ".ogg", ".wav", ".aiff" or ".mp3" resource, named by its path.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);

    const std::string& Name() const { return m_name; }
    /// In seconds; for a streamed clip, as its file tells.
    double Length() const { return m_length; }
    bool IsStreamed() const { return m_encoded != nullptr; }
    SoundFormat Format() const { return m_format; }

    /// A new playing of the clip from its start.
    std::unique_ptr<AudioStream> Open() const;

private:
    struct Token {};

public:
    explicit AudioClip(Token) {}

private:
    std::string m_name;
    SoundFormat m_format = SoundFormat::Wav;
    double m_length = 0.0;
    std::shared_ptr<const std::vector<float>> m_samples;
    std::shared_ptr<const Bytes> m_encoded;
};

}  // namespace quillora::inline platform
