#pragma once

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// Compresses the data into one zlib stream (RFC 1950).
Bytes Deflate(ByteView data);

/// Expands one zlib stream. Raises an Error when it is damaged, cut short or holds more than `maxSize` bytes.
Bytes Inflate(ByteView stream, size_t maxSize = INT32_MAX);

}  // namespace quillora::inline platform
