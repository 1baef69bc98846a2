#pragma once

#include <cstddef>
#include <span>

namespace quillora::inline platform {

/// Sound as the mixer reads it: interleaved stereo floats at the mixer's rate, from a clip in memory, a decoding
/// thread or a video's sound track. The mixer may read it on its own thread.
class AudioStream {
public:
    virtual ~AudioStream() = default;

    /// Fills up to `out.size() / 2` frames and answers how many. With `wait` it may wait a little for its decoder, so
    /// that a mixer on the frame clock hears exactly what is due whatever the machine's load.
    virtual size_t Read(std::span<float> out, bool wait) = 0;
    /// Nothing more will come.
    virtual bool AtEnd() const = 0;
    /// Nothing has come yet, but it will.
    virtual bool IsLoading() const { return false; }
    /// Whether it starts again at its end, for the streams that can.
    virtual void SetLoop(bool /*loop*/) {}
};

}  // namespace quillora::inline platform
