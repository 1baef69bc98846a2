#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace quillora::inline platform {

/// A clip's sound in the mixer's format, which a thread may still be decoding while it already plays. Its samples
/// only ever grow, so a reader keeps its place by position.
class DecodedSound {
public:
    DecodedSound() = default;
    /// Already whole.
    explicit DecodedSound(std::vector<float> stereo);

    void Reserve(size_t frames);
    void Append(std::span<const float> stereo);
    void Finish();

    /// Copies frames from `frame` on into `out`, and answers how many. With `wait` it first waits a little for the
    /// decoder, when it has not got that far.
    size_t CopyFrom(size_t frame, std::span<float> out, bool wait) const;

    size_t Frames() const;
    bool IsFinished() const;

    /// Asks the decoding thread to give up.
    std::atomic<bool> stop = false;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_grown;
    std::vector<float> m_samples;
    bool m_finished = false;
};

}  // namespace quillora::inline platform
