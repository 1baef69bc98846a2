/*
 * Builds texture files byte by byte so that the decoder tests depend on no image library or stored
 * samples. Asymmetric makes the picture, PixelBytes turns it into rows of channels in the order a
 * format wants, and the format functions put headers around those bytes. Ktx and Dds write the
 * sizes and level counts they are given without comparing them with the data, which lets tests
 * produce damaged files as well. Multi-byte numbers go through ByteWriter, so field order and
 * width in the code are the file layout.
 */
#include "content/texture_files.h"

#include <string>

#include "platform/core/bytes.h"

namespace quillora::content::test {
namespace {

void Write32(ByteWriter& writer, std::initializer_list<std::uint32_t> values) {
    for (const std::uint32_t value : values) {
        writer.Write(value);
    }
}

}  // namespace

Bitmap Asymmetric(int width, int height, std::uint8_t alpha) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red rises with x and green with y, so position can be read from the colour. Values
            // past 255 wrap: in a picture seven rows high, green runs 30, 100, 170, 240, 54, 124,
            // 194, still without a repeat.
            picture.At(x, y) = {static_cast<std::uint8_t>(20 + 45 * x), static_cast<std::uint8_t>(30 + 70 * y),
                                static_cast<std::uint8_t>(240 - 30 * x - 20 * y), alpha};
        }
    }
    return picture;
}

Bytes PixelBytes(const Bitmap& picture, std::string_view channels, bool topDown) {
    Bytes bytes;
    for (int row = 0; row < picture.Height(); ++row) {
        // Row 0 of a Bitmap is the bottom one, so top-down output counts backwards from the last
        // row.
        const int y = topDown ? picture.Height() - 1 - row : row;
        for (int x = 0; x < picture.Width(); ++x) {
            const Pixel& pixel = picture.At(x, y);
            for (const char channel : channels) {
                bytes.push_back(channel == 'R'   ? pixel.r
                                : channel == 'G' ? pixel.g
                                : channel == 'B' ? pixel.b
                                : channel == 'A' ? pixel.a
                                                 : 0);
            }
        }
    }
    return bytes;
}

Bytes Ktx(std::uint32_t glInternalFormat, int width, int height, std::initializer_list<KtxLevel> levels,
          std::uint32_t declaredLevels, bool bigEndian) {
    ByteWriter writer;
    writer.Append(Bytes{0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A});
    // bigEndian changes the byte-order mark alone; the other numbers keep their usual order. That
    // is enough for a reader that must stop at the mark. declaredLevels is written as given and
    // may differ from the number of levels that follow.
    Write32(writer, {bigEndian ? 0x01020304u : 0x04030201u, 0x1401, 1, 0, glInternalFormat, 0,
                     static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0, 0, 1, declaredLevels});
    // The 8 counts everything up to the first level: the pair's own length field and its four zero
    // bytes.
    Write32(writer, {8, 4});  // key/value data: one empty pair's length
    writer.Append(Bytes{0, 0, 0, 0});
    // Nothing is added between levels, so padding has to be part of the level's bytes and be
    // counted in its size.
    for (const KtxLevel& level : levels) {
        writer.Write(level.imageSize);
        writer.Append(level.bytes);
    }
    return writer.Release();
}

Bytes KtxOf(std::uint32_t glInternalFormat, std::string_view channels, const Bitmap& picture) {
    Bytes pixels = PixelBytes(picture, channels);
    // The size is taken first, because the pixels are moved away in the next statement.
    const auto size = static_cast<std::uint32_t>(pixels.size());
    return Ktx(glInternalFormat, picture.Width(), picture.Height(), {{size, std::move(pixels)}}, 1);
}

Bytes Dds(const DdsPixelFormat& format, int width, int height, ByteView data, std::uint32_t levels) {
    constexpr std::uint32_t CAPS = 0x1, HEIGHT = 0x2, WIDTH = 0x4, PIXELFORMAT = 0x1000, MIPMAPCOUNT = 0x20000;
    ByteWriter writer;
    writer.Append("DDS ");
    // The 124 is the header's length without the four signature bytes, so pixel data starts at
    // byte 128. Height comes before width. The level count is always written, but its flag is set
    // only when the count is above zero.
    Write32(writer, {124, CAPS | HEIGHT | WIDTH | PIXELFORMAT | (levels > 0 ? MIPMAPCOUNT : 0u),
                     static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(width), 0, 0, levels});
    for (int reserved = 0; reserved < 11; ++reserved) {
        writer.Write<std::uint32_t>(0);
    }
    Write32(writer, {32, format.flags});
    // Fills the code up to four bytes with zeros; a longer one would make the subtraction wrap.
    writer.Append(std::string(format.fourCC).append(4 - format.fourCC.size(), '\0'));
    Write32(writer, {format.bitCount, format.red, format.green, format.blue, format.alpha, 0x1000, 0, 0, 0, 0});
    writer.Append(data);
    return writer.Release();
}

Bytes Tga(const Bitmap& picture, int bits, bool topDown, int idLength, bool runLength) {
    ByteWriter writer;
    // The ID length has a single byte, so idLength must lie between 0 and 255.
    writer.Write(static_cast<std::uint8_t>(idLength));
    writer.Write<std::uint8_t>(0);
    writer.Write<std::uint8_t>(runLength ? 10 : 2);
    writer.Append(Bytes(5, 0));  // colour map
    writer.Write<std::uint16_t>(0);
    writer.Write<std::uint16_t>(0);
    writer.Write(static_cast<std::uint16_t>(picture.Width()));
    writer.Write(static_cast<std::uint16_t>(picture.Height()));
    writer.Write(static_cast<std::uint8_t>(bits));
    // Bit 0x20 marks the first row as the top one and must agree with the order passed to
    // PixelBytes below. The low bits give the number of alpha bits, 8 for 32-bit pixels.
    writer.Write(static_cast<std::uint8_t>((topDown ? 0x20 : 0) | (bits == 32 ? 8 : 0)));
    writer.Append(Bytes(idLength, 'i'));
    const Bytes pixels = PixelBytes(picture, bits == 32 ? "BGRA" : "BGR", topDown);
    if (!runLength) {
        writer.Append(pixels);
        return writer.Release();
    }
    // The first pixel as a run of one, the rest of each row as literal packets.
    const size_t pixelSize = bits / 8;
    const size_t rowSize = pixelSize * picture.Width();
    for (size_t row = 0; row < static_cast<size_t>(picture.Height()); ++row) {
        const ByteView rowBytes = ByteView(pixels).subspan(row * rowSize, rowSize);
        // A set high bit marks a run, and the low seven bits hold the count less one, so 0x80
        // repeats one pixel once.
        writer.Write<std::uint8_t>(0x80);
        writer.Append(rowBytes.first(pixelSize));
        // A literal packet also stores its count less one: for a width of 5 the four remaining
        // pixels give 3. The width must therefore be from 2 to 129.
        writer.Write(static_cast<std::uint8_t>(picture.Width() - 2));
        writer.Append(rowBytes.subspan(pixelSize));
    }
    return writer.Release();
}

Bytes Bmp(const Bitmap& picture) {
    const Bytes pixels = PixelBytes(picture, "BGR");
    const size_t rowSize = 3 * static_cast<size_t>(picture.Width());
    // BMP rows end on a multiple of four bytes: 15 bytes become 16, while 12 stay 12 and get no
    // padding.
    const size_t paddedRow = (rowSize + 3) / 4 * 4;
    constexpr std::uint32_t HEADERS = 14 + 40;
    ByteWriter writer;
    writer.Append("BM");
    // A positive height means that the bottom row comes first, which is the order PixelBytes gives
    // by default. For a 4 x 4 picture the file size is 54 + 48 = 102.
    Write32(writer, {static_cast<std::uint32_t>(HEADERS + paddedRow * picture.Height()), 0, HEADERS, 40,
                     static_cast<std::uint32_t>(picture.Width()), static_cast<std::uint32_t>(picture.Height())});
    writer.Write<std::uint16_t>(1);
    writer.Write<std::uint16_t>(24);
    Write32(writer, {0, static_cast<std::uint32_t>(paddedRow * picture.Height()), 2835, 2835, 0, 0});
    for (size_t row = 0; row < static_cast<size_t>(picture.Height()); ++row) {
        writer.Append(ByteView(pixels).subspan(row * rowSize, rowSize));
        writer.Append(Bytes(paddedRow - rowSize, 0));
    }
    return writer.Release();
}

Bytes Dxt1Block(std::uint16_t color0, std::uint16_t color1, std::uint16_t pattern) {
    ByteWriter writer;
    writer.Write(color0);
    writer.Write(color1);
    std::uint32_t indices = 0;
    for (int pixel = 0; pixel < 16; ++pixel) {
        // Each pixel has a two-bit index, so pattern bit 5 moves to bit 10. Only indices 0 and 1
        // occur, which select color0 and color1 themselves and never a blend of them.
        indices |= ((pattern >> pixel) & 1u) << (2 * pixel);
    }
    writer.Write(indices);
    return writer.Release();
}

}  // namespace quillora::content::test
