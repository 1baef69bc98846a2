/*
 * Turns hand-made bytes, both raw data and picture files, into textures or bitmaps and compares
 * the pixels with known colours. Raw data is built by repeating one unit over a small texture;
 * file tests encode a Bitmap as PNG or spell out a BMP, then decode it. Row 0 of a Bitmap is the
 * bottom one. Pixels fetched through ReadFromDevice come from the GPU, so they cover the upload as
 * well as the decoding.
 */
#include "platform/render/texture/texture.h"

#include "platform/core/error.h"
#include "platform/render/gpu/gpu.h"
#include "platform/scene/resources.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using TextureTest = RuntimeTest;
using enum TextureFormat;

Bytes Repeat(const Bytes& block, int count) {
    Bytes all;
    for (int i = 0; i < count; ++i) {
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

Bitmap ReadFromDevice(const TexturePtr& texture) {
    return Shared<Gpu>().Read(texture, {0, 0}, texture->Size());
}

TEST_F(TextureTest, EveryFormatReachesTheDeviceWithItsChannelsInPlace) {
    struct Case {
        TextureFormat format;
        Bytes unit;
        const char* expected;
    };
    const Bytes etcOrange = {0xFF, 0x88, 0x00, 0x00, 0, 0, 0, 0};
    // Units of two bytes are little-endian: 0x34, 0x12 is 0x1234, which ARGB4444 splits into alpha
    // 1 and colour 2, 3, 4; each digit is then doubled, giving #22334411.
    const std::vector<Case> cases = {
        {Alpha8, {0x40}, "#FFFFFF40"},
        {ARGB4444, {0x34, 0x12}, "#22334411"},
        {RGBA4444, {0x34, 0x12}, "#11223344"},
        {RGB565, {0x00, 0xFC}, "#FF8200"},
        {RGB24, {1, 100, 200}, "#0164C8"},
        {RGBA32, {1, 100, 200, 50}, "#0164C832"},
        {ARGB32, {50, 1, 100, 200}, "#0164C832"},
        {BGRA32, {200, 100, 1, 50}, "#0164C832"},
        // A third of the way from red to blue; then, with the ends exchanged, the transparent entry.
        {DXT1, {0x00, 0xF8, 0x1F, 0x00, 0xAA, 0xAA, 0xAA, 0xAA}, "#AA0055"},
        {DXT1, {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF}, "#00000000"},
        {DXT5, {210, 70, 0x92, 0x24, 0x49, 0x92, 0x24, 0x49, 0xE0, 0x07, 0, 0, 0, 0, 0, 0}, "#00FF00BE"},
        // Low colour red and high colour blue at the weight 3/8; translucent green; the punch-through code.
        {PVRTC_RGB4, {0x55, 0x55, 0x55, 0x55, 0x00, 0xFC, 0x1F, 0x80}, "#9F005F"},
        {PVRTC_RGBA4, {0, 0, 0, 0, 0xF0, 0x40, 0, 0}, "#00FF0088"},
        {PVRTC_RGBA4, {0xAA, 0xAA, 0xAA, 0xAA, 0x01, 0xFC, 0x1F, 0x80}, "#7F007F00"},
        {PVRTC_RGB2, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFC, 0x1F, 0x80}, "#0000FF"},
        {PVRTC_RGBA2, {0xAA, 0xAA, 0xAA, 0xAA, 0x01, 0xFC, 0x1F, 0x80}, "#5F009F"},
        {ETC_RGB4, etcOrange, "#FF8A02"},
        {ETC2_RGB, etcOrange, "#FF8A02"},
        {ETC2_RGBA1, {0xF8, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0, 0}, "#00000000"},
        {ETC2_RGBA8, {0x80, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x88, 0x00, 0x00, 0, 0, 0, 0}, "#FF8A0280"},
    };
    for (const auto& [format, unit, expected] : cases) {
        SCOPED_TRACE(fmt::format("format {}", static_cast<int>(format)));
        // Fills the level exactly: at 16 x 8, DXT1 takes 64 bytes, so its 8-byte unit goes in 8
        // times.
        const Bytes data = Repeat(unit, static_cast<int>(TextureLevelSize(format, 16, 8) / unit.size()));
        const TexturePtr texture = Texture::FromRaw(16, 8, format, data);
        EXPECT_THAT(ReadFromDevice(texture).At(5, 2), IsColor(expected, 1));
        EXPECT_NEAR(texture->AlphaAt(5, 2), Color::Parse(expected)->a, 0.01f);
        EXPECT_THROW(Texture::FromRaw(16, 8, format, ByteView(data).first(data.size() - 1)), Error);
    }
}

TEST_F(TextureTest, PvrtcBlocksLieInZOrderAndBlendBetweenTheirCentres) {
    // Eight black blocks of 4 x 4 pixels, four to a row. In Z-order the lowest bit of the index
    // gives the row: index 5 is binary 101, so row 1 and column 2, which covers x 8 to 11 and y 4
    // to 7.
    Bytes data = Repeat({0, 0, 0, 0, 0x00, 0x80, 0, 0}, 8);
    // The sixth stored block is the third of the second row.
    data[5 * 8 + 5] = 0xFC;
    const Bitmap pixels = Texture::FromRaw(16, 8, PVRTC_RGB4, data)->ReadPixels();
    // A block's colour is pure only at its centre, (10, 6) here. x = 12 is halfway to the next
    // centre at 14, so red drops to 128; y = 0 is halfway between the centre at 2 and the wrapped
    // one at -2.
    EXPECT_THAT(pixels.At(10, 6), IsColor("#FF0000"));
    EXPECT_THAT(pixels.At(12, 6), IsColor("#800000"));
    EXPECT_THAT(pixels.At(10, 0), IsColor("#800000")) << "the picture wraps round";
    EXPECT_THAT(pixels.At(6, 6), IsColor("#000000"));
    // PVRTC needs sides that are powers of two, and 12 is not.
    EXPECT_THROW(Texture::FromRaw(12, 8, PVRTC_RGB4, data), Error);
}

TEST_F(TextureTest, FilesAreDeliveredBottomRowFirstAndBadOnesAreRefused) {
    // Two rows of one pixel; a BMP stores the bottom one first.
    const Bytes bmp = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40,  0,   0,   0, 1, 0,  0,
                       0,   2,   0,  0, 0, 1, 0, 32, 0, 0, 0,  0, 0, 8, 0,   0,   0,   0, 0, 0,  0,
                       0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0, 0, 255, 128, 255, 0, 0, 255};
    const Bitmap decoded = Bitmap::Decode(bmp);
    EXPECT_THAT(decoded.At(0, 0), IsColor("#FF000080"));
    EXPECT_THAT(decoded.At(0, 1), IsColor("#0000FF"));

    Bytes png = decoded.EncodePng();
    // Red is still 255 beside an alpha of 128, so Texture::Decode leaves colours unmultiplied,
    // unlike a load through Resources.
    EXPECT_EQ(ReadFromDevice(Texture::Decode(png)), decoded);
    // The signature and the image header end after 33 bytes, so 40 bytes state a size but lack the
    // pixels.
    EXPECT_THROW(Texture::Decode(ByteView(png).first(40)), Error);
    EXPECT_THROW(Texture::Decode(AsBytes("GIF89a")), Error);
    EXPECT_THROW(Texture::Decode({}), Error);
    // Byte 16 is the highest of the width's four; the width of 1 becomes 0x7F000001.
    png[16] = 0x7F;
    EXPECT_THROW(Texture::Decode(png), Error) << "a width of two thousand million";
}

TEST_F(TextureTest, APictureShownSmallIsDecodedAtThatSizeInItsShapeWithItsColours) {
    // Four bands from the bottom up, so that both the rows' order and their mean show.
    Bitmap bands(400, 200);
    for (int y = 0; y < bands.Height(); ++y) {
        const Pixel colour = y < 50 ? Pixel{255, 0, 0, 255} : y < 100 ? Pixel{0, 255, 0, 255} : Pixel{0, 0, 255, 255};
        for (int x = 0; x < bands.Width(); ++x) {
            bands.At(x, y) = colour;
        }
    }
    const Bytes png = bands.EncodePng();
    struct Case {
        int maxWidth;
        int maxHeight;
        int width;
        int height;
    };
    // The tighter side sets the scale: 400 x 200 within 400 x 20 shrinks by ten to 40 x 20. The
    // last case would leave half a pixel of height, yet a side is at least 1.
    for (const Case& fit :
         {Case{100, 100, 100, 50}, Case{400, 20, 40, 20}, Case{4000, 4000, 400, 200}, Case{1, 1, 1, 1}}) {
        const Bitmap shown = Bitmap::Decode(png, fit.maxWidth, fit.maxHeight);
        EXPECT_EQ(std::pair(shown.Width(), shown.Height()), std::pair(fit.width, fit.height))
            << "within " << fit.maxWidth << " x " << fit.maxHeight;
    }
    const Bitmap small = Bitmap::Decode(png, 40, 40);
    ASSERT_EQ(small.Height(), 20);
    // Ten rows went into one, so red fills rows 0 to 4, green 5 to 9 and blue the rest. The rows
    // checked lie inside their bands, clear of the edges.
    EXPECT_EQ(small.At(20, 2), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(small.At(20, 7), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(small.At(20, 15), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(Bitmap::Decode(png, 4000, 4000), bands) << "never larger than the file";
    // The largest picture that a file may declare, shown as a thumbnail, is decoded at the thumbnail's size.
    EXPECT_EQ(ReadFromDevice(Texture::Decode(BlankPng(4096, 4096), 232, 130)).Width(), 130);
}

TEST_F(TextureTest, APictureBeyondThePixelBudgetIsRefusedFromItsHeader) {
    const Bitmap largest = Bitmap::Decode(BlankPng(4096, 4096));
    EXPECT_EQ(largest.Width() * largest.Height(), Bitmap::MAX_PICTURE_PIXELS);
    EXPECT_EQ(largest.At(4095, 4095), (Pixel{0, 0, 0, 255}));
    // The product counts, not a side: 16384 x 1024 would just meet the budget, and one more row is
    // too much.
    for (const auto& [width, height] : {std::pair{4097, 4096}, {8192, 8192}, {16384, 1025}}) {
        EXPECT_THROW(Bitmap::Decode(BlankPng(width, height)), Error) << width << " x " << height;
    }
}

TEST_F(TextureTest, MipChainsAndUpdatesAreTaken) {
    const TexturePtr texture = Texture::FromRaw(4, 4, Alpha8, Bytes(16 + 4, 10), true);
    EXPECT_EQ(texture->MipCount(), 2);
    EXPECT_EQ(ReadFromDevice(texture).At(3, 3).a, 10);
    texture->Update(Bytes(16, 200));
    EXPECT_EQ(ReadFromDevice(texture).At(3, 3).a, 200);
    // A width of 0 needs no bytes, so it is the side that is refused and not the data's length.
    EXPECT_THROW(Texture::FromRaw(0, 4, Alpha8, {}), Error);
}

TEST_F(TextureTest, APictureReadAheadIsTheOneThatLoadGivesAndABadOneIsLoggedAsBad) {
    Bitmap picture(3, 2, {10, 20, 30, 255});
    picture.At(2, 1) = {200, 100, 0, 128};
    AddResource("Pictures/ahead.png", AsText(picture.EncodePng()));
    AddResource("Pictures/broken.png", "not a picture");
    // Has to come before the file is replaced below, or Load would give the 1 x 1 picture. The
    // broken and the missing file must not throw here; they show only when loaded.
    Texture::Prefetch("Pictures/ahead");
    Texture::Prefetch("Pictures/broken");
    Texture::Prefetch("Pictures/missing");
    // What was read ahead is what the picture was then.
    AddResource("Pictures/ahead.png", AsText(Bitmap(1, 1).EncodePng()));

    const TexturePtr ahead = Resources::Load<Texture>("Pictures/ahead");
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->Name(), "ahead");
    EXPECT_EQ(ahead, Resources::Load<Texture>("Pictures/ahead")) << "it is shared like any loaded resource";
    EXPECT_TRUE(ahead->IsPremultiplied());
    // Premultiplied: 200 x 128 / 255 is 100, and 100 x 128 / 255 is 50.
    EXPECT_EQ(ReadFromDevice(ahead).At(2, 1), (Pixel{100, 50, 0, 128}));
    EXPECT_EQ(Resources::Load<Texture>("Pictures/broken"), nullptr);
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("Pictures/broken"));
    EXPECT_EQ(Resources::Load<Texture>("Pictures/missing"), nullptr);
}

}  // namespace
}  // namespace quillora::test
