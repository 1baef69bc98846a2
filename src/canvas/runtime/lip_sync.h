#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/bytes.h"

namespace quillora::canvas {

/// The frame rate and levels of a lip-sync volume file: a 12-byte header (version 1 at byte 4, then the frame rate
/// and the count as 16-bit integers) and one little-endian float per frame. Nothing for a bad header or a file that
/// ends before its samples.
std::optional<std::pair<int, std::vector<float>>> ReadVolumes(const Bytes& bytes);

}  // namespace quillora::canvas
