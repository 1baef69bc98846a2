/*
 * Checks the byte-level codecs against known answers, OpenSSL and their own inverses, then feeds
 * them damaged or dishonest input. Bad Base64 comes back as an empty result, while bad ciphertext,
 * streams, archives and patterns throw Error. Charset conversion does neither and drops or
 * replaces what it cannot convert. The zip tests write a real archive and then change the size in
 * its directory, so the lie sits in an otherwise well-formed file.
 */
#include <cstring>

#include <gmock/gmock.h>
#include <openssl/evp.h>

#include "platform/codec/base64.h"
#include "platform/codec/charset.h"
#include "platform/codec/deflate.h"
#include "platform/codec/digest.h"
#include "platform/codec/pattern.h"
#include "platform/codec/rijndael.h"
#include "platform/codec/secrets.h"
#include "platform/codec/zip.h"
#include "platform/core/error.h"
#include "support/expect_error.h"
#include "support/heap_watch.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

TEST(Rijndael, MatchesKnownAnswersForBothBlockSizes) {
    struct Case {
        std::string key, vector, plain, cipher;
    };
    const Case cases[] = {{"0123456789abcdef0123456789abcdef", "ABCD1234-EFGH5678-IJKL9012-MNOP3",
                           "The quick brown fox jumps over the lazy dog",
                           "62a80bdc7c93749deedbb9fc0c2385fb0cc7642dabb26efc9ee4445ef467c6a8"
                           "fb9ee52b3384a9ee648eb91f40f1affbf6ba79604ca5331c8e3651e773d3f794"},
                          {"0123456789abcdef", "ABCD1234-EFGH567", "The quick brown fox",
                           "4b05c595699277e5386afdef6d3bd4586a51440d4db366a66ddd0aa82ced05c0"}};
    // Copied by value because plain is padded below. The first argument of Rijndael is the block
    // size in bytes, here equal to the key length: 43 characters fill two 32-byte blocks, and 19
    // fill two 16-byte ones.
    for (auto [key, vector, plain, cipher] : cases) {
        const Rijndael rijndael(key.size(), AsBytes(key), AsBytes(vector));
        const Bytes encrypted = rijndael.Encrypt(AsBytes(plain));
        EXPECT_EQ(ToHex(encrypted), cipher);
        // Decrypt leaves the zero bytes that filled the last block, so 43 characters come back as
        // 64 and the expected text has to grow to match.
        plain.resize(encrypted.size());
        EXPECT_EQ(AsText(rijndael.Decrypt(encrypted)), plain);
        EXPECT_EQ(rijndael.Encrypt(AsBytes(plain)), encrypted) << "whole blocks get no padding";
        EXPECT_THROW(rijndael.Decrypt(Bytes(17)), Error);
        EXPECT_THROW(Rijndael(key.size(), AsBytes("short"), AsBytes(vector)), Error);
    }
}

TEST(Rijndael, AgreesWithAesAndComesBackWholeOverManyBlocks) {
    Bytes plain(1 << 20);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    }
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string vector = "ABCD1234-EFGH5678-IJKL9012-MNOP3";
    const Rijndael aes(16, AsBytes(key).first(16), AsBytes(vector).first(16));
    const Bytes encrypted = aes.Encrypt(plain);

    Bytes expected(plain.size());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    ASSERT_EQ(EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, AsBytes(key).data(), AsBytes(vector).data()), 1);
    // The plain text is 65,536 whole blocks, so without padding EVP_EncryptUpdate writes all of it
    // and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    ASSERT_EQ(EVP_EncryptUpdate(context, expected.data(), &written, plain.data(), static_cast<int>(plain.size())), 1);
    EVP_CIPHER_CTX_free(context);
    EXPECT_EQ(written, static_cast<int>(plain.size()));
    EXPECT_TRUE(encrypted == expected) << "the 128-bit block is AES";
    EXPECT_TRUE(aes.Decrypt(encrypted) == plain);

    const Rijndael wide(32, AsBytes(key), AsBytes(vector));
    const Bytes wideEncrypted = wide.Encrypt(plain);
    EXPECT_FALSE(wideEncrypted == encrypted);
    EXPECT_TRUE(wide.Decrypt(wideEncrypted) == plain);
}

TEST(Digests, MatchKnownAnswers) {
    EXPECT_EQ(Crc32(AsBytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    const TemporaryFolder folder;
    WriteFile(folder / "a", Bytes(1'000'000, 'a'));
    EXPECT_EQ(ToHex(Md5OfFile(folder / "a")), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_THROW(Md5OfFile(folder / "missing"), Error);
}

TEST(Base64, RefusesStrayCharactersAndBadPadding) {
    EXPECT_EQ(Base64Encode(AsBytes("food")), "Zm9vZA==");
    EXPECT_EQ(Base64Decode("Zm9v\nZA=="), ToBytes("food"));
    EXPECT_EQ(Base64Decode(""), Bytes());
    // In turn: padding left off, padding in the middle, one character with too few bits for a
    // byte, and a character outside the alphabet.
    for (const char* bad : {"Zm9vZA", "Zm=vZA==", "Z===", "Zm9*"}) {
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    }
}

TEST(Secrets, GuidsAndPasswordHashesDifferEachTime) {
    EXPECT_THAT(NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(NewCompactGuid(), NewCompactGuid());
    const std::string hash = HashPassword("secret", 10);
    // One password gives two different strings, yet VerifyPassword needs nothing but the string,
    // so whatever makes them differ must be stored inside it.
    EXPECT_NE(hash, HashPassword("secret", 10));
    EXPECT_TRUE(VerifyPassword("secret", hash));
    EXPECT_FALSE(VerifyPassword("Secret", hash));
    EXPECT_FALSE(VerifyPassword("", ""));
}

TEST(Deflate, StopsAtDamageAndAtTheSizeLimit) {
    const Bytes data(200'000, 'x');
    const Bytes stream = Deflate(data);
    EXPECT_EQ(Inflate(stream, data.size()), data);
    // The limit is inclusive: 200,000 bytes pass at 200,000 and throw at 199,999.
    EXPECT_THROW(Inflate(stream, data.size() - 1), Error);
    EXPECT_THROW(Inflate(ByteView(stream).first(stream.size() - 1), data.size()), Error);
    EXPECT_THROW(Inflate({}, data.size()), Error);
}

TEST(Deflate, ADeclaredSizeMustBeOneThatThePackedBytesCanHold) {
    struct Case {
        std::uint64_t declared, packed;
        bool honest;
    };
    // The rows lie on both sides of two limits, the ratio and the absolute size. With UINT64_MAX /
    // 2 packed bytes, multiplying by the ratio would wrap round 64 bits, so the last two rows need
    // a comparison that cannot overflow.
    const Case cases[] = {
        {0, 0, true},
        {MAX_DEFLATE_RATIO, 1, true},
        {MAX_DEFLATE_RATIO + 1, 1, false},
        {MAX_UNPACKED_SIZE, MAX_UNPACKED_SIZE, true},
        {MAX_UNPACKED_SIZE + 1, MAX_UNPACKED_SIZE, false},
        {INT32_MAX, 2 << 20, false},
        {UINT64_MAX, UINT64_MAX / 2, false},
        {MAX_UNPACKED_SIZE, UINT64_MAX / 2, true},
    };
    for (const auto& [declared, packed, honest] : cases) {
        EXPECT_EQ(ErrorOf([&] { CheckDeclaredSize(declared, packed); }).empty(), honest) << declared << " " << packed;
    }
    // Deflate at its best, on zeros, stays within the ratio.
    const Bytes zeros(8 << 20);
    EXPECT_NO_THROW(CheckDeclaredSize(zeros.size(), Deflate(zeros).size()));
}

TEST(Zip, AnEntryThatClaimsMoreThanItsBytesCanHoldIsRefusedBeforeItIsRead) {
    const TemporaryFolder folder;
    WriteZip(folder / "a.zip", {{"zeros", Bytes(16 << 20)}});
    Bytes archive = ReadFile(folder / "a.zip");
    EXPECT_EQ(ZipReader::FromBytes(archive).Read(0).size(), size_t{16} << 20) << "deflate's best is honest";
    // Sixteen kilobytes that claim nearly two gigabytes.
    constexpr size_t SIZE_IN_DIRECTORY = 24;
    const std::uint32_t claim = 1900 << 20;
    // PK\x01\x02 opens an entry in the central directory, and its uncompressed size lies 24 bytes
    // on. The claim is 1900 << 20, or 1,992,294,400.
    std::memcpy(&archive[AsText(archive).find("PK\x01\x02") + SIZE_IN_DIRECTORY], &claim, sizeof(claim));
    const ZipReader reader = ZipReader::FromBytes(archive);
    // Started after the archive is loaded, so that Read alone is measured. Growth below 1 MiB
    // means that no buffer of the claimed size was allocated before the refusal.
    const HeapWatch heap;
    EXPECT_THAT(ErrorOf([&] { reader.Read(0); }), testing::HasSubstr(std::to_string(claim)));
    EXPECT_LT(heap.PeakGrowth(), size_t{1} << 20);
}

TEST(Zip, ReadsEntriesInOrderAndDistrustsDeclaredSizes) {
    const TemporaryFolder folder;
    WriteZip(folder / "a.zip", {{"z/"}, {"z/夜.TXT", Bytes(1000, 'n')}, {"a", {}}});
    const ZipReader reader = ZipReader::FromFile(folder / "a.zip");
    EXPECT_THAT(reader.Names(), testing::ElementsAre("z/", "z/夜.TXT", "a"));
    EXPECT_EQ(reader.Read(reader.Find("Z/夜.txt").value()), Bytes(1000, 'n'));
    EXPECT_FALSE(reader.Find("b"));

    WriteZip(folder / "b.zip", {{"big", Bytes(1000, 'n')}});
    Bytes archive = ReadFile(folder / "b.zip");
    EXPECT_EQ(ZipReader::FromBytes(archive).Read(0).size(), 1000u);
    constexpr size_t TOP_BYTE_OF_SIZE = 27;
    // Byte 27 is the highest of the four size bytes. The true size 1000 becomes 0x7F0003E8, still
    // positive as a signed 32-bit number, then 0x800003E8, which is negative when read as signed.
    for (const uint8_t topByte : {0x7F, 0x80}) {
        archive[AsText(archive).find("PK\x01\x02") + TOP_BYTE_OF_SIZE] = topByte;
        EXPECT_THROW(ZipReader::FromBytes(archive).Read(0), Error);
    }
    // Eight megabytes that claim ten bytes: reading stops soon after the claim.
    WriteZip(folder / "bomb.zip", {{"bomb", Bytes(8 << 20)}});
    archive = ReadFile(folder / "bomb.zip");
    // Steps back from the top byte to the start of the field, 27 - 3 = 24. A claim of ten bytes is
    // too small to look dishonest, so the lie shows only as the output grows past it.
    const auto declaredSize = archive.begin() + AsText(archive).find("PK\x01\x02") + TOP_BYTE_OF_SIZE - 3;
    std::copy_n(Bytes{10, 0, 0, 0}.begin(), 4, declaredSize);
    EXPECT_THROW(ZipReader::FromBytes(archive).Read(0), Error);
    EXPECT_THROW(ZipReader::FromBytes(ToBytes("not an archive")), Error);
}

TEST(Charset, DecodesDamagedAndCutOffText) {
    // Code page 932 drops the lone lead byte 0x8E at the end, while in UTF-16 a lone surrogate and
    // an odd last byte become U+FFFD. A character that the page lacks is encoded as one question
    // mark, even if it takes two UTF-16 units.
    EXPECT_EQ(DecodeText(Bytes{0x89, 0x45, 0x91, 0xAB, 0x8E}, Charset::CODE_PAGE_932), "右足");
    EXPECT_EQ(EncodeText("右\U0001F600a", Charset::CODE_PAGE_932), (Bytes{0x89, 0x45, '?', 'a'}));
    EXPECT_EQ(DecodeText(Bytes{0xD8, 0x00, 0x00, 'A', 0x00}, Charset::UTF16_BE), "\uFFFDA\uFFFD");
}

TEST(Pattern, MatchesCharactersWithLookBehindAndReplaces) {
    EXPECT_TRUE(Pattern("^.{2}(?<!\\.)@X$", Pattern::Case::IGNORE).IsMatch("夜空@x"));
    EXPECT_FALSE(Pattern("(?<!\\.)@").IsMatch("a.@"));
    const auto pad = [](const PatternMatch& match) { return " " + match.groups[1] + " "; };
    EXPECT_EQ(Pattern("([+-])").Replace("1+夜-3", pad), "1 + 夜 - 3");
    // The empty match is found before, between and after the two characters; stepping by UTF-8
    // bytes would give seven matches instead of three.
    EXPECT_EQ(Pattern("x*").FindAll("夜空").size(), 3u);
    EXPECT_THROW(Pattern("("), Error);
}

}  // namespace
}  // namespace quillora::test
