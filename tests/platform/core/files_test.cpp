#include "platform/core/files.h"

#include "platform/core/error.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

TEST(Files, AWrittenFileIsItsOwnersAloneAndAFailedWriteLeavesTheOldOne) {
    const TemporaryFolder folder;
    // A file that an older build left readable to all is replaced by one that is not.
    WriteFile(folder / "a/save", "older", {.sync = false});
    std::filesystem::permissions(folder / "a/save", std::filesystem::perms(0644));
    WriteFile(folder / "a/save", "old", {.sync = false});
    EXPECT_EQ(std::filesystem::status(folder / "a/save").permissions(), std::filesystem::perms(0600));

    std::filesystem::create_directory(folder / "a/save.part");
    EXPECT_THROW(WriteFile(folder / "a/save", "new"), Error);
    EXPECT_EQ(ReadTextFile(folder / "a/save"), "old");
    EXPECT_FALSE(TryReadFile(folder / "a"));
}

TEST(Files, TellsWhatLiesInsideAFolder) {
    EXPECT_TRUE(IsInside("/cache/a/../b", "/cache/"));
    for (const char* outside : {"/cache", "/cache/", "/cache/../etc", "/cache2/a", "cache/a"}) {
        EXPECT_FALSE(IsInside(outside, "/cache")) << outside;
    }
}

TEST(ByteReader, NeverReadsOrCountsPastTheEnd) {
    const Bytes data{1, 2, 0, 0, 9};
    ByteReader reader(data);
    EXPECT_EQ(reader.Read<std::int32_t>(), 0x201);
    EXPECT_THROW(reader.Read<std::int16_t>(), Error);
    EXPECT_THROW(reader.CheckCount(-1), Error);
    EXPECT_THROW(reader.CheckCount(1, 2), Error);
    EXPECT_EQ(reader.Read<std::uint8_t>(), 9);
}

}  // namespace
}  // namespace quillora::test
