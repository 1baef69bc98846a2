/*
 * Checks AssetPack against bytes laid out by hand, packs it wrote itself and packs that misstate
 * their sizes. TWO_PIECES is the reference: it is read, compared with the writer's output, and
 * then damaged byte by byte, so several tests depend on its exact offsets. SharedPieces builds
 * deflated packs whose declared sizes are independent of what is stored. Reading goes through Open
 * followed by ReadData where the error text matters, and through Unwrap where only the content
 * does.
 */
#include "content/resources/asset_pack.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/codec/deflate.h"
#include "support/heap_watch.h"

namespace quillora::content {
namespace {

using enum AssetPack::CompressionType;
using enum AssetPack::EncryptionType;

/// "abcde" in pieces of 3 and 2, with the metadata k=v and no checksums.
const Bytes TWO_PIECES{
    'T', 'R', 'U', 'V', 1,   0, 1, 0,   55, 0, 0, 0, 0, 0, 0, 0,  // preamble
    1,   0,   'n', 5,   0,   0, 0, 0,   0,  0, 0, 0, 0, 2, 0,     // name, size, checksum, storage, piece count
    0,   0,   0,   0,   3,   0, 0, 0,   3,  0, 0, 0, 0, 0, 0, 0,  // first piece
    3,   0,   0,   0,   2,   0, 0, 0,   2,  0, 0, 0, 0, 0, 0, 0,  // second piece
    1,   0,   1,   0,   'k', 1, 0, 'v',                           // metadata
    'a', 'b', 'c', 'd', 'e'};
// Follows the header encryption type at offset 12. The writer's value here is not fixed by the
// input, so it is zeroed before packs are compared.
constexpr size_t SEED_AT = 13;

/// A deflated pack of `count` pieces that all point at one stored stream of `zeros` zero bytes, each piece declared as
/// `declared` bytes.
Bytes SharedPieces(std::uint16_t count, std::uint32_t declared, size_t zeros) {
    // Zeros deflate extremely well, which gives a small stream that unfolds into a large result.
    const Bytes stream = Deflate(Bytes(zeros));
    ByteWriter block;
    block.Write<std::uint16_t>(1);
    block.Append("n");
    // The total agrees with the pieces' declared sizes, so a refusal has to come from the stream
    // and not from a mismatch in the header.
    block.Write<std::uint32_t>(count * declared);
    block.Write<std::uint32_t>(0);
    block.Write(static_cast<std::uint8_t>(DEFLATE));
    block.Write(static_cast<std::uint8_t>(UNENCRYPTED));
    block.Write(count);
    for (int piece = 0; piece < count; ++piece) {
        // The four fields are offset, stored length, declared length and checksum. An offset of 0
        // in each piece is what makes them all share the one stream.
        for (const size_t field : {size_t{0}, stream.size(), size_t{declared}, size_t{0}}) {
            block.Write(static_cast<std::uint32_t>(field));
        }
    }
    block.Write<std::uint16_t>(0);
    ByteWriter pack;
    // The length is given because the text contains zero bytes; without it the view would end
    // after the fifth character.
    pack.Append(std::string_view("TRUV\1\0\1\0", 8));
    // The block is built first because its size comes before it in the preamble.
    pack.Write(static_cast<std::int32_t>(block.Size()));
    pack.Write<std::uint32_t>(0);
    pack.Append(block.Data());
    pack.Append(stream);
    return pack.Release();
}

std::optional<Bytes> Pack(ByteView data, const AssetPack::WriteOptions& options, std::string_view name = "n") {
    ByteWriter writer;
    const bool written = AssetPack::Write(writer, name, data, options);
    // A refused write must leave the writer empty, and a successful one must have produced
    // something.
    EXPECT_EQ(written, writer.Size() > 0);
    return written ? std::optional(writer.Release()) : std::nullopt;
}

TEST(AssetPack, ReadsAndWritesBytesLaidOutByHand) {
    std::optional<AssetPack::Header> header;
    EXPECT_EQ(AssetPack::Unwrap(TWO_PIECES, &header), ToBytes("abcde"));
    EXPECT_EQ(header->meta()->at("k"), "v");

    // Splitting by 3 turns the five bytes into pieces of 3 and 2, and leaving the CRC out gives
    // the zero checksums of the reference.
    Bytes written = Pack(AsBytes("abcde"), {.meta = {{"k", "v"}}, .dataSplitSize = 3, .calculateCRC32 = false}).value();
    written[SEED_AT] = 0;
    EXPECT_EQ(written, TWO_PIECES);
}

TEST(AssetPack, TheKeystreamNeverChanges) {
    // The block is all zeros, so XOR leaves the keystream itself to compare. If it changed, packs
    // encrypted earlier could no longer be read.
    Bytes block(8);
    AssetPack::XOREncryption(block, 7);
    EXPECT_EQ(ToHex(block), "b9e4130b5f3d627f");
}

TEST(AssetPack, EveryFormReadsBack) {
    const AssetPack::WriteOptions forms[] = {
        {}, {.dataSplitSize = 7}, {.compressionType = DEFLATE, .headerEncryptionType = SIMPLE_XOR}};
    for (const AssetPack::WriteOptions& form : forms) {
        // With pieces of 7 bytes, 700 divides into exactly 100 pieces, 701 leaves a last piece of
        // one byte, and the empty data has no bytes to split.
        for (const Bytes& data : {Bytes(), Bytes(700, 'x'), Bytes(701, 'x')}) {
            const Bytes pack = Pack(data, form, "visible-name").value();
            std::optional<AssetPack::Header> header;
            EXPECT_EQ(AssetPack::Unwrap(pack, &header), data);
            EXPECT_TRUE(header->CheckCRC32(data));
            // The CRC-32 of no bytes is 0, and a pack made from empty data accepts other bytes
            // too; with any other data here a mismatch must be noticed.
            EXPECT_EQ(header->CheckCRC32(AsBytes("other")), data.empty());
            // The name can be found in the raw bytes exactly when the header is not encrypted.
            EXPECT_EQ(AsText(pack).find("visible-name") == std::string::npos, form.headerEncryptionType == SIMPLE_XOR);
        }
    }
}

TEST(AssetPack, RefusesToWriteWhatDoesNotFit) {
    // More than 65,535, the largest value of the 16-bit fields for the piece count and the name
    // length. One-byte pieces overflow the first, and using the data as a name overflows the
    // second.
    const Bytes data(70'000);
    EXPECT_FALSE(Pack(data, {.dataSplitSize = 1}));
    EXPECT_FALSE(Pack(data, {}, AsText(data)));
    // Both pieces would fit their fields; what is refused is writing deflated data in more than
    // one piece, although reading accepts such packs.
    EXPECT_FALSE(Pack(data, {.compressionType = DEFLATE, .dataSplitSize = 60'000}));
}

TEST(AssetPack, DamageClosesThePackWithAReason) {
    struct Case {
        size_t at;
        std::uint8_t value;
        std::string_view error;
    };
    // Each case changes one byte of the reference. Offset 11 is the top byte of the signed header
    // size, 19 to 22 hold dataSize, 27 the compression type, 50 the top byte of the second piece's
    // offset, and 51 its stored length.
    const Case cases[] = {{0, 'X', "not a truv pack"},
                          {4, 2, "incompatible version"},
                          {12, 2, "unsupported header encryption"},
                          {11, 0x80, ""},  // negative header size
                          {19, 4, ""},     // pieces beyond dataSize
                          {19, 6, ""},     // pieces short of dataSize
                          {22, 0xFF, ""},  // enormous dataSize
                          {27, 1, ""},     // not a zlib stream
                          {50, 0xFF, ""},  // piece outside the file
                          {51, 1, ""}};    // piece shorter than declared
    for (const auto& [at, value, error] : cases) {
        Bytes bytes = TWO_PIECES;
        bytes[at] = value;
        AssetPack pack;
        // Either step may notice the damage, so the two are taken together.
        EXPECT_FALSE(pack.Open(bytes) && pack.ReadData()) << at;
        // An empty expectation means that any reason will do, but there must be one.
        EXPECT_TRUE(error.empty() ? !pack.error.empty() : pack.error == error) << at << pack.error;
    }
    // The whole pack is 76 bytes; each shorter length from 8 to 75 must be refused, whether the
    // cut falls in the header or in the data.
    for (size_t size = 8; size < TWO_PIECES.size(); ++size) {
        EXPECT_FALSE(AssetPack::Unwrap(ToBytes(ByteView(TWO_PIECES).first(size)))) << size;
    }
}

TEST(AssetPack, ADeflatedPieceIsRefusedWhenItOutgrowsItsDeclaredSize) {
    struct Case {
        std::uint16_t count;
        std::uint32_t declared;
        size_t zeros;
        bool whole;
    };
    const Case cases[] = {
        {1, 1000, 1000, true},      // exactly its size
        {3, 1000, 1000, true},      // pieces may share their stored bytes
        {1, 999, 1000, false},      // a byte more
        {1, 16, 8 << 20, false},    // a few kilobytes that unfold into megabytes
        {1000, 1, 1 << 20, false},  // a kilobyte read a thousand times
    };
    for (const auto& [count, declared, zeros, whole] : cases) {
        AssetPack pack;
        // The temporary pack lives until the end of this whole expression, so its bytes still
        // exist while ReadData runs. Splitting this into two statements would end them after Open.
        const std::optional<Bytes> content =
            pack.Open(SharedPieces(count, declared, zeros)) ? pack.ReadData() : std::nullopt;
        EXPECT_EQ(content, whole ? std::optional(Bytes(size_t{count} * declared)) : std::nullopt)
            << count << " " << declared;
        // The message names the size declared for the piece, not the total: 1000 pieces of one
        // byte fail with "more than 1 bytes".
        EXPECT_EQ(pack.error, whole ? "" : fmt::format("the compressed data expands to more than {} bytes", declared));
    }
}

TEST(AssetPack, ASizeThatTheStoredBytesCannotHoldIsRefusedBeforeAnythingIsInflated) {
    struct Case {
        const char* name;
        std::uint16_t count;
        std::uint32_t declared;
        size_t zeros;
    };
    // Deflate can expand by about 1032 to 1 at most. A stream of 1 MiB of zeros takes roughly a
    // kilobyte, so it can't honestly claim 100 MiB.
    const Case cases[] = {
        {"a piece that claims two gigabytes", 1, INT32_MAX, 16 << 20},
        {"a piece past deflate's ratio", 1, 100 << 20, 1 << 20},
        {"two pieces that claim two gigabytes", 2, 1000 << 20, 16 << 20},
    };
    for (const auto& [name, count, declared, zeros] : cases) {
        const Bytes bytes = SharedPieces(count, declared, zeros);
        AssetPack pack;
        ASSERT_TRUE(pack.Open(bytes)) << name;
        // Started after Open, so that only what ReadData allocates is measured. Staying under 1
        // MiB shows that no buffer of the claimed size was made.
        const quillora::test::HeapWatch heap;
        EXPECT_FALSE(pack.ReadData()) << name;
        EXPECT_LT(heap.PeakGrowth(), size_t{1} << 20) << name;
        // The error gives the total over all pieces: two of 1000 MiB are reported as 2097152000.
        EXPECT_THAT(pack.error, testing::HasSubstr(std::to_string(size_t{count} * declared))) << name;
    }
    // Deflate at its best is honest.
    EXPECT_EQ(AssetPack::Unwrap(SharedPieces(1, 16 << 20, 16 << 20)), Bytes(16 << 20));
}

TEST(AssetPack, ASinglePieceIgnoresItsDeclaredSizeAndChecksum) {
    Bytes pack = Pack(AsBytes("abc"), {}).value();
    // Offset 19 is the low byte of the size, changed from 3 to 1, and offset 23 is the first byte
    // of the checksum. The content must still come back whole.
    pack[19] = 1;
    pack[23] ^= 0xFF;
    EXPECT_EQ(AssetPack::Unwrap(pack), ToBytes("abc"));
}

}  // namespace
}  // namespace quillora::content
