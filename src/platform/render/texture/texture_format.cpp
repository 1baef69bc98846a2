/*
 * Turns the bytes of one mip level into a Bitmap of 8-bit RGBA pixels and tells how many bytes a
 * level takes. ExpandPixels checks the data against TextureLevelSize, then copies RGBA32 whole,
 * hands DXT and PVRTC to block decoders and reads the other formats pixel by pixel. The DXT
 * decoder and the pixel reader check no lengths themselves, so that size check has to come first.
 */
#include "platform/render/texture/texture_format.h"

#include <array>
#include <cstring>

#include "platform/core/error.h"
#include "platform/render/texture/pvrtc.h"

namespace quillora::inline platform {
namespace {

using enum TextureFormat;

constexpr int BLOCK_SIDE = 4;

// Copies the bytes instead of casting the pointer, since a word may start at an unaligned address.
// Nothing is swapped, hence the assertion: the words in the data are little-endian.
template <class Word>
Word WordAt(const std::uint8_t* bytes) {
    static_assert(std::endian::native == std::endian::little);
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Scales to 0..255 with rounding, so 0 stays 0 and the top value becomes 255. With 5 bits, 16
// gives (16 * 255 + 15) / 31 = 132.
std::uint8_t Channel(unsigned word, int shift, int bits) {
    const unsigned top = (1U << bits) - 1;
    return static_cast<std::uint8_t>(((word >> shift & top) * 255 + top / 2) / top);
}

Pixel FromRgb565(unsigned word) {
    return {Channel(word, 11, 5), Channel(word, 5, 6), Channel(word, 0, 5), 255};
}

Pixel ReadPixel(TextureFormat format, const std::uint8_t* at) {
    // Index 0 is the lowest nibble: 0xF840 as ARGB4444 gives alpha 255, red 136, green 68 and blue
    // 0. As a lambda it reads its two bytes just where they are used; an Alpha8 pixel has one.
    const auto nibble = [&](int index) { return Channel(WordAt<std::uint16_t>(at), index * 4, 4); };
    switch (format) {
        case Alpha8:
            return {255, 255, 255, at[0]};
        case ARGB4444:
            return {nibble(2), nibble(1), nibble(0), nibble(3)};
        case RGBA4444:
            return {nibble(3), nibble(2), nibble(1), nibble(0)};
        case RGB565:
            return FromRgb565(WordAt<std::uint16_t>(at));
        case RGB24:
            return {at[0], at[1], at[2], 255};
        case ARGB32:
            return {at[1], at[2], at[3], at[0]};
        case BGRA32:
            return {at[2], at[1], at[0], at[3]};
        default:
            throw Error("texture format {} has no plain pixels", static_cast<int>(format));
    }
}

std::uint8_t Mix(int from, int to, int step, int steps) {
    return static_cast<std::uint8_t>((from * (steps - step) + to * step) / steps);
}

Pixel Mix(Pixel from, Pixel to, int step, int steps) {
    return {Mix(from.r, to.r, step, steps), Mix(from.g, to.g, step, steps), Mix(from.b, to.b, step, steps), 255};
}

std::array<Pixel, 4> DxtColors(const std::uint8_t* block, bool mayBeTransparent) {
    const auto firstWord = WordAt<std::uint16_t>(block);
    const auto secondWord = WordAt<std::uint16_t>(block + 2);
    const Pixel first = FromRgb565(firstWord);
    const Pixel second = FromRgb565(secondWord);
    // The order of the two raw words selects the mode: first above second means four opaque
    // colours, otherwise three and a default Pixel. DXT5 has its own alpha, so it takes four
    // colours whatever the order.
    if (mayBeTransparent && firstWord <= secondWord) {
        return {first, second, Mix(first, second, 1, 2), Pixel{}};
    }
    return {first, second, Mix(first, second, 1, 3), Mix(first, second, 2, 3)};
}

std::uint8_t DxtAlpha(const std::uint8_t* block, int texel) {
    // Two end values fill the low 16 bits, then come sixteen 3-bit indices; texel 15 uses bits 61
    // to 63.
    const int index = static_cast<int>(WordAt<std::uint64_t>(block) >> (16 + 3 * texel) & 7);
    if (index < 2) {
        return block[index];
    }
    // Descending ends give six steps between them: for 200 and 60, index 3 is (200 * 5 + 60 * 2) /
    // 7 = 160. Otherwise there are four steps, and indices 6 and 7 mean 0 and 255.
    if (block[0] > block[1]) {
        return Mix(block[0], block[1], index - 1, 7);
    }
    if (index < 6) {
        return Mix(block[0], block[1], index - 1, 5);
    }
    return index == 6 ? 0 : 255;
}

void ExpandDxt(const std::uint8_t* block, bool hasAlphaBlock, Bitmap& out) {
    for (int bottom = 0; bottom < out.Height(); bottom += BLOCK_SIDE) {
        for (int left = 0; left < out.Width(); left += BLOCK_SIDE) {
            const std::uint8_t* colorBlock = hasAlphaBlock ? block + 8 : block;
            const auto colors = DxtColors(colorBlock, !hasAlphaBlock);
            const auto indices = WordAt<std::uint32_t>(colorBlock + 4);
            for (int texel = 0; texel < BLOCK_SIDE * BLOCK_SIDE; ++texel) {
                const int x = left + texel % BLOCK_SIDE;
                const int y = bottom + texel / BLOCK_SIDE;
                // Blocks are stored whole even where the bitmap ends inside one. At width 6, the
                // second block's columns 6 and 7 are dropped.
                if (x >= out.Width() || y >= out.Height()) {
                    continue;
                }
                out.At(x, y) = colors[indices >> (2 * texel) & 3];
                // Must follow the colour, whose assignment sets alpha as well.
                if (hasAlphaBlock) {
                    out.At(x, y).a = DxtAlpha(block, texel);
                }
            }
            block = colorBlock + 8;
        }
    }
}

// Relies on the four PVRTC values being consecutive in the enumeration.
bool IsPvrtc(TextureFormat format) {
    return format >= PVRTC_RGB2 && format <= PVRTC_RGBA4;
}

int PvrtcBitsPerPixel(TextureFormat format) {
    return format == PVRTC_RGB2 || format == PVRTC_RGBA2 ? 2 : 4;
}

}  // namespace

bool SupportsTextureFormat(TextureFormat format) {
    return format != DXT1 && format != DXT5 && !IsPvrtc(format);
}

// A format numbered above ETC_RGB4 counts as uploadable, so a new one that needs expanding must
// not be given such a value.
bool IsUploadedAsIs(TextureFormat format) {
    return format == RGBAFloat || format >= ETC_RGB4;
}

std::size_t TextureLevelSize(TextureFormat format, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Partly filled blocks count in full: 5 x 5 pixels take 2 x 2 blocks, which is 32 bytes in
    // DXT1.
    const std::size_t blocks = static_cast<std::size_t>((width + 3) / BLOCK_SIDE) * ((height + 3) / BLOCK_SIDE);
    switch (format) {
        case Alpha8:
            return pixels;
        case ARGB4444:
        case RGBA4444:
        case RGB565:
            return pixels * 2;
        case RGB24:
            return pixels * 3;
        case RGBA32:
        case ARGB32:
        case BGRA32:
            return pixels * 4;
        case RGBAFloat:
            return pixels * 16;
        case DXT1:
        case ETC_RGB4:
        case ETC2_RGB:
        case ETC2_RGBA1:
            return blocks * 8;
        case DXT5:
        case ETC2_RGBA8:
            return blocks * 16;
        case PVRTC_RGB2:
        case PVRTC_RGBA2:
        case PVRTC_RGB4:
        case PVRTC_RGBA4:
            return PvrtcSize(width, height, PvrtcBitsPerPixel(format));
    }
    throw Error("unknown texture format {}", static_cast<int>(format));
}

Bitmap ExpandPixels(TextureFormat format, int width, int height, ByteView data) {
    const std::size_t needed = TextureLevelSize(format, width, height);
    if (data.size() < needed) {
        throw Error("a {} x {} texture needs {} bytes, not {}", width, height, needed, data.size());
    }
    Bitmap bitmap(width, height);
    if (format == RGBA32) {
        std::memcpy(bitmap.Pixels().data(), data.data(), needed);
    } else if (format == DXT1 || format == DXT5) {
        ExpandDxt(data.data(), format == DXT5, bitmap);
    } else if (IsPvrtc(format)) {
        ExpandPvrtc(data, PvrtcBitsPerPixel(format), format == PVRTC_RGBA2 || format == PVRTC_RGBA4, bitmap);
    } else {
        // For the formats that get here and can be read, a 1 x 1 level is exactly one pixel, so
        // its size is the step between pixels.
        const std::size_t stride = TextureLevelSize(format, 1, 1);
        const std::uint8_t* at = data.data();
        for (Pixel& pixel : bitmap.Pixels()) {
            pixel = ReadPixel(format, at);
            at += stride;
        }
    }
    return bitmap;
}

}  // namespace quillora::inline platform
