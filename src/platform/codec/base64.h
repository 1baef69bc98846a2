#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// Standard Base64 with padding, on one line.
std::string Base64Encode(ByteView data);
/// White space is skipped; any other stray character, or wrong padding, gives nothing.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace quillora::inline platform
