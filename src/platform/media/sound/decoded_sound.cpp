/*
 * Holds samples that one thread appends while others copy them out. The mutex covers each access,
 * because an append may move the vector's memory. Append and Finish wake readers that wait in
 * CopyFrom. Finish must follow the last Append: once IsFinished answers true, Frames is taken as
 * final.
 */
#include "platform/media/sound/decoded_sound.h"

#include <algorithm>

namespace quillora::inline platform {
namespace {

/// The longest that a mixer on the frame clock waits for a decoder.
constexpr std::chrono::milliseconds LONGEST_WAIT{2000};

}  // namespace

DecodedSound::DecodedSound(std::vector<float> stereo) : m_samples(std::move(stereo)), m_finished(true) {
    // Drops half a frame at the end: 5 floats become 4.
    m_samples.resize(m_samples.size() / 2 * 2);
}

void DecodedSound::Reserve(size_t frames) {
    const std::scoped_lock lock(m_mutex);
    m_samples.reserve(frames * 2);
}

void DecodedSound::Append(std::span<const float> stereo) {
    {
        const std::scoped_lock lock(m_mutex);
        m_samples.insert(m_samples.end(), stereo.begin(),
                         stereo.begin() + static_cast<std::ptrdiff_t>(stereo.size() / 2 * 2));
    }
    m_grown.notify_all();
}

void DecodedSound::Finish() {
    {
        const std::scoped_lock lock(m_mutex);
        m_finished = true;
    }
    m_grown.notify_all();
}

size_t DecodedSound::CopyFrom(size_t frame, std::span<float> out, bool wait) const {
    std::unique_lock lock(m_mutex);
    // Both bounds count floats from the start of the sound. For frame 100 and 64 floats of room,
    // `wanted` is 264 and `from` 200; with 240 samples there, 40 are copied and 20 frames
    // answered.
    const size_t wanted = (frame + out.size() / 2) * 2;
    if (wait) {
        m_grown.wait_for(lock, LONGEST_WAIT, [&] { return m_finished || m_samples.size() >= wanted; });
    }
    // A frame past the end is pulled back to it, so the count below becomes 0 and cannot wrap
    // around.
    const size_t from = std::min(frame * 2, m_samples.size());
    const size_t count = std::min(wanted, m_samples.size()) - from;
    std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(from), count, out.begin());
    return count / 2;
}

size_t DecodedSound::Frames() const {
    const std::scoped_lock lock(m_mutex);
    return m_samples.size() / 2;
}

bool DecodedSound::IsFinished() const {
    const std::scoped_lock lock(m_mutex);
    return m_finished;
}

}  // namespace quillora::inline platform
