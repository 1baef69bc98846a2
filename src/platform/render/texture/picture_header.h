#pragma once

#include <array>
#include <cstdint>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// The size that a picture file declares, read the way its decoder reads it, so that the pixel budget can refuse the
/// file before any decoder allocates for it. Each reader raises an Error for a file that its decoder would not take
/// as that format, or that ends before the size.
struct PictureHeader {
    enum class Format : std::uint8_t { PNG, JPEG, BMP, KTX, DDS, TGA };

    Format format;
    std::int64_t width;
    std::int64_t height;

    bool operator==(const PictureHeader&) const = default;
};

/// The first twelve bytes of every KTX file.
inline constexpr std::array<std::uint8_t, 12> KTX_IDENTIFIER{0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31,
                                                             0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};

/// Whether the file begins as every KTX file does.
bool IsKtxFile(ByteView file);

/// The size in the image header chunk, which must come first.
PictureHeader ReadPngHeader(ByteView file);
/// The size in the first frame header, found by walking the markers as the decoder does.
PictureHeader ReadJpegHeader(ByteView file);
/// The size in the information header, of either the oldest (16-bit) or a later (32-bit) form; a top-down picture's
/// negative height counts by its length.
PictureHeader ReadBmpHeader(ByteView file);
/// The size of a little-endian KTX file of version 1.
PictureHeader ReadKtxHeader(ByteView file);
/// The size of a DirectDraw Surface with its 124-byte header.
PictureHeader ReadDdsHeader(ByteView file);
/// The size in the 18-byte header of a TGA image; nothing in the header says that the file is one.
PictureHeader ReadTgaHeader(ByteView file);

/// The header of a PNG, JPEG or BMP file, chosen by its signature.
PictureHeader ReadPictureHeader(ByteView file);

}  // namespace quillora::inline platform
