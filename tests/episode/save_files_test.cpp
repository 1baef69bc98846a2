/*
 * Checks the files behind a play: saves, chapter backups and the folders for a drama's assets and
 * manifests. Save builds a local record and ServerSave the server's counterpart with other values,
 * so that after a merge each field shows which side it came from. A merge starts from what is on
 * disk, takes in the server's reply and writes the result back, which the tests then load again.
 * The last test covers how names are turned into cache paths and which names are refused.
 */
#include "episode/saves/save_files.h"

#include <gmock/gmock.h>

#include "support/runtime_test.h"

namespace quillora::episode::test {
namespace {

constexpr std::int32_t DRAMA = 7;
constexpr std::int32_t EPISODE = 2;
constexpr std::int32_t SLOT = SaveFiles::DEFAULT_SAVE_SLOT;

class SaveFilesTest : public quillora::test::RuntimeTest {
protected:
    // The record's serial is left at its default, which reads back as 1, while ServerSave sends 2;
    // that difference tells the merge test whose record survived.
    static UserSaveData Save(std::int32_t chapter, std::int32_t command, float x) {
        UserSaveData save(SaveFiles::ToSaveDataPath(DRAMA, EPISODE, SLOT).string());
        save.DramaId = DRAMA;
        save.EpisodeId = EPISODE;
        save.SaveSlot = SLOT;
        save.ChapterId = chapter;
        save.CommandId = command;
        // Point counts the chapters already finished, so a save in chapter 3 has 2.
        save.Point = chapter - 1;
        save.Variables.Variables["x"] = x;
        save.EnableHistoryLog();
        save.HistoryTextIDs->assign({3, 4});
        return save;
    }

    // Without x the entry has no data key at all, as when the server sends a position but no
    // variables.
    static MsgPack ServerSave(std::int32_t chapter, std::int32_t command, std::optional<float> x = {}) {
        MsgPack map = MsgPack::Map({{"drama_id", DRAMA},
                                    {"episode_id", EPISODE},
                                    {"story_id", 2},
                                    {"chapter_id", chapter},
                                    {"command_id", command},
                                    {"save_slot", SLOT},
                                    {"serial", 2},
                                    {"last_played_at", "2025-05-05 05:05:05"}});
        if (x) {
            // The variables travel as JSON text inside the map, numbers under fvar and strings
            // under svar. The doubled braces are how fmt writes a single one.
            map.Set("data", fmt::format(R"({{"fvar":{{"x":{}}},"svar":{{}}}})", *x));
        }
        return map;
    }
};

TEST_F(SaveFilesTest, MergesTheServersSavesByTheirRules) {
    // The save on disk before the merge; truncated cuts off its end so that it can no longer be
    // read.
    struct Local {
        std::int32_t chapter;
        std::int32_t command;
        float x;
        bool truncated = false;
    };
    // The fields after server are what must be found once the reply has been merged.
    struct Case {
        const char* what;
        std::optional<Local> local;
        std::optional<float> backupX;  // a backup of the server's chapter
        MsgPack server;
        std::int32_t chapter, command, point;
        float x;
        bool backupWritten;
    };
    // The local variables win as long as there is a readable save: moving from chapter 2 to 3
    // keeps x at 5, not the server's 9. Command 0 from the server means a restart, which becomes
    // command 1 and takes x from the chapter's backup, 1, or keeps 5 if there is none. In the same
    // chapter a local command 40 stands against the server's 12. A new backup is written where a
    // chapter begins at command 1, not in the middle of one.
    const Case cases[] = {
        {"first start", {}, {}, ServerSave(1, 1, 9.0f), 1, 1, 0, 0.0f, true},
        {"next chapter", Local{2, 30, 5.0f}, {}, ServerSave(3, 1, 9.0f), 3, 1, 2, 5.0f, true},
        {"restart from the backup", Local{3, 40, 5.0f}, 1.0f, ServerSave(3, 0), 3, 1, 2, 1.0f, true},
        {"restart without a backup", Local{3, 40, 5.0f}, {}, ServerSave(3, 0), 3, 1, 2, 5.0f, false},
        {"same chapter further on", Local{3, 40, 5.0f}, {}, ServerSave(3, 12, 9.0f), 3, 40, 2, 5.0f, false},
        // With no local save, only the server knows what the player chose.
        {"save lost mid-story", {}, {}, ServerSave(2, 5, 9.0f), 2, 5, 1, 9.0f, false},
        {"save lost at a chapter start", {}, {}, ServerSave(2, 1, 9.0f), 2, 1, 1, 9.0f, true},
        {"damaged save", Local{3, 40, 5.0f, true}, {}, ServerSave(3, 7, 9.0f), 3, 7, 2, 9.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty disk, or a backup left by the one before would change its
        // outcome.
        SaveFiles::DeleteAllSaveData();
        if (c.local) {
            const UserSaveData local = Save(c.local->chapter, c.local->command, c.local->x);
            ASSERT_TRUE(SaveFiles::WriteData(local));
            if (c.local->truncated) {
                const Path file = local.Path();
                // Five missing bytes are enough to make the file unreadable, and the merge then
                // treats it as if there were no save.
                std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);
            }
        }
        const std::int32_t serverChapter = c.server.GetInt32("chapter_id");
        if (c.backupX) {
            // Filed under the server's chapter, since that is the one a restart goes back to.
            SaveFiles::WriteBackupData(Save(serverChapter, 1, *c.backupX));
        }
        std::shared_ptr<UserDramaSaveData> drama;
        // Episode saves are listed under this key; the drama's own saves come under another, used
        // in the next test.
        SaveFiles::ResponseSaveData(MsgPack::Map({{"050005", MsgPack::Array({c.server})}}), drama);

        const std::shared_ptr<UserSaveData> merged = SaveFiles::LoadSaveData(DRAMA, EPISODE, SLOT);
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->ChapterId, c.chapter);
        EXPECT_EQ(merged->CommandId, c.command);
        EXPECT_EQ(merged->Point, c.point);
        // The local record was kept only if its command is still there: 40 against 40 gives serial
        // 1, while the damaged save ends at 7 and carries the server's 2.
        EXPECT_EQ(merged->Serial, c.local && c.command == c.local->command ? 1 : 2);
        // A variable that was never set reads as 0, which is what the first start expects although
        // the server sent 9.
        EXPECT_EQ(merged->Variables.Get("x"), c.x);
        // A backup has to exist if the merge wrote one or the case put one there beforehand.
        EXPECT_EQ(SaveFiles::ExistsBackupData(DRAMA, EPISODE, serverChapter, SLOT), c.backupWritten || c.backupX);
        // Holds for the next chapter case, the one in which a readable save moves to another
        // chapter.
        if (c.chapter != (c.local ? c.local->chapter : 0) && c.local && !c.local->truncated) {
            // The ids of the old chapter's lines are gone from the save and its backup alike.
            EXPECT_FALSE(merged->HistoryTextIDs);
        }
        // The reply had no drama saves, so the pointer is left as it was.
        EXPECT_FALSE(drama);
    }
}

TEST_F(SaveFilesTest, NeverMergesIntoASaveOfAnotherEpisode) {
    UserSaveData stray = Save(3, 40, 5.0f);
    stray.EpisodeId = 99;  // lies in episode 2's folder
    ASSERT_TRUE(SaveFiles::WriteData(stray));
    std::shared_ptr<UserDramaSaveData> drama;
    // For a save of episode 2 this would be a step to chapter 4. The record found there names
    // episode 99, so it stays at chapter 3.
    SaveFiles::ResponseSaveData(MsgPack::Map({{"050005", MsgPack::Array({ServerSave(4, 1)})}}), drama);
    EXPECT_EQ(SaveFiles::LoadSaveData(DRAMA, EPISODE, SLOT)->ChapterId, 3);

    // A reply without episode saves merges none, and its drama saves replace the loaded one; the nickname wins.
    SaveFiles::ResponseSaveData(
        MsgPack::Map({{"050014", MsgPack::Array({MsgPack::Map({{"drama_id", DRAMA}, {"nickname", "Rin"}})})}}), drama);
    ASSERT_TRUE(drama);
    EXPECT_EQ(drama->NickName, "Rin");
    // The drama save is written to disk as well as handed back through the pointer.
    EXPECT_EQ(SaveFiles::LoadDramaSaveData(DRAMA)->NickName, "Rin");
}

TEST_F(SaveFilesTest, BackupsAndDeletion) {
    UserSaveData one = Save(2, 1, 1.0f);
    SaveFiles::WriteBackupData(one);
    // The same record is stored a second time under another slot, so the deletion below has two
    // backups to deal with.
    one.SaveSlot = 2;
    SaveFiles::WriteBackupData(one);
    // Writing backups leaves the record's own path pointing at the save, so a later write does not
    // land among the backups.
    EXPECT_EQ(one.Path(), SaveFiles::ToSaveDataPath(DRAMA, EPISODE, SLOT).string());

    // A backup whose ids differ from its place is not copied.
    EXPECT_FALSE(SaveFiles::CopyBackupToSaveIfExists(DRAMA, EPISODE, 2, 2 + 1));
    EXPECT_TRUE(SaveFiles::CopyBackupToSaveIfExists(DRAMA, EPISODE, 2, SLOT));
    EXPECT_EQ(SaveFiles::LoadSaveData(DRAMA, EPISODE, SLOT)->ChapterId, 2);

    // One slot is named, yet the backups of both slots go, along with their folder. The save
    // itself stays.
    SaveFiles::DeleteBackupData(DRAMA, EPISODE, SLOT);
    EXPECT_FALSE(SaveFiles::ExistsBackupData(DRAMA, EPISODE, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(SaveFiles::ToBackupDirectory(DRAMA, EPISODE)));
    EXPECT_TRUE(SaveFiles::ExistsSaveData(DRAMA, EPISODE, SLOT));

    SaveFiles::DeleteAllSaveData();
    EXPECT_FALSE(std::filesystem::exists(SaveFiles::SaveDataPath()));
    // The created record has chapter 0, below the first real chapter, so it can be told from a
    // play that has begun.
    EXPECT_EQ(SaveFiles::LoadSaveDataCreateIfMissing(DRAMA, EPISODE, SLOT)->ChapterId, 0);
    EXPECT_EQ(SaveFiles::LoadDramaSaveDataCreateIfMissing(DRAMA)->DramaId, DRAMA);
}

TEST_F(SaveFilesTest, AFolderInThePlaceOfASaveIsRemovedSoThatTheNextWriteLands) {
    // Writing a file beneath the save's path turns that path into a folder.
    WriteFile(SaveFiles::ToSaveDataPath(DRAMA, EPISODE, SLOT) / "inside", "x");
    EXPECT_FALSE(SaveFiles::LoadSaveData(DRAMA, EPISODE, SLOT));
    // A folder with something in it cannot simply be replaced by a file, so this write succeeds
    // only once the folder is out of the way.
    EXPECT_TRUE(SaveFiles::WriteData(Save(2, 7, 1.5f)));
    const std::shared_ptr<UserSaveData> read = SaveFiles::LoadSaveData(DRAMA, EPISODE, SLOT);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->CommandId, 7);
    EXPECT_TRUE(log.Contains("what lies here instead is removed"));
}

TEST_F(SaveFilesTest, CachePathsStayInsideTheirPackage) {
    const Path assets = options.cacheFolder / "app" / "assets";
    EXPECT_EQ(SaveFiles::ToDramaAssetPath("ab12", "com.lamp"), assets / "com.lamp" / "ab12");
    EXPECT_EQ(SaveFiles::ToDramaAssetPath("ab12$.mp4", "com.lamp"), assets / "com.lamp" / "ab12$.mp4");
    EXPECT_EQ(SaveFiles::GetDramaManifestPath("com.lamp", "m1"),
              options.cacheFolder / "app" / "manifests" / "com.lamp" / "m1");
    // The length is passed for the name with a zero byte, because a plain literal would end there
    // and test just the letter a.
    for (const std::string& package : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", std::string("a\0b", 3)}) {
        EXPECT_FALSE(SaveFiles::ToDramaAssetPath("x", package)) << package;
        // For a refused name the answer is false, not an error.
        EXPECT_FALSE(SaveFiles::ExistAssets(package));
    }
    for (const std::string& hash :
         std::vector<std::string>{"", ".", "..", "../other/x", "/etc/passwd", "a/../../x", "a/b", "a\\b",
                                  std::string("a\0b", 3), std::string(256, 'a'), std::string(5000, 'a')}) {
        EXPECT_FALSE(SaveFiles::ToDramaAssetPath(hash, "com.lamp")) << hash;
        EXPECT_FALSE(SaveFiles::GetDramaManifestPath("com.lamp", hash)) << hash;
    }
    // 255 characters is the longest name accepted, one less than the refused 256 above.
    EXPECT_TRUE(SaveFiles::ToDramaAssetPath(std::string(255, 'a'), "com.lamp"));
    // Three dots are an ordinary file name; one or two dots are the names with a special meaning.
    EXPECT_TRUE(SaveFiles::ToDramaAssetPath("...", "com.lamp"));

    // Deleting the assets of a hostile package name leaves every other folder alone.
    WriteFile(assets / "keep" / "file", "x");
    WriteFile(assets / "com.lamp" / "file", "x");
    // Joined to the assets folder, two dots would mean its parent and an empty name the folder
    // itself, so either could take every drama's files along.
    SaveFiles::DeleteAssets("..");
    SaveFiles::DeleteAssets("");
    EXPECT_TRUE(std::filesystem::exists(assets / "keep" / "file"));
    EXPECT_TRUE(SaveFiles::ExistAssets("com.lamp"));
    SaveFiles::DeleteAssets("com.lamp");
    EXPECT_FALSE(SaveFiles::ExistAssets("com.lamp"));
    EXPECT_TRUE(std::filesystem::exists(assets / "keep" / "file"));
}

}  // namespace
}  // namespace quillora::episode::test
