/*
 * Gives tests a tolerant colour matcher, PNG files built byte by byte, and pictures of the screen.
 * Both forms of IsColor end in the same channel comparison. A PNG grows in one buffer in a fixed
 * order: PngStart writes the signature and header, then AppendPngChunk adds each further chunk at
 * the end, as BlankPng does with its data and end chunks.
 */
#include "support/pixels.h"

#include "platform/codec/deflate.h"
#include "platform/codec/digest.h"
#include "platform/render/render_system.h"

namespace quillora::inline platform {

void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << fmt::format("#{:02X}{:02X}{:02X}{:02X}", pixel.r, pixel.g, pixel.b, pixel.a);
}

}  // namespace quillora::inline platform

namespace quillora::test {
namespace {

MATCHER_P2(IsNear, expected, tolerance,
           fmt::format("is within {} of {}", tolerance, testing::PrintToString(expected))) {
    // The worst channel decides: at tolerance 2, a pixel off by 2 in all four channels matches,
    // and one off by 3 in a single channel does not.
    return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b),
                     std::abs(arg.a - expected.a)}) <= tolerance;
}

}  // namespace

testing::Matcher<Pixel> IsColor(Pixel expected, int tolerance) {
    return IsNear(expected, tolerance);
}

testing::Matcher<Pixel> IsColor(std::string_view expected, int tolerance) {
    return IsColor(Pixel::FromColor(Color::Parse(expected).value()), tolerance);
}

namespace {

/// Four bytes, most significant first, as PNG writes its numbers.
void AppendNumber(Bytes& to, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        to.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}  // namespace

Bytes PngStart(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colourType) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendNumber(header, width);
    AppendNumber(header, height);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    AppendPngChunk(png, "IHDR", header);
    return png;
}

void AppendPngChunk(Bytes& png, std::string_view type, ByteView data) {
    AppendNumber(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed = ToBytes(type);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    // The checksum covers the type and the data but not the length, so those two are joined first.
    AppendNumber(png, Crc32(typed));
}

// Rows are rounded up to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes and the filter
// byte, 3 in all.
Bytes BlankPng(int width, int height) {
    // One bit of grey a pixel.
    Bytes png = PngStart(width, height, 1, 0);
    // Each row is a filter byte and its packed bits, all zero.
    AppendPngChunk(png, "IDAT", Deflate(Bytes(static_cast<size_t>(height) * (1 + (width + 7) / 8))));
    AppendPngChunk(png, "IEND", {});
    return png;
}

Bitmap CaptureScreen() {
    return Shared<RenderSystem>().Capture();
}

Bitmap Screenshot(const std::string& name) {
    Bitmap screen = CaptureScreen();
    screen.SavePng(ProgramFolder() / "screenshots" / (name + ".png"));
    return screen;
}

}  // namespace quillora::test
