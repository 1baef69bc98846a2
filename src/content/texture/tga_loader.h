#pragma once

#include <cstdint>

#include "platform/render/texture/texture.h"

/// Reads uncompressed and run-length encoded TGA images of 24 and 32 bits, without a colour map.
namespace quillora::content::TGALoader {

inline constexpr size_t TgaHeaderSize = 18;

/// The header of a TGA file, and the file it came from.
struct TgaData {
    /// Reads the header; the data must hold at least TgaHeaderSize bytes and stay alive.
    explicit TgaData(ByteView data);

    bool IsValid() const;
    bool IsRle() const { return imageType == 9 || imageType == 10 || imageType == 11; }
    /// The first stored row is the top row.
    bool IsVertFlip() const { return (descriptor & 0x20) != 0; }
    int BytesPerPixel() const { return bitPerPixel / 8; }
    /// The pixels as stored, unpacked from their runs. Data that ends early raises an Error.
    Bytes GetColorData() const;

    std::int32_t idFieldLength;
    std::int32_t colorMapType;
    std::int32_t imageType;
    std::int32_t colorMapIndex;
    std::int32_t colorMapLength;
    std::int32_t colorMapDepth;
    std::int32_t imageOriginX;
    std::int32_t imageOriginY;
    std::int32_t imageWidth;
    std::int32_t imageHeight;
    std::int32_t bitPerPixel;
    std::int32_t descriptor;
    ByteView sourceData;
};

bool IsTGATexture(ByteView data);
/// Null for a file that is rejected or damaged. The bias is not used: a TGA has one level.
TexturePtr Load(ByteView data, int mipmapBias);
/// Load, with the reason for a failure as an Error.
TexturePtr Decode(ByteView data, int mipmapBias);

}  // namespace quillora::content::TGALoader
