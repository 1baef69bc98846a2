#pragma once

#include "platform/core/bytes.h"
#include "platform/render/texture/bitmap.h"

namespace quillora::inline platform {

/// The bytes of a PVRTC picture of 2 or 4 bits a pixel; it is never less than two blocks each way.
std::size_t PvrtcSize(int width, int height, int bitsPerPixel);

/// Fills `out` from PVRTC data of its size. Throws unless both sides are powers of two.
void ExpandPvrtc(ByteView data, int bitsPerPixel, bool hasAlpha, Bitmap& out);

}  // namespace quillora::inline platform
