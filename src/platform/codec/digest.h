#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

using Md5Digest = std::array<uint8_t, 16>;

uint32_t Crc32(ByteView data);
Md5Digest Md5(ByteView data);
/// Reads the file piece by piece; raises an Error when it cannot be read.
Md5Digest Md5OfFile(const std::filesystem::path& path);

}  // namespace quillora::inline platform
