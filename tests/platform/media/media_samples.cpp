/*
 * Makes the tones and sound files that the media tests play, and measures the sound that comes
 * back. The file writers turn float samples into 16-bit PCM and put out each header field in its
 * format's byte order. The measures take interleaved stereo, look at the left channel alone, and
 * count positions in frames, not in floats.
 */
#include "media_samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/media/mixer/audio_mixer.h"

namespace quillora::test {
namespace {

// Writes the lowest `bytes` bytes of the value, highest first, and drops anything above them. 18
// in four bytes is 00 00 00 12.
void PutBigEndian(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutLittleEndian(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Clamps first, since a louder sample would not fit into 16 bits. 1.0 becomes 32767, -1.0 becomes
// -32767 and 0.5 becomes 16384.
std::int16_t ToPcm(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::vector<float> Sine(double seconds, double frequency, float amplitude, int rate) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The phase comes from the index and is not summed up, so rounding errors do not grow over
        // a long tone.
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    }
    return samples;
}

Bytes WavFile(std::span<const float> mono, int rate) {
    Bytes out;
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    PutText(out, "RIFF");
    // What follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data chunk's
    // header, then the samples.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutText(out, "WAVEfmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample, for one channel of two bytes.
    PutLittleEndian(out, rate * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (const float sample : mono) {
        PutLittleEndian(out, static_cast<std::uint16_t>(ToPcm(sample)), 2);
    }
    return out;
}

Bytes AiffFile(std::span<const float> mono, int rate) {
    Bytes out;
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    PutText(out, "FORM");
    // 4 bytes for AIFF, 26 for the COMM chunk with its header, 16 for the SSND header with its two
    // fields, then the samples.
    PutBigEndian(out, 4 + 26 + 16 + dataBytes, 4);
    PutText(out, "AIFFCOMM");
    PutBigEndian(out, 18, 4);
    PutBigEndian(out, 1, 2);
    PutBigEndian(out, mono.size(), 4);
    PutBigEndian(out, 16, 2);
    // The rate is an 80-bit float: a 15-bit exponent biased by 16383, then a 64-bit mantissa with its top bit set.
    int exponent = 0;
    // Counts the halvings down to 1, which gives the position of the top set bit. For 22050 that
    // is 14.
    for (std::uint64_t r = static_cast<std::uint64_t>(rate); r > 1; r >>= 1) {
        ++exponent;
    }
    PutBigEndian(out, 16383 + exponent, 2);
    // Shifts the top set bit up to bit 63: for 22050 by 63 - 14 = 49 places.
    PutBigEndian(out, static_cast<std::uint64_t>(rate) << (63 - exponent), 8);
    PutText(out, "SSND");
    // The 8 bytes are the offset and block size written next, which belong to the chunk.
    PutBigEndian(out, 8 + dataBytes, 4);
    PutBigEndian(out, 0, 8);
    for (const float sample : mono) {
        PutBigEndian(out, static_cast<std::uint16_t>(ToPcm(sample)), 2);
    }
    return out;
}

double Rms(std::span<const float> stereo, size_t from, size_t to) {
    to = std::min(to, stereo.size() / 2);
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(stereo[i * 2]) * stereo[i * 2];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Counts the steps from below zero to zero or above and divides by the time, so the result moves
// in steps of one over the window's length: 5 Hz for 0.2 s.
double Frequency(std::span<const float> stereo, size_t from, size_t to) {
    to = std::min(to, stereo.size() / 2);
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        crossings += stereo[(i - 1) * 2] < 0.0f && stereo[i * 2] >= 0.0f ? 1 : 0;
    }
    return to > from ? crossings * AudioMixer::SAMPLE_RATE / static_cast<double>(to - from) : 0.0;
}

double AudibleSeconds(std::span<const float> stereo, float threshold) {
    // Starts beyond `last`, so samples that are all quiet leave the two crossed and give zero.
    // Quiet stretches between loud frames count as audible.
    size_t first = stereo.size();
    size_t last = 0;
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        if (std::abs(stereo[i * 2]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first <= last ? static_cast<double>(last - first + 1) / AudioMixer::SAMPLE_RATE : 0.0;
}

}  // namespace quillora::test
