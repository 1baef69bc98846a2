/*
 * Turns TGA bytes into a texture with a single level. The header is parsed and its layout tested
 * first; then the pixels are taken raw or unpacked from runs, brought into the texture's row and
 * channel order, and handed to MakeTexture. Decode throws on a failure, and Load wraps it to give
 * null instead.
 */
#include "content/texture/tga_loader.h"

#include <algorithm>

#include "content/texture/texture_levels.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/render/texture/picture_header.h"

namespace quillora::content::TGALoader {
namespace {

constexpr std::uint8_t RUN_PACKET = 0x80;

/// Unpacks run-length packets until the output is full. A packet that would overfill it is cut off.
Bytes DecodeRuns(ByteReader& reader, size_t outputSize, size_t pixelSize) {
    Bytes output;
    output.reserve(outputSize);
    while (output.size() < outputSize) {
        const auto header = reader.Read<std::uint8_t>();
        // The low seven bits hold the count less one: 0x83 is a run of 3 + 1 = 4 pixels, and 0x03
        // is four separate pixels.
        const size_t count = (header & ~RUN_PACKET) + 1;
        // Output grows by whole pixels, so the division is exact and at least one pixel is still
        // missing here.
        const size_t room = (outputSize - output.size()) / pixelSize;
        if (header & RUN_PACKET) {
            const ByteView pixel = reader.Take(pixelSize);
            for (size_t repeat = 0; repeat < std::min(count, room); ++repeat) {
                output.insert(output.end(), pixel.begin(), pixel.end());
            }
        } else {
            // The whole packet is read even when only part of it fits, so the data must hold all
            // of it.
            const ByteView pixels = reader.Take(count * pixelSize);
            output.insert(output.end(), pixels.begin(), pixels.begin() + std::min(count, room) * pixelSize);
        }
    }
    return output;
}

}  // namespace

TgaData::TgaData(ByteView data) : sourceData(data) {
    ByteReader reader(data);
    idFieldLength = reader.Read<std::uint8_t>();
    colorMapType = reader.Read<std::uint8_t>();
    imageType = reader.Read<std::uint8_t>();
    colorMapIndex = reader.Read<std::uint16_t>();
    colorMapLength = reader.Read<std::uint16_t>();
    colorMapDepth = reader.Read<std::uint8_t>();
    imageOriginX = reader.Read<std::uint16_t>();
    imageOriginY = reader.Read<std::uint16_t>();
    // The size as the header reader gives it, which the budget of every picture is checked against.
    const PictureHeader header = ReadTgaHeader(data);
    imageWidth = static_cast<std::int32_t>(header.width);
    imageHeight = static_cast<std::int32_t>(header.height);
    // Width and height came from the header above; skipping their four bytes puts the reader at
    // byte 16, the pixel depth.
    reader.Skip(2 * sizeof(std::uint16_t));
    bitPerPixel = reader.Read<std::uint8_t>();
    descriptor = reader.Read<std::uint8_t>();
}

bool TgaData::IsValid() const {
    const bool noColorMap = colorMapType == 0 && colorMapIndex == 0 && colorMapLength == 0 && colorMapDepth == 0;
    return noColorMap && (bitPerPixel == 8 || bitPerPixel == 24 || bitPerPixel == 32);
}

Bytes TgaData::GetColorData() const {
    // Checked before the product below sizes the buffer that DecodeRuns reserves.
    Bitmap::CheckPictureSize(imageWidth, imageHeight);
    const size_t outputSize = static_cast<size_t>(imageWidth) * imageHeight * BytesPerPixel();
    ByteReader reader(sourceData);
    reader.Seek(TgaHeaderSize);
    reader.Skip(idFieldLength);
    return IsRle() ? DecodeRuns(reader, outputSize, BytesPerPixel()) : ToBytes(reader.Take(outputSize));
}

bool IsTGATexture(ByteView data) {
    // The size test comes first because the TgaData constructor reads a full header.
    return data.size() >= TgaHeaderSize && TgaData(data).IsValid();
}

TexturePtr Decode(ByteView data, int /*mipmapBias*/) {
    if (!IsTGATexture(data)) {
        throw Error("not a TGA file");
    }
    const TgaData tga(data);
    if (tga.bitPerPixel == 8) {
        Log::Error("error: 8bit tga are not supported yet");
        throw Error("8-bit TGA images are not supported");
    }
    Bytes pixels = tga.GetColorData();
    const size_t pixelSize = tga.BytesPerPixel();
    if (tga.IsVertFlip()) {
        const size_t rowSize = pixelSize * tga.imageWidth;
        // Each row trades places with its mirror, which leaves the bottom row first. With a height
        // of 5, rows 0 and 4 and rows 1 and 3 swap, and row 2 stays.
        for (int row = 0; row < tga.imageHeight / 2; ++row) {
            std::swap_ranges(pixels.begin() + row * rowSize, pixels.begin() + (row + 1) * rowSize,
                             pixels.end() - (row + 1) * rowSize);
        }
    }
    if (tga.bitPerPixel == 24) {
        // Pixels are stored blue first, so the outer bytes swap to give RGB24. 32-bit pixels keep
        // their order and are labelled BGRA32 instead.
        for (size_t at = 0; at < pixels.size(); at += pixelSize) {
            std::swap(pixels[at], pixels[at + 2]);
        }
    }
    const TextureFormat format = tga.bitPerPixel == 24 ? TextureFormat::RGB24 : TextureFormat::BGRA32;
    return detail::MakeTexture(tga.imageWidth, tga.imageHeight, format, pixels, false);
}

TexturePtr Load(ByteView data, int mipmapBias) {
    return detail::OrNull([&] { return Decode(data, mipmapBias); });
}

}  // namespace quillora::content::TGALoader
