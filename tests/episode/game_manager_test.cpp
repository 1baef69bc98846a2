/*
 * Exercises the game manager inside a running scene, from auto mode and name placeholders to
 * saves, orientation and the end of a play. The fixture loads the base scene and the story scene
 * before each test. LoadPlay then puts a manifest and save records straight into the manager, and
 * StartChapter runs the script on a command thread; that order counts, because the chapter is
 * started on the records LoadPlay has set. Time passes only as the tests run frames, so whatever
 * is spread over frames has to be driven by hand.
 */
#include "episode/game_manager.h"

#include <gmock/gmock.h>

#include "data/user/user_data_manager.h"
#include "episode/play/play_bridge.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/resources.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"
#include "support/runtime_test.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::episode::test {
namespace {

using quillora::test::RunFrames;
using quillora::test::RunSeconds;
using quillora::test::RunUntil;
using testing::ElementsAre;
using Status = engine::CommandThread::Status;

// Four commands, numbered from 1. The second plays music and shows no text, the third has no
// speaker and the fourth has a placeholder as its speaker, so the story log has a different case
// to handle for each.
constexpr std::string_view SCRIPT = R"((Mio)Hello, [name].
bgm(theme)
()The lamp was still warm.
([namae])Me again.)";

class GameManagerTest : public quillora::test::RuntimeTest {
protected:
    /// The app's managers and the story scene with its interface, as a play has them.
    GameManagerTest() {
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames(1);
        ui::GlobalSceneManager::LoadGameScene();
        // Loading the scene does not promise an interface on return, so frames run until its
        // instance exists; the next line dereferences it.
        EXPECT_TRUE(RunUntil([] { return gameui::GameUIManager::Instance() != nullptr; }));
        gameui::GameUIManager::Instance()->LoadComponents();
        manager = GameManager::Instance();
        RunFrames(1);
    }

    /// A play of chapter 1 of a drama whose manifest has the given chapters in its first episode.
    void LoadPlay(int chapters = 2, std::string engineVersion = "1") {
        QuilloraManifest manifest;
        manifest.Engine.Version = std::move(engineVersion);
        manifest.Episodes.emplace_back().EpisodeId = 1;
        // Chapter ids run from 1 without gaps, so with two chapters a save in chapter 1 has a next
        // one and a save in chapter 2 has none.
        for (int id = 1; id <= chapters; ++id) {
            manifest.Episodes[0].Chapters.push_back({.ChapterId = id});
        }
        manager->SetManifest(std::move(manifest));
        // The path is built from drama 7, episode 2 and slot 1, the same numbers as the fields
        // below. Tests that look on disk ask for exactly these three.
        auto save = std::make_shared<UserSaveData>(SaveFiles::ToSaveDataPath(7, 2, 1).string());
        save->DramaId = 7;
        save->EpisodeId = 2;
        // The manifest's EpisodeId is matched by the save's StoryId, not by its EpisodeId, which
        // is why this is 1 while the save's episode is 2.
        save->StoryId = 1;
        save->ChapterId = 1;
        save->SaveSlot = 1;
        save->CommandId = 1;
        // HistoryTextIDs can be absent, and the story log test writes through it, so it has to be
        // switched on first.
        save->EnableHistoryLog();
        manager->LoadedSaveData = save;
        manager->LoadedDramaSaveData = std::make_shared<UserDramaSaveData>();
        // The nickname itself looks like a placeholder, so a log that replaced names a second time
        // would show up at once.
        manager->LoadedDramaSaveData->NickName = "Rin [name]";
    }

    // Starts chapter 1 on the script and answers its thread. Call LoadPlay first; the components
    // are loaded before the game starts.
    Handle<engine::CommandThread> StartChapter() {
        manager->LoadComponents();
        EXPECT_TRUE(manager->StartGameV1(std::string(SCRIPT), "script-hash"));
        return manager->ActiveThread();
    }

    Handle<GameManager> manager;
};

// The setting runs from 0 to 1 and moves both waits linearly: the minimum from 3 to 1 seconds, the
// wait per character from 0.05 to 0.01. At 0.25 that gives 3 - 0.25 * 2 = 2.5 and 0.05 - 0.25 *
// 0.04 = 0.04. Values outside the range are clamped, so 1.5 acts as 1 and -1 as 0.
TEST_F(GameManagerTest, AutoSpeedSetsBothWaits) {
    EXPECT_FLOAT_EQ(manager->GetAutoModeSpeed(), 0.5f);
    struct Case {
        float percent, waitMin, perChar, speed;
    };
    for (const Case& c : {Case{0.0f, 3.0f, 0.05f, 0.0f}, Case{1.0f, 1.0f, 0.01f, 1.0f}, Case{1.5f, 1.0f, 0.01f, 1.0f},
                          Case{-1.0f, 3.0f, 0.05f, 0.0f}, Case{0.25f, 2.5f, 0.04f, 0.25f}}) {
        manager->SetAutoSpeed(c.percent);
        EXPECT_FLOAT_EQ(manager->AutoModeWaitMin, c.waitMin) << c.percent;
        EXPECT_FLOAT_EQ(manager->AutoModeWaitPerChar, c.perChar) << c.percent;
        // The speed is compared with a tolerance, as rounding in the float arithmetic may leave it
        // slightly off.
        EXPECT_NEAR(manager->GetAutoModeSpeed(), c.speed, 1e-5) << c.percent;
    }
}

TEST_F(GameManagerTest, PlayerNamePlaceholders) {
    // A missing text stays missing instead of turning into an empty one.
    EXPECT_EQ(GameManager::ReplacePlayerName(std::nullopt, "Rin"), std::nullopt);
    EXPECT_EQ(GameManager::ReplacePlayerName("[name] and [namae]", "Rin"), "Rin and Rin");
    // The nickname goes in last, so one that holds a placeholder keeps it.
    EXPECT_EQ(GameManager::ReplacePlayerName("Hi [name]", "[name]x"), "Hi [name]x");
}

TEST_F(GameManagerTest, StoryLogListsTheShownLines) {
    // Without a loaded save the log is absent, which is not the same as an empty list.
    EXPECT_EQ(manager->GetHistoryLog(), std::nullopt);
    LoadPlay();
    EXPECT_EQ(manager->GetHistoryLog(), std::nullopt);  // no thread yet
    StartChapter();
    // Id 2 is the music command and 99 lies past the end of the script; both are skipped without a
    // gap, so five ids give three lines. A line without a speaker gets no colon in front.
    manager->LoadedSaveData->HistoryTextIDs->assign({1, 2, 3, 4, 99});
    EXPECT_THAT(*manager->GetHistoryLog(),
                ElementsAre("Mio: Hello, Rin [name].", "The lamp was still warm.", "Rin [name]: Me again."));
}

TEST_F(GameManagerTest, TheStoryTakesAPickFromTheLocalSettingsOnce) {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    ASSERT_TRUE(user);
    PlayBridge bridge;
    EXPECT_FALSE(bridge.TakeChoiceMade());
    // The choice menu raises the flag; the story's "choice" metric takes it down again.
    user->UserLocal().IsChoiced = true;
    // Taking the pick also clears it in the user's settings, so a second call answers false until
    // the menu raises the flag again.
    EXPECT_TRUE(bridge.TakeChoiceMade());
    EXPECT_FALSE(user->UserLocal().IsChoiced);
    EXPECT_FALSE(bridge.TakeChoiceMade());
}

TEST_F(GameManagerTest, TapStopsAutoModeAndThreadlessCallsDoNothing) {
    EXPECT_FALSE(manager->isOnAuto());
    // No play is loaded yet, so there is no thread to act on and these calls must simply return.
    manager->Auto();
    manager->Next();
    manager->Pause();
    LoadPlay();
    const Handle<engine::CommandThread> thread = StartChapter();
    manager->Auto();
    EXPECT_EQ(thread->GetAutoMode(), engine::CommandThread::AutoMode::AUTO_DEBUG);
    EXPECT_TRUE(manager->isOnAuto());
    // A tap counts as Next, and it switches auto mode off whichever way it was begun.
    manager->Next();
    EXPECT_FALSE(manager->isOnAuto());
    manager->SetAutoSpeed(1.0f);
    manager->AutoNormal();
    EXPECT_EQ(thread->GetAutoMode(), engine::CommandThread::AutoMode::AUTO_NORMAL);
    manager->AutoStop();
    EXPECT_FALSE(manager->isOnAuto());
}

TEST_F(GameManagerTest, AutosaveWritesOnlyForTheFirstEngineVersion) {
    LoadPlay(2, "2");
    // The engine version is 2 here, so the call leaves nothing on disk.
    manager->SaveGame(12);
    EXPECT_FALSE(SaveFiles::ExistsSaveData(7, 2, 1));

    LoadPlay(2, "1");
    manager->SaveGame(12);
    const std::shared_ptr<UserSaveData> saved = SaveFiles::LoadSaveData(7, 2, 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CommandId, 12);
    // The time itself differs from run to run, so only the length of its format, 19 characters, is
    // compared.
    EXPECT_EQ(saved->LastPlayedAt.size(), std::string_view("yyyy-MM-dd HH:mm:ss").size());
    EXPECT_FALSE(saved->IsDirty());
    EXPECT_FALSE(manager->LoadedSaveData->IsDirty());
}

TEST_F(GameManagerTest, UploadBeforeALanguageChangeMarksTheAutosavedPosition) {
    LoadPlay();
    bool failed = false;
    manager->RequestSaveData({}, [&failed] { failed = true; });
    EXPECT_FALSE(manager->LoadedSaveData->IsDirty());  // no file yet: nothing of the play to lose

    manager->SaveGame(5);
    // Now that a save file exists, the position is marked as changed before the upload is tried.
    // The upload fails, and the mark stays.
    manager->RequestSaveData({}, [&failed] { failed = true; });
    EXPECT_TRUE(manager->LoadedSaveData->IsDirty());
    EXPECT_TRUE(failed);  // this runtime has no request layer
}

TEST_F(GameManagerTest, EpisodeEndsWhenTheManifestHasNoNextChapter) {
    struct Case {
        int chapters, storyId, chapterId;
        bool end;
    };
    // The end is found by looking for the chapter after the current one. With three chapters,
    // chapter 2 still has 3 to follow; with two, chapter 2 is the last. Story 9 is not in the
    // manifest at all, which also counts as the end.
    for (const Case& c : {Case{2, 1, 1, false}, Case{2, 1, 2, true}, Case{3, 1, 2, false}, Case{3, 9, 1, true}}) {
        LoadPlay(c.chapters);
        manager->LoadedSaveData->StoryId = c.storyId;
        manager->LoadedSaveData->ChapterId = c.chapterId;
        EXPECT_EQ(manager->IsEndEpisode(), c.end) << c.chapters << " " << c.storyId << " " << c.chapterId;
    }
    // The last case leaves chapter 1 loaded, and reaching its end writes the save to disk without
    // a call to SaveGame.
    manager->ReachChapterEnd();
    EXPECT_EQ(SaveFiles::LoadSaveData(7, 2, 1)->Point, 1);
}

TEST_F(GameManagerTest, FlatDevicesFollowTheScreensShape) {
    using O = Orientation;
    // Lying flat or unknown, the device gives no direction, so width and height decide: 720 by
    // 1280 is portrait, and a square counts as landscape. A real direction such as LandscapeRight
    // is kept even on a tall screen.
    EXPECT_EQ(GameManager::ResolveOrientation(O::FaceUp, 720, 1280), O::Portrait);
    EXPECT_EQ(GameManager::ResolveOrientation(O::FaceDown, 1280, 720), O::LandscapeLeft);
    EXPECT_EQ(GameManager::ResolveOrientation(O::Unknown, 720, 720), O::LandscapeLeft);
    EXPECT_EQ(GameManager::ResolveOrientation(O::LandscapeRight, 720, 1280), O::LandscapeRight);
    GameManager::FixLandScape();
    EXPECT_FALSE(manager->IsPortrait());
    GameManager::FixPortrait();
    EXPECT_TRUE(manager->IsPortrait());
}

TEST_F(GameManagerTest, ThreadReadyAfterTheFadeWaitStillRuns) {
    LoadPlay();
    const Handle<engine::CommandThread> thread = StartChapter();
    // Hold the rebuild back past the fade out and the five seconds of the wait.
    for (int frame = 0; frame < 7 * 60; ++frame) {
        // Set anew before each frame, because the running rebuild could otherwise move the status
        // on.
        thread->SetStatus(Status::INITIALIZING);
        RunFrames(1);
    }
    EXPECT_EQ(thread->GetStatus(), Status::INITIALIZING);
    thread->SetStatus(Status::READY_TO_PLAY);
    RunSeconds(1.0);
    // Which status playback has reached after a second is left open; what matters is that the
    // thread has left both waiting states.
    EXPECT_NE(thread->GetStatus(), Status::READY_TO_PLAY);
    EXPECT_NE(thread->GetStatus(), Status::INITIALIZING);
}

TEST_F(GameManagerTest, EndGameWithoutRecordsOnlyTearsDown) {
    LoadPlay();
    StartChapter();
    // Something the chapter read and nothing holds any more goes with the play.
    const std::weak_ptr<const Template> leftOver = Resources::Load<Template>("Prefabs/Modals/ModalChapterList");
    // The weak pointer does not keep the template alive, so something else still does at this
    // point. Checking it here ties the expiry below to the teardown.
    ASSERT_FALSE(leftOver.expired());
    // The flag is set from the save, so this must come before the save is dropped.
    manager->SetInGameFlg(*manager->LoadedSaveData);
    manager->LoadedSaveData = nullptr;
    bool finished = false;
    manager->EndGame([&finished] { finished = true; });
    RunFrames(1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(manager->IsInGame());
    EXPECT_FALSE(manager->ActiveThread());
    EXPECT_FALSE(manager->Engine());
    EXPECT_TRUE(FindObject("Wrap")->Children().empty());
    EXPECT_TRUE(leftOver.expired());
}

}  // namespace
}  // namespace quillora::episode::test
