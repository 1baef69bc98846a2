/*
 * Plays one stream into the mixer's output, resampling it for pitch and scaling it by the voice's
 * volume and its group's gain. Each block tops up a buffer of source frames, reads it at
 * fractional positions, then drops the frames that were passed. The fraction left over and the
 * gain reached carry into the next block, so blocks join without a seam. Controls and results
 * cross threads as atomics, while the buffer and position belong to the mixer.
 */
#include "platform/media/mixer/audio_voice.h"

#include <algorithm>
#include <cmath>

#include "platform/media/mixer/audio_mixer.h"

namespace quillora::inline platform {
namespace {

constexpr float LOWEST_PITCH = 0.05f;
constexpr float HIGHEST_PITCH = 8.0f;

}  // namespace

AudioVoice::AudioVoice(std::shared_ptr<AudioStream> stream, double length)
    : m_stream(std::move(stream)), m_length(length) {}

void AudioVoice::SetLoop(bool loop) {
    m_loop = loop;
    m_stream->SetLoop(loop);
}

double AudioVoice::Time() const {
    // Counts frames of the source, so at pitch 2 time runs twice as fast. With a length of 2 s,
    // 240000 frames are 5 s, which a loop shows as 1 s.
    const double heard = static_cast<double>(m_heard.load()) / AudioMixer::SAMPLE_RATE;
    return m_loop && m_length > 0.0 ? std::fmod(heard, m_length) : heard;
}

void AudioVoice::Fill(size_t frames, bool wait) {
    const size_t have = m_buffer.size() / 2;
    if (have >= frames || m_streamDone) {
        return;
    }
    m_buffer.resize(frames * 2);
    const size_t got = m_stream->Read(std::span(m_buffer).subspan(have * 2), wait);
    m_buffer.resize((have + got) * 2);
    // A short read alone is not the end, as the decoder may just be late; the voice then stays
    // alive and asks again next block.
    if (have + got < frames && m_stream->AtEnd()) {
        m_streamDone = true;
    }
}

void AudioVoice::MixInto(std::span<float> out, float groupGain, bool wait) {
    if (m_ended) {
        return;
    }
    const size_t count = out.size() / 2;
    const float wanted = pitch.load();
    // Clamping would let NaN through. At position 0.5, 4 output frames at step 1.5 reach 6.5, so 6
    // + 2 = 8 frames are asked for.
    const double step = std::isfinite(wanted) ? std::clamp(wanted, LOWEST_PITCH, HIGHEST_PITCH) : 1.0;
    // Each output frame lies between two frames of the sound; the last one needs the frame after it too.
    Fill(static_cast<size_t>(m_position + static_cast<double>(count) * step) + 2, wait);

    const float level = volume.load();
    const float target = std::isfinite(level) ? std::max(level, 0.0f) * groupGain : 0.0f;
    // A negative gain marks a voice not mixed before: it starts at its target at once instead of
    // sliding there.
    const float start = m_appliedGain < 0.0f ? target : m_appliedGain;
    // Changes of volume are spread over the block, so that a fade or a sudden change makes no click.
    const float slope = count > 0 ? (target - start) / static_cast<float>(count) : 0.0f;
    const size_t have = m_buffer.size() / 2;
    const float* in = m_buffer.data();
    double squares = 0.0;
    size_t i = 0;
    for (; i < count; ++i) {
        const double at = m_position + static_cast<double>(i) * step;
        const auto index = static_cast<size_t>(at);
        if (index >= have) {
            break;
        }
        const auto blend = static_cast<float>(at - static_cast<double>(index));
        const size_t next = std::min(index + 1, have - 1);
        const float gain = start + slope * static_cast<float>(i);
        for (size_t channel = 0; channel < 2; ++channel) {
            const float a = in[index * 2 + channel];
            // The last buffered frame has no successor and blends towards silence.
            const float b = next == index ? 0.0f : in[next * 2 + channel];
            const float sample = a + blend * (b - a);
            out[i * 2 + channel] += gain * sample;
            squares += static_cast<double>(sample) * sample;
        }
    }
    m_appliedGain = i == count ? target : start + slope * static_cast<float>(i);
    m_position += static_cast<double>(i) * step;
    // A high pitch can step past the buffer. With 3 frames held and the position at 5.5, 3 are
    // dropped and 2.5 remain to be skipped in later sound.
    const size_t passed = std::min(static_cast<size_t>(m_position), have);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(passed * 2));
    m_position -= static_cast<double>(passed);
    m_heard += static_cast<std::int64_t>(passed);
    const float heardLevel = count > 0 ? static_cast<float>(std::sqrt(squares / static_cast<double>(count * 2))) : 0.0f;
    m_level = std::isfinite(level) ? std::max(level, 0.0f) * heardLevel : 0.0f;
    if (m_streamDone && m_buffer.size() / 2 <= static_cast<size_t>(m_position)) {
        m_ended = true;
        m_level = 0.0f;
    }
}

}  // namespace quillora::inline platform
