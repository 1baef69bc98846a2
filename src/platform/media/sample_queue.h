#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <span>

namespace quillora::inline platform {

/// Sound handed from a decoding thread to the mixer: interleaved stereo floats, first in first out. The writer may
/// wait for room, the reader for sound, and Close wakes both for good.
class SampleQueue {
public:
    /// How many frames (a frame is one sample of each channel) the writer may put ahead of the reader.
    explicit SampleQueue(size_t capacityFrames) : m_capacity(capacityFrames) {}

    /// Adds every frame. Past the capacity the oldest are dropped: the writer is expected to wait for room first.
    void Push(std::span<const float> stereo);
    /// No more sound will come; the reader drains what is left.
    void Finish();
    /// Wakes every waiter; pushing and waiting do nothing from then on.
    void Close();
    /// Drops what is queued and takes sound again, for a seek.
    void Reset();

    /// Waits until `frames` fit, or the queue is closed. Answers false once closed.
    bool WaitForRoom(size_t frames);
    /// Waits until `frames` are queued, the sound is finished or closed, or the time is up.
    void WaitForSound(size_t frames, std::chrono::milliseconds longest);

    /// Takes up to `out.size() / 2` frames without waiting, and answers how many.
    size_t Read(std::span<float> out);

    size_t QueuedFrames() const;
    /// Finished and drained.
    bool AtEnd() const;
    bool IsFinished() const;
    /// Nothing has come yet.
    bool IsEmptySoFar() const { return !m_started.load(); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<float> m_samples;
    size_t m_capacity;
    bool m_finished = false;
    bool m_closed = false;
    std::atomic<bool> m_started = false;
};

}  // namespace quillora::inline platform
