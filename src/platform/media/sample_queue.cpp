/*
 * One mutex guards the samples and flags, and one condition variable serves writer and reader
 * alike, which is why a change wakes all waiters and each checks its own condition again. The
 * writer calls WaitForRoom, then Push, and Finish at the end; the reader may call WaitForSound
 * before Read. Sizes are given in frames but stored as floats, hence the factors of two.
 */
#include "platform/media/sample_queue.h"

#include <algorithm>

namespace quillora::inline platform {

void SampleQueue::Push(std::span<const float> stereo) {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_closed || stereo.empty()) {
            return;
        }
        m_samples.insert(m_samples.end(), stereo.begin(), stereo.end());
        // With a capacity of 4 frames, 6 floats queued and 4 pushed make 10, so the 2 oldest go.
        if (m_samples.size() > m_capacity * 2) {
            m_samples.erase(m_samples.begin(),
                            m_samples.begin() + static_cast<std::ptrdiff_t>(m_samples.size() - m_capacity * 2));
        }
        m_started = true;
    }
    m_changed.notify_all();
}

void SampleQueue::Finish() {
    {
        const std::scoped_lock lock(m_mutex);
        m_finished = true;
        // A sound that ends without a single sample must not look as if it were still to come.
        m_started = true;
    }
    m_changed.notify_all();
}

void SampleQueue::Close() {
    {
        const std::scoped_lock lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

// A closed queue stays closed, since m_closed is left as it is.
void SampleQueue::Reset() {
    {
        const std::scoped_lock lock(m_mutex);
        m_samples.clear();
        m_finished = false;
        m_started = false;
    }
    m_changed.notify_all();
}

bool SampleQueue::WaitForRoom(size_t frames) {
    std::unique_lock lock(m_mutex);
    // A piece larger than the whole queue waits until it is empty; without the limit only Close
    // would end that wait.
    const size_t wanted = std::min(frames, m_capacity) * 2;
    m_changed.wait(lock, [&] { return m_closed || m_samples.size() + wanted <= m_capacity * 2; });
    return !m_closed;
}

void SampleQueue::WaitForSound(size_t frames, std::chrono::milliseconds longest) {
    std::unique_lock lock(m_mutex);
    const size_t wanted = std::min(frames, m_capacity) * 2;
    m_changed.wait_for(lock, longest, [&] { return m_closed || m_finished || m_samples.size() >= wanted; });
}

size_t SampleQueue::Read(std::span<float> out) {
    size_t frames = 0;
    {
        const std::scoped_lock lock(m_mutex);
        frames = std::min(out.size() / 2, m_samples.size() / 2);
        const auto end = m_samples.begin() + static_cast<std::ptrdiff_t>(frames * 2);
        std::copy(m_samples.begin(), end, out.begin());
        m_samples.erase(m_samples.begin(), end);
    }
    if (frames > 0) {
        m_changed.notify_all();
    }
    return frames;
}

size_t SampleQueue::QueuedFrames() const {
    const std::scoped_lock lock(m_mutex);
    return m_samples.size() / 2;
}

bool SampleQueue::AtEnd() const {
    const std::scoped_lock lock(m_mutex);
    return (m_finished || m_closed) && m_samples.empty();
}

bool SampleQueue::IsFinished() const {
    const std::scoped_lock lock(m_mutex);
    return m_finished;
}

}  // namespace quillora::inline platform
