#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/media/mixer/audio_stream.h"

namespace quillora::inline platform {

/// One sound that the mixer is playing. The main thread sets its controls at any time; the mixer reads them, on the
/// sound device's thread where there is one, and nothing else touches its stream once it plays.
class AudioVoice {
public:
    /// `length` in seconds wraps the time of a looping sound; 0 leaves it unwrapped.
    AudioVoice(std::shared_ptr<AudioStream> stream, double length);

    /// Linear: 1 is the sound as it is.
    std::atomic<float> volume = 1.0f;
    /// Speeds the sound up, raising it, or slows it down.
    std::atomic<float> pitch = 1.0f;
    std::atomic<bool> paused = false;
    /// The mixer group, by its place in the layout.
    std::atomic<int> group = 0;

    void SetLoop(bool loop);
    bool Loops() const { return m_loop; }

    /// It came to its end and will play no more.
    bool HasEnded() const { return m_ended; }
    /// Its stream has not delivered any sound yet.
    bool IsLoading() const { return m_heard == 0 && m_stream->IsLoading(); }
    /// Seconds of the sound that have been heard.
    double Time() const;
    /// How loud the sound was in the latest block mixed, at its volume but before its group's: the root of the mean
    /// square, 0 once it has ended.
    float Level() const { return m_level; }

    /// For the mixer: adds the sound due next into `out`, interleaved stereo, at `groupGain` times its volume. With
    /// `wait`, a stream may wait a little for its decoder.
    void MixInto(std::span<float> out, float groupGain, bool wait);

private:
    /// Makes sure that `frames` frames are buffered, if the stream can give them.
    void Fill(size_t frames, bool wait);

    std::shared_ptr<AudioStream> m_stream;
    double m_length;
    std::atomic<bool> m_loop = false;
    std::atomic<bool> m_ended = false;
    std::atomic<std::int64_t> m_heard = 0;
    std::atomic<float> m_level = 0.0f;

    // Used by the mixer only.
    std::vector<float> m_buffer;
    double m_position = 0.0;
    float m_appliedGain = -1.0f;
    bool m_streamDone = false;
};

}  // namespace quillora::inline platform
