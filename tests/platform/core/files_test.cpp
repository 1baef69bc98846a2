/*
 * Checks reading and writing inside and outside the folders that belong to the app. Below those
 * folders no link is followed: a read finds nothing, and a write puts real files and owner-only
 * folders in the link's place. The app's folders themselves may be links, and PrepareOwnFolder
 * brings an existing tree to the same state.
 */
#include "platform/core/files.h"

#include <gmock/gmock.h>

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

    // A folder named save.part blocks the write, which shows that new content goes to that
    // neighbour first and that the old file stays untouched until then.
    std::filesystem::create_directory(folder / "a/save.part");
    EXPECT_THROW(WriteFile(folder / "a/save", "new"), Error);
    EXPECT_EQ(ReadTextFile(folder / "a/save"), "old");
    EXPECT_FALSE(TryReadFile(folder / "a"));
}

/// The folders below `root` whose mode is not the owner's alone, and the links there.
std::vector<std::string> OpenFoldersAndLinks(const Path& root) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // symlink_status looks at the link itself and not at its target, and the iterator does not
        // enter linked folders, so nothing outside root is judged.
        const std::filesystem::file_status status = entry.symlink_status();
        if (std::filesystem::is_symlink(status) ||
            (std::filesystem::is_directory(status) && status.permissions() != std::filesystem::perms(0700))) {
            found.push_back(std::filesystem::relative(entry.path(), root).string());
        }
    }
    return found;
}

// Sets up a folder that is not the app's own, with one file and mode 0755, for the tests to link
// to. Anything that slipped through a link would show there as a second entry, a changed file or a
// changed mode.
class OwnFolders : public RuntimeTest {
protected:
    OwnFolders() {
        WriteFile(outside / "keep", "kept", {.sync = false});
        std::filesystem::permissions(outside, std::filesystem::perms(0755));
    }

    const Path data = options.dataFolder;
    const Path outside = folder / "outside";
};

TEST_F(OwnFolders, NoLinkBelowTheAppsFoldersLeadsAReadOrAWriteOutside) {
    std::filesystem::create_directories(data / "app");
    std::filesystem::create_directory_symlink(outside, data / "app/assets");
    std::filesystem::create_symlink(outside / "keep", data / "app/record");
    WriteFile(data / "app/blocked", "a file where a folder belongs", {.sync = false});

    EXPECT_FALSE(TryReadFile(data / "app/assets/keep"));
    EXPECT_FALSE(TryReadFile(data / "app/record"));
    WriteFile(data / "app/assets/a/picture", "fetched", {.sync = false});
    WriteFile(data / "app/record", "saved", {.sync = false});
    WriteFile(data / "app/blocked/file", "written", {.sync = false});

    EXPECT_EQ(ReadTextFile(data / "app/assets/a/picture"), "fetched");
    EXPECT_EQ(ReadTextFile(data / "app/record"), "saved");
    EXPECT_EQ(ReadTextFile(data / "app/blocked/file"), "written");
    // keep is still the one entry outside, so picture went into a real folder that took the place
    // of the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
    EXPECT_EQ(ReadTextFile(outside / "keep"), "kept");
    EXPECT_THAT(OpenFoldersAndLinks(data), testing::IsEmpty());
}

TEST_F(OwnFolders, TheFoldersThemselvesMayBeLinksAndFoldersElsewhereAreMadeAsAsked) {
    // The user's choice: a cache kept on another disk.
    std::filesystem::create_directory_symlink(outside, options.cacheFolder);
    WriteFile(options.cacheFolder / "app/ms/constants", "{}", {.sync = false});
    EXPECT_EQ(ReadTextFile(outside / "app/ms/constants"), "{}");

    std::filesystem::create_directory_symlink(outside, folder / "elsewhere");
    // MakeFolders follows this link. The folders it makes get 0700, while the one that was already
    // there keeps 0755.
    MakeFolders(folder / "elsewhere/made/deeper");
    EXPECT_TRUE(std::filesystem::is_directory(outside / "made/deeper"));
    EXPECT_EQ(std::filesystem::status(outside / "made").permissions(), std::filesystem::perms(0700));
    EXPECT_EQ(std::filesystem::status(outside).permissions(), std::filesystem::perms(0755)) << "not the app's own";
}

TEST_F(OwnFolders, PreparingAFolderClosesWhatAnOlderBuildLeftOpenAndRemovesLinks) {
    WriteFile(data / "app/data/ep/1/1/1", "save", {.sync = false});
    WriteFile(data / "server/server.sqlite", "", {.sync = false});
    std::filesystem::create_directory_symlink(outside, data / "app/data/ep/2");
    for (const Path& open : {data, data / "app", data / "app/data", data / "server"}) {
        std::filesystem::permissions(open, std::filesystem::perms(0755));
    }
    // Mode 0500 denies the owner writing, and deleting the link ep/2 needs write access to ep, so
    // the mode has to be mended before the link can go.
    std::filesystem::permissions(data / "app/data/ep", std::filesystem::perms(0500));

    PrepareOwnFolder(data);
    EXPECT_EQ(std::filesystem::status(data).permissions(), std::filesystem::perms(0700));
    EXPECT_THAT(OpenFoldersAndLinks(data), testing::IsEmpty());
    EXPECT_EQ(ReadTextFile(data / "app/data/ep/1/1/1"), "save");
    EXPECT_EQ(ReadTextFile(outside / "keep"), "kept");
}

TEST(Files, TellsWhatLiesInsideAFolder) {
    // Paths are normalised before they are compared, so a/../b stays inside and ../etc does not.
    // The folder is not inside itself, and /cache2 merely shares its first letters.
    EXPECT_TRUE(IsInside("/cache/a/../b", "/cache/"));
    for (const char* outside : {"/cache", "/cache/", "/cache/../etc", "/cache2/a", "cache/a"}) {
        EXPECT_FALSE(IsInside(outside, "/cache")) << outside;
    }
}

TEST(ByteReader, NeverReadsOrCountsPastTheEnd) {
    const Bytes data{1, 2, 0, 0, 9};
    ByteReader reader(data);
    EXPECT_EQ(reader.Read<std::int32_t>(), 0x201);
    // One byte is left, too few for an int16. The failed read takes nothing, so the 9 can still be
    // read at the end. CheckCount(1, 2) fails likewise: one item of two bytes does not fit.
    EXPECT_THROW(reader.Read<std::int16_t>(), Error);
    EXPECT_THROW(reader.CheckCount(-1), Error);
    EXPECT_THROW(reader.CheckCount(1, 2), Error);
    EXPECT_EQ(reader.Read<std::uint8_t>(), 9);
}

}  // namespace
}  // namespace quillora::test
