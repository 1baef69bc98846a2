/*
 * Feeds small KTX, DDS and TGA files, built in memory, to the texture loaders and compares the
 * pixels that come back with the picture the files were made from. Each file is offered to the KTX
 * check, then the DDS check, and falls to the TGA loader if neither claims it; TGA comes last
 * because it has no signature at its start. The pictures have no symmetry, so a flipped row order
 * or swapped channel fails the comparison. Further tests cover mip levels, DXT1 blocks, headers
 * read without decoding, and files that must be refused with a null texture.
 */
#include <gmock/gmock.h>

#include "content/texture/dds_loader.h"
#include "content/texture/ktx_loader.h"
#include "content/texture/tga_loader.h"
#include "content/texture_files.h"
#include "platform/core/error.h"
#include "platform/render/texture/picture_header.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::content {
namespace {

using namespace test;
using TextureDecoders = quillora::test::RuntimeTest;

constexpr std::uint32_t GL_RGB = 6407, GL_RGBA = 6408, GL_DXT1 = 33777;
// In 5-6-5 colour, red fills the top five bits and blue the lowest five.
constexpr std::uint16_t RED_565 = 0xF800, BLUE_565 = 0x001F;

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

/// The picture that the texture holds, in plain pixels.
Bitmap Pixels(const TexturePtr& texture) {
    // A null texture gives an empty bitmap, so the comparison fails instead of the test crashing.
    return texture ? texture->ReadPixels() : Bitmap();
}

TEST_F(TextureDecoders, EveryLayoutGivesTheSamePictureTheRightWayUp) {
    const Bitmap picture = Asymmetric(5, 3);
    // Half-transparent, so that a layout which loses or invents alpha shows up.
    Bitmap translucent = Asymmetric(5, 3, 128);
    const Bytes rgbRows = PixelBytes(picture, "RGB");
    Bytes paddedRows;
    for (int row = 0; row < 3; ++row) {
        paddedRows.insert(paddedRows.end(), rgbRows.begin() + row * 15, rgbRows.begin() + (row + 1) * 15);
        // Five RGB pixels take 15 bytes, and one more pads the row to 16. The filler is not zero,
        // so it would be visible if read as colour.
        paddedRows.push_back(0xEE);
    }
    // Both KTX RGB forms must load, and their headers are alike: only the level size tells packed
    // rows (3 x 15 = 45) from padded ones (3 x 16 = 48). The expected pictures are held by
    // reference and must outlive the table.
    const struct {
        const char* name;
        Bytes file;
        const Bitmap& expected;
    } cases[] = {
        {"KTX RGBA", KtxOf(GL_RGBA, "RGBA", translucent), translucent},
        {"KTX RGB, packed rows", KtxOf(GL_RGB, "RGB", picture), picture},
        {"KTX RGB, rows padded to 16 bytes", Ktx(GL_RGB, 5, 3, {{48, paddedRows}}, 1), picture},
        {"KTX that counts no levels", Ktx(GL_RGB, 5, 3, {{45, rgbRows}}, 0), picture},
        {"DDS B, G, R, A", Dds(DDS_BGRA, 5, 3, PixelBytes(translucent, "BGRA")), translucent},
        {"DDS B, G, R and an unused byte", Dds(DDS_BGRX, 5, 3, PixelBytes(picture, "BGRX")), picture},
        {"DDS R, G, B", Dds(DDS_RGB, 5, 3, rgbRows), picture},
        {"TGA 24-bit, bottom-up", Tga(picture, 24), picture},
        {"TGA 32-bit, top-down, with an image ID", Tga(translucent, 32, true, 10), translucent},
        {"TGA run-length encoded, top-down", Tga(picture, 24, true, 0, true), picture},
    };
    for (const auto& [name, file, expected] : cases) {
        TexturePtr texture = KTXLoader::IsKTXTexture(file)   ? KTXLoader::Load(file)
                             : DDSLoader::IsDDSTexture(file) ? DDSLoader::Load(file, -1)
                                                             : TGALoader::Load(file, -1);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->WrapU(), WrapMode::Clamp);
        EXPECT_EQ(Pixels(texture), expected) << name;
    }
}

TEST_F(TextureDecoders, MipLevelsAreReadAndSkipped) {
    // KTX: level 1 of a 5 x 3 RGB texture is 2 x 1, stored in a row padded from 6 bytes to 8.
    const Bitmap top = Asymmetric(5, 3);
    const Bytes level1{1, 2, 3, 4, 5, 6, 0, 0};
    // Level 2 is a single pixel, three bytes padded to four.
    const Bytes level2{7, 8, 9, 0};
    const TexturePtr ktx =
        KTXLoader::Load(Ktx(GL_RGB, 5, 3, {{45, PixelBytes(top, "RGB")}, {8, level1}, {4, level2}}, 3));
    ASSERT_TRUE(ktx);
    EXPECT_EQ(ktx->MipCount(), 3);
    EXPECT_EQ(Pixels(ktx), top);

    // DDS: three levels of R, G, B; a bias of 1 starts at the 2 x 2 level.
    const Bitmap half = Asymmetric(2, 2);
    Bytes levels = PixelBytes(Asymmetric(4, 4), "RGB");
    const Bytes halfBytes = PixelBytes(half, "RGB");
    levels.insert(levels.end(), halfBytes.begin(), halfBytes.end());
    // The levels now take 48, 12 and 3 bytes. A bias of 1 has to skip exactly the first 48,
    // leaving two levels.
    levels.insert(levels.end(), {1, 2, 3});
    const TexturePtr dds = DDSLoader::Load(Dds(DDS_RGB, 4, 4, levels, 3), 1);
    ASSERT_TRUE(dds);
    EXPECT_EQ(dds->Width(), 2);
    EXPECT_EQ(dds->MipCount(), 2);
    EXPECT_EQ(Pixels(dds), half);
    // A bias beyond the last level is held to that level, here 1 x 1.
    EXPECT_EQ(DDSLoader::Load(Dds(DDS_RGB, 4, 4, levels, 3), 7)->Width(), 1);
}

TEST_F(TextureDecoders, BlockCompressedFilesAreExpandedWithTheirPattern) {
    // Red where the bit is clear, blue where it is set: the bottom row is blue only at its left end.
    const Bytes block = Dxt1Block(RED_565, BLUE_565, 0b1111'0011'0001'0001);
    for (const TexturePtr& texture :
         {DDSLoader::Load(Dds(DDS_DXT1, 4, 4, block), -1), KTXLoader::Load(Ktx(GL_DXT1, 4, 4, {{8, block}}, 1))}) {
        ASSERT_TRUE(texture);
        // The data stays compressed in the texture; it is expanded only for reading the pixels.
        EXPECT_EQ(texture->Format(), TextureFormat::DXT1);
        const Bitmap pixels = Pixels(texture);
        EXPECT_THAT(pixels.At(0, 0), quillora::test::IsColor("#0000FF"));
        EXPECT_THAT(pixels.At(1, 0), quillora::test::IsColor("#FF0000"));
        EXPECT_THAT(pixels.At(1, 2), quillora::test::IsColor("#0000FF"));
        EXPECT_THAT(pixels.At(3, 3), quillora::test::IsColor("#0000FF"));
        EXPECT_THAT(pixels.At(3, 1), quillora::test::IsColor("#FF0000"));
    }
    // Another four characters are taken as plain ARGB pixels, which a block's worth of data does not fill.
    EXPECT_FALSE(DDSLoader::Load(Dds({DDPF_FOURCC, "DXT3", 0, 0, 0, 0, 0}, 4, 4, Bytes(16)), -1));
    // 4 x 4 pixels of four bytes need 64 bytes, where the 16 above fell short.
    const TexturePtr argb = DDSLoader::Load(Dds({DDPF_FOURCC, "DXT3", 0, 0, 0, 0, 0}, 4, 4, Bytes(64, 9)), -1);
    ASSERT_TRUE(argb);
    EXPECT_EQ(argb->Format(), TextureFormat::ARGB32);
}

TEST_F(TextureDecoders, EachHeaderGivesTheSizeThatItsDecoderMakes) {
    using enum PictureHeader::Format;
    // One size is wide and the other tall, so swapped sides cannot pass.
    for (const auto& [width, height] : {std::pair{5, 3}, {2, 7}}) {
        const Bitmap picture = Asymmetric(width, height);
        const struct {
            PictureHeader::Format format;
            Bytes file;
        } cases[] = {
            {KTX, KtxOf(GL_RGB, "RGB", picture)},
            {DDS, Dds(DDS_RGB, width, height, PixelBytes(picture, "RGB"))},
            {TGA, Tga(picture, 32, true, 3)},
        };
        for (const auto& [format, file] : cases) {
            SCOPED_TRACE(fmt::format("format {} of {} x {}", static_cast<int>(format), width, height));
            const PictureHeader header = format == KTX   ? ReadKtxHeader(file)
                                         : format == DDS ? ReadDdsHeader(file)
                                                         : ReadTgaHeader(file);
            EXPECT_EQ(header, (PictureHeader{format, width, height}));
            const TexturePtr texture = format == KTX   ? KTXLoader::Load(file)
                                       : format == DDS ? DDSLoader::Load(file, -1)
                                                       : TGALoader::Load(file, -1);
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->Width(), header.width);
            EXPECT_EQ(texture->Height(), header.height);
        }
    }
    // Read as unsigned, as the file stores them: a side past 2^31 is not taken for a small negative one.
    Bytes vast = Dds(DDS_RGB, 5, 3, {});
    // The width follows the four-byte signature, the header size, the flags and the height, which
    // puts it at byte 16.
    std::fill_n(vast.begin() + 16, 4, 0xFF);
    EXPECT_EQ(ReadDdsHeader(vast).width, 0xFFFFFFFF);
    EXPECT_THROW(ReadKtxHeader(Ktx(GL_RGB, 5, 3, {}, 1, true)), Error) << "big-endian";
    // The TGA header is 18 bytes long, with the width in bytes 12 and 13, so this one ends inside
    // the width.
    EXPECT_THROW(ReadTgaHeader(Bytes(13)), Error);
}

TEST_F(TextureDecoders, DamagedOrUnsupportedFilesGiveNothing) {
    const Bitmap picture = Asymmetric(5, 3);
    const Bytes rgb = PixelBytes(picture, "RGB");
    Bytes colourMapped = Tga(picture, 24);
    // Byte 1 says whether a colour map is present.
    colourMapped[1] = 1;
    Bytes runPastTheEnd = Tga(picture, 24, false, 0, true);
    // Takes four bytes from the last literal packet, which then promises more pixels than the file
    // holds.
    runPastTheEnd.resize(runPastTheEnd.size() - 4);
    // Each file breaks one rule, often narrowly: 44 bytes where 45 are needed, or a cut at 58,
    // which leaves 40 pixel bytes after the 18-byte header. The vast size has sides of 2 to the
    // 30th, whose product wraps to 0 in 32 bits. A 5 x 3 texture has room for three levels, not
    // 40. The unknown masks have green and blue exchanged.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"KTX written big-endian", Ktx(GL_RGB, 5, 3, {{45, rgb}}, 1, true)},
        {"KTX of an unknown format", Ktx(6409, 5, 3, {{15, Bytes(15)}}, 1)},
        {"KTX level shorter than its size", Ktx(GL_RGB, 5, 3, {{30, Bytes(30)}}, 1)},
        {"KTX level size past the end", Ktx(GL_RGB, 5, 3, {{4000000, rgb}}, 1)},
        {"KTX of no width", Ktx(GL_RGB, 0, 3, {{0, {}}}, 1)},
        {"KTX of a vast size", Ktx(GL_RGB, 1 << 30, 1 << 30, {{45, rgb}}, 1)},
        {"KTX with more levels than its size allows", Ktx(GL_RGB, 5, 3, {{45, rgb}}, 40)},
        {"DDS cut off in its header", Cut(Dds(DDS_RGB, 5, 3, rgb), 100)},
        {"DDS shorter than its first level", Dds(DDS_RGB, 5, 3, ByteView(rgb).first(44))},
        {"DDS of 0 bits a pixel", Dds({DDPF_RGB, "", 0, 0xFF, 0xFF00, 0xFF0000, 0}, 5, 3, rgb)},
        {"DDS of 8 bits a pixel with 24-bit masks", Dds({DDPF_RGB, "", 8, 0xFF, 0xFF00, 0xFF0000, 0}, 5, 3, rgb)},
        {"DDS of unknown masks", Dds({DDPF_RGB, "", 24, 0xFF, 0xFF0000, 0xFF00, 0}, 5, 3, rgb)},
        {"DDS that is neither alpha nor luminance", Dds({0, "", 8, 0, 0, 0, 0}, 5, 3, rgb)},
        {"TGA cut off in its pixels", Cut(Tga(picture, 24), 58)},
        {"TGA whose runs pass the end", runPastTheEnd},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(KTXLoader::IsKTXTexture(file)   ? KTXLoader::Load(file)
                     : DDSLoader::IsDDSTexture(file) ? DDSLoader::Load(file, -1)
                                                     : TGALoader::Load(file, -1));
    }
    // Here the check itself says no, unlike the 8-bit file below, which passes the check and fails
    // only on loading.
    EXPECT_FALSE(TGALoader::IsTGATexture(colourMapped));

    // An 8-bit TGA is one, but is not read.
    Bytes grey = Tga(picture, 24);
    // Byte 16 of the header holds the bits per pixel.
    grey[16] = 8;
    EXPECT_TRUE(TGALoader::IsTGATexture(grey));
    EXPECT_FALSE(TGALoader::Load(grey, -1));
    EXPECT_EQ(log.TakeErrors(), "error: 8bit tga are not supported yet\n");
}

}  // namespace
}  // namespace quillora::content
