#pragma once

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// Compresses the data into one zlib stream (RFC 1950).
Bytes Deflate(ByteView data);

/// Expands one zlib stream that holds at most `maxSize` bytes, the size that its maker declared. Expansion stops one
/// byte past that size, so a stream of a few kilobytes that unfolds into gigabytes costs no more than its claim. Raises
/// an Error when the stream is damaged, cut short or longer than `maxSize`, and when a stop signal has come.
Bytes Inflate(ByteView stream, size_t maxSize);

}  // namespace quillora::inline platform
