#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/render/texture/bitmap.h"

// Small texture files written the way their formats lay them out, for the decoders to read.
namespace quillora::content::test {

/// A picture in which no two pixels are alike, so that any flip or channel swap shows.
Bitmap Asymmetric(int width, int height, std::uint8_t alpha = 255);

/// The bytes of each pixel, bottom row first, with these channels in this order ("RGB", "BGRA", "BGRX"...; X is 0).
Bytes PixelBytes(const Bitmap& picture, std::string_view channels, bool topDown = false);

struct KtxLevel {
    std::uint32_t imageSize;
    Bytes bytes;
};
/// A KTX file of this internal format; each level's imageSize is given, so that padding and lies can be written.
Bytes Ktx(std::uint32_t glInternalFormat, int width, int height, std::initializer_list<KtxLevel> levels,
          std::uint32_t declaredLevels, bool bigEndian = false);
/// One level of packed pixels.
Bytes KtxOf(std::uint32_t glInternalFormat, std::string_view channels, const Bitmap& picture);

struct DdsPixelFormat {
    std::uint32_t flags;
    std::string_view fourCC;
    std::uint32_t bitCount;
    std::uint32_t red, green, blue, alpha;
};
inline constexpr std::uint32_t DDPF_ALPHAPIXELS = 1, DDPF_FOURCC = 4, DDPF_RGB = 64, DDPF_LUMINANCE = 131072;
inline constexpr DdsPixelFormat DDS_BGRA{DDPF_RGB | DDPF_ALPHAPIXELS, "", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
inline constexpr DdsPixelFormat DDS_BGRX{DDPF_RGB, "", 32, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr DdsPixelFormat DDS_RGB{DDPF_RGB, "", 24, 0xFF, 0xFF00, 0xFF0000, 0};
inline constexpr DdsPixelFormat DDS_DXT1{DDPF_FOURCC, "DXT1", 0, 0, 0, 0, 0};
/// levels 0 leaves the mip count out of the header.
Bytes Dds(const DdsPixelFormat& format, int width, int height, ByteView data, std::uint32_t levels = 0);

/// A TGA of 24 or 32 bits, stored bottom-up unless `topDown`, with an image-ID field of `idLength` bytes.
Bytes Tga(const Bitmap& picture, int bits, bool topDown = false, int idLength = 0, bool runLength = false);

/// A 24-bit BMP, bottom-up as the format stores it.
Bytes Bmp(const Bitmap& picture);

/// One DXT1 block: color0 where the bit of a pixel (row-major from the first stored row) is clear, color1 where set.
Bytes Dxt1Block(std::uint16_t color0, std::uint16_t color1, std::uint16_t pattern);

}  // namespace quillora::content::test
