/*
 * Plays the prologue past its first line, leaves it for the minigame and checks both outcomes of
 * the back button: the episode starts again on the saved line, or a refused start leaves the
 * player in the minigame. SetUp does the leaving and keeps the line reached; the tests hold it
 * against the save on the server and the requests recorded there.
 */
#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "driver/story_steps.h"
#include "episode/game_manager.h"
#include "minigame/minigame_test.h"
#include "platform/widgets/image.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

constexpr std::int32_t PROLOGUE = 101;

/// Some lines into the prologue, then out into the minigame as the story's menu leads there.
class MinigameReturn : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // story would be started on an app that may not be signed in.
        if (HasFatalFailure()) {
            return;
        }
        game = PlayEpisode(app, PROLOGUE);
        ASSERT_FALSE(minigame::MinigamesUIManager::Instance()) << "the story took the minigame's place";
        app.RunSeconds(1.5);
        game->Next();
        // Past command 1 a resumed episode can be told from one that starts over.
        ASSERT_TRUE(app.RunUntil([&] { return game->LoadedSaveData && game->LoadedSaveData->CommandId > 1; }));
        commandId = game->LoadedSaveData->CommandId;
        // Cleared before the story ends, so that the upload counted later can only come from
        // leaving it.
        server->ClearRequests();
        game->EndGame([] { ui::GlobalSceneManager::LoadMinigamesScene(); });
        ASSERT_TRUE(app.RunUntil([&] { return !game->IsInGame() && minigame::MinigamesUIManager::Instance(); }));
        ASSERT_TRUE(app.RunUntil([this] { return BackShown(); }));
    }

    Handle<episode::GameManager> game;
    int commandId = 0;
};

TEST_F(MinigameReturn, TheBackButtonStartsTheEpisodeAgainOnTheSameLine) {
    EXPECT_EQ(server->Requests("050004").size(), 1u) << "leaving the story uploaded its save";
    ASSERT_TRUE(server->PlayerSave(PROLOGUE));
    // The save may lie beyond commandId, since the story can move on after that was read; the
    // resumed episode is therefore measured against the uploaded line.
    const int uploaded = server->PlayerSave(PROLOGUE)->command;
    EXPECT_GE(uploaded, commandId) << "the line reached, not the chapter's start";
    server->ClearRequests();
    app.Click(minigame::MinigamesUIManager::BTN_BACK);
    ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame() && game->ActiveThread(); }, 30.0));
    EXPECT_FALSE(minigame::MinigamesUIManager::Instance());
    ASSERT_EQ(server->Requests("050008").size(), 1u);
    EXPECT_THAT(server->Requests("050008").front().batchJson, testing::HasSubstr("101"));
    EXPECT_EQ(game->LoadedSaveData->EpisodeId, PROLOGUE);
    // It goes on from where it was left, not from the chapter's start.
    EXPECT_TRUE(app.RunUntil([&] { return game->LoadedSaveData->CommandId >= uploaded; }));
}

TEST_F(MinigameReturn, ARefusedStartGivesTheMinigameBackOnceItsMessageIsAnswered) {
    // Makes the server answer the episode's start request with a 500.
    server->Inject({.target = "050008", .httpStatus = 500});
    app.Click(minigame::MinigamesUIManager::BTN_BACK);
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("ok"); }, 30.0));
    app.RunSeconds(1.0);
    EXPECT_FALSE(BackShown()) << "the screen stays covered until the message is answered";
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([this] { return BackShown(); }, 10.0));
    EXPECT_FALSE(Host().IsLeaving());
    EXPECT_FLOAT_EQ(Host().fadeImg->color.a, 0.0f);
    EXPECT_FALSE(game->IsInGame());
    log.TakeErrors();
}

}  // namespace
}  // namespace quillora::test
