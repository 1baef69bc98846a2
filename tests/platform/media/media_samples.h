#pragma once

#include <span>
#include <vector>

#include "platform/core/bytes.h"

namespace quillora::test {

/// A mono sine wave.
std::vector<float> Sine(double seconds, double frequency, float amplitude, int rate);
/// Mono 16-bit PCM files, written field by field.
Bytes WavFile(std::span<const float> mono, int rate);
Bytes AiffFile(std::span<const float> mono, int rate);

/// Measures of the left channel of interleaved stereo, over frames [from, to).
double Rms(std::span<const float> stereo, size_t from, size_t to);
/// From the rising zero crossings, in Hz at the mixer's rate.
double Frequency(std::span<const float> stereo, size_t from, size_t to);
/// The frames from the first to the last one louder than `threshold`, as seconds at the mixer's rate.
double AudibleSeconds(std::span<const float> stereo, float threshold = 0.01f);

}  // namespace quillora::test
