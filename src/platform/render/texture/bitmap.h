#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/math.h"

struct SDL_Surface;

namespace quillora::inline platform {

/// A colour of one byte a channel, as pixels and vertices store it.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static Pixel FromColor(const Color& color);
    Color ToColor() const;

    bool operator==(const Pixel&) const = default;
};

/// A picture in main memory. Row 0 is the bottom row, as in a texture and on the screen.
class Bitmap {
public:
    /// The longest side that a picture may have.
    static constexpr int MAX_SIDE = 16384;
    /// The most pixels that a picture read from a file may have: 4096 x 4096, 64 MB once decoded. The drama is made for
    /// phones, and 4096 is the largest texture side that every phone-class graphics chip takes, so no honest picture
    /// of a drama is larger.
    static constexpr std::int64_t MAX_PICTURE_PIXELS = std::int64_t{4096} * 4096;

    /// Throws unless a picture of this size, as its file declares it, may be decoded: each side from 1 to MAX_SIDE,
    /// and no more than MAX_PICTURE_PIXELS in all.
    static void CheckPictureSize(std::int64_t width, std::int64_t height);

    Bitmap() = default;
    /// Throws for a side that is negative or longer than MAX_SIDE.
    Bitmap(int width, int height, Pixel fill = {});

    /// Decodes a PNG, JPEG or BMP file held in memory. Throws when it is none of them, is damaged or declares a size
    /// beyond the budget; the size is read from the header before anything is decoded.
    static Bitmap Decode(ByteView file);
    /// The same, no larger than `maxWidth` x `maxHeight` and in the file's shape: a larger picture is scaled down
    /// as it is decoded, and never held at its full size as plain pixels.
    static Bitmap Decode(ByteView file, int maxWidth, int maxHeight);
    Bytes EncodePng() const;
    void SavePng(const std::filesystem::path& path) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Pixel& At(int x, int y) { return m_pixels[Index(x, y)]; }
    const Pixel& At(int x, int y) const { return m_pixels[Index(x, y)]; }
    std::vector<Pixel>& Pixels() { return m_pixels; }
    const std::vector<Pixel>& Pixels() const { return m_pixels; }

    bool IsOpaque() const;
    void PremultiplyAlpha();
    void DropAlpha();
    /// The next smaller level of a mipmap: half the width and height, at least one pixel each, every pixel the mean
    /// of the two by two it covers (the last row or column of an odd side is used once more). Meant for premultiplied
    /// pixels, whose plain mean is the right blend.
    Bitmap HalfSize() const;
    /// A copy scaled to `width` x `height`, each pixel the mean of those that it covers: for making a picture smaller.
    Bitmap Resized(int width, int height) const;

    bool operator==(const Bitmap&) const = default;

private:
    static Bitmap ConvertWhole(SDL_Surface& decoded);
    static Bitmap SampleDown(SDL_Surface& decoded, int width, int height);

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

}  // namespace quillora::inline platform
