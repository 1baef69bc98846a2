#pragma once

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// The most that one packed item (a piece of an asset pack, an entry of an archive) may declare that it unpacks to:
/// the largest asset reply that the app takes. Nothing the app reads is honestly larger once unpacked.
inline constexpr size_t MAX_UNPACKED_SIZE = size_t{256} << 20;
/// How many times its own size a deflate stream can unfold to at the very most: a 258-byte match in two bits.
inline constexpr size_t MAX_DEFLATE_RATIO = 1032;

/// Raises an Error unless `declared` bytes could honestly come out of `packed` stored bytes: no more than
/// MAX_UNPACKED_SIZE, and no more than deflate can unfold them to. A reader calls it before it allocates or
/// inflates anything for the claim, so that a false claim costs nothing.
void CheckDeclaredSize(std::uint64_t declared, std::uint64_t packed);

/// Compresses the data into one zlib stream (RFC 1950).
Bytes Deflate(ByteView data);

/// Expands one zlib stream that holds at most `maxSize` bytes, the size that its maker declared. The result grows
/// with what the stream really gives, never to `maxSize` up front, and expansion stops one byte past that size, so a
/// stream of a few kilobytes that unfolds into gigabytes costs no more than its claim. Raises an Error when the stream
/// is damaged, cut short or longer than `maxSize`, and when a stop signal has come.
Bytes Inflate(ByteView stream, size_t maxSize);

}  // namespace quillora::inline platform
