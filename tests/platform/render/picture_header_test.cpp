#include "platform/render/texture/picture_header.h"

#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/render/texture/bitmap.h"
#include "support/expect_error.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using enum PictureHeader::Format;

/// The JPEG with these bytes put straight after its start marker.
Bytes AfterStart(Bytes jpeg, const Bytes& inserted) {
    jpeg.insert(jpeg.begin() + 2, inserted.begin(), inserted.end());
    return jpeg;
}

/// A stand-alone marker, two stray bytes and then a comment that holds a frame header of 1 x 1 pixels. The decoder
/// passes over the stray bytes and the comment; a reader that took the marker for one with a length would land on
/// the false frame.
Bytes HiddenFrameAfter(std::uint8_t standAlone) {
    return {0xFF, standAlone, 0x00, 0x06, 0xFF, 0xFE, 0x00, 0x0B, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01};
}

/// A 24-bit BMP of a later form, with 32-bit sides; stored top row first when `topDown`, which the height's sign says.
Bytes Bmp(int width, int height, bool topDown) {
    const int rowSize = (width * 3 + 3) / 4 * 4;
    ByteWriter file;
    file.Append("BM");
    for (const std::int32_t field : {54 + rowSize * height, 0, 54, 40, width, topDown ? -height : height}) {
        file.Write(field);
    }
    file.Write<std::uint16_t>(1);
    file.Write<std::uint16_t>(24);
    file.Append(Bytes(24));  // no compression, and the defaults of the rest
    file.Append(Bytes(static_cast<size_t>(rowSize) * height, 0x80));
    return file.Release();
}

TEST(PictureHeader, EachFileGivesTheSizeThatItsDecoderFinds) {
    const Bytes jpeg = ReadFile(Fixture("content/quadrants.jpg"));
    // Two rows of one pixel, in the oldest form of the header, with 16-bit sides.
    const Bytes oldestBmp = {'B', 'M', 34, 0, 0, 0, 0, 0,  0, 0,   26, 0, 0, 0, 12,  0, 0,
                             0,   1,   0,  2, 0, 1, 0, 24, 0, 255, 0,  0, 0, 0, 255, 0, 0};
    const struct {
        const char* name;
        Bytes file;
        PictureHeader expected;
    } cases[] = {
        {"PNG", Bitmap(7, 3).EncodePng(), {PNG, 7, 3}},
        {"JPEG", jpeg, {JPEG, 16, 16}},
        {"JPEG with a restart marker before a hidden frame", AfterStart(jpeg, HiddenFrameAfter(0xD0)), {JPEG, 16, 16}},
        {"JPEG with the TEM marker before a hidden frame", AfterStart(jpeg, HiddenFrameAfter(0x01)), {JPEG, 16, 16}},
        {"JPEG with fill bytes before its tables", AfterStart(jpeg, {0xFF, 0xFF, 0xFF}), {JPEG, 16, 16}},
        {"BMP of the oldest form", oldestBmp, {BMP, 1, 2}},
        {"BMP", Bmp(5, 3, false), {BMP, 5, 3}},
        {"BMP stored top-down", Bmp(2, 4, true), {BMP, 2, 4}},
    };
    for (const auto& [name, file, expected] : cases) {
        SCOPED_TRACE(name);
        const PictureHeader header = ReadPictureHeader(file);
        EXPECT_EQ(header, expected);
        const Bitmap decoded = Bitmap::Decode(file);
        EXPECT_EQ(decoded.Width(), header.width);
        EXPECT_EQ(decoded.Height(), header.height);
    }
}

TEST(PictureHeader, AFrameBehindAStandAloneMarkerCountsAgainstTheBudget) {
    // One grey frame of 8192 x 8192, arithmetic coded in a hundred bytes, behind a false frame of 16 x 16.
    const Bytes crafted = ReadFile(Fixture("content/hidden_frame.jpg"));
    EXPECT_EQ(ReadJpegHeader(crafted), (PictureHeader{JPEG, 8192, 8192}));
    EXPECT_EQ(ErrorOf([&] { Bitmap::Decode(crafted); }), "a picture cannot be 8192 x 8192 pixels");
}

TEST(PictureHeader, FilesThatAreNotTheirFormatOrEndBeforeTheSizeAreRefused) {
    const Bytes png = Bitmap(7, 3).EncodePng();
    Bytes chunkFirst = png;
    chunkFirst[12] = 't';  // another chunk in the place of the image header
    const Bytes jpeg = ReadFile(Fixture("content/quadrants.jpg"));
    const Bytes scanFirst = AfterStart(jpeg, {0xFF, 0xDA, 0x00, 0x02});
    for (const Bytes& file : {ToBytes(ByteView(png).first(23)), chunkFirst, ToBytes(ByteView(jpeg).first(200)),
                              scanFirst, ToBytes("BM"), ToBytes("GIF89a")}) {
        EXPECT_THROW(ReadPictureHeader(file), Error) << AsText(ByteView(file).first(std::min<size_t>(4, file.size())));
    }
}

}  // namespace
}  // namespace quillora::test
