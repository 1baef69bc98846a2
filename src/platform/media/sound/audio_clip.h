#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/files.h"
#include "platform/media/media_format.h"
#include "platform/media/mixer/audio_stream.h"

namespace quillora::inline platform {

class AudioClip;
class DecodedSound;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound to play: Ogg Vorbis, WAV, AIFF or MP3, told apart by its first bytes. A short one is decoded into the
/// mixer's format on a thread while it may already play; a long one keeps its encoded bytes, and each playing of it
/// is decoded ahead on a thread of its own. It is shared, and lives as long as someone holds it: a playing source does.
class AudioClip {
public:
    /// Sounds longer than this are streamed.
    static constexpr double STREAM_LONGER_THAN = 10.0;

    /// Throws an Error that names the clip when the bytes cannot be decoded: its start is decoded before this returns.
    /// Damage further on only ends the sound early, with a warning.
    static AudioClipPtr Decode(std::string name, Bytes data);
    /// Named after the file, without its folder and extension.
    static AudioClipPtr Load(const Path& file);
    /// Sound that is already in the mixer's format: interleaved stereo at its rate.
    static AudioClipPtr FromSamples(std::string name, std::vector<float> stereo);
    /// A ".ogg", ".wav", ".aiff" or ".mp3" resource, named by its path.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);

    const std::string& Name() const { return m_name; }
    /// In seconds: as its file tells until it is all decoded, and then as it was.
    double Length() const;
    bool IsStreamed() const { return m_encoded != nullptr; }
    SoundFormat Format() const { return m_format; }

    /// A new playing of the clip from its start.
    std::unique_ptr<AudioStream> Open() const;

private:
    struct Token {};

public:
    explicit AudioClip(Token);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    /// Stops its decoding thread, which keeps what it has decoded for any stream that still plays it.
    ~AudioClip();

private:
    std::string m_name;
    SoundFormat m_format = SoundFormat::Wav;
    double m_length = 0.0;
    std::shared_ptr<DecodedSound> m_sound;
    std::shared_ptr<const Bytes> m_encoded;
    std::thread m_decoder;
};

}  // namespace quillora::inline platform
