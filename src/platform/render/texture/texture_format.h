#pragma once

#include <cstddef>

#include "platform/core/bytes.h"
#include "platform/render/texture/bitmap.h"

namespace quillora::inline platform {

/// How the bytes of a texture are laid out. The 16-bit formats are little-endian words whose first-named channel is
/// in the top bits; the others name their bytes in order.
enum class TextureFormat {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    RGBAFloat = 20,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
};

/// False for the block formats that OpenGL ES 3.0 lacks (DXT and PVRTC). They load all the same, but take the memory
/// of plain pixels.
bool SupportsTextureFormat(TextureFormat format);

/// The bytes of one mip level, with packed rows.
std::size_t TextureLevelSize(TextureFormat format, int width, int height);

/// Whether the graphics device takes the bytes as they are (ETC and floats); all others go through ExpandPixels.
bool IsUploadedAsIs(TextureFormat format);

/// Turns one mip level into plain pixels. Throws when the data is too short.
Bitmap ExpandPixels(TextureFormat format, int width, int height, ByteView data);

}  // namespace quillora::inline platform
