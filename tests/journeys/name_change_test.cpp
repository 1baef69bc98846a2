/*
 * Renames the player while an episode runs and checks where the new name arrives. Both tests sign
 * in through the first-run language dialog and start episode 101 before calling SetCharacterName.
 * One then follows the name into the request, the drama's save and the user's local data; the
 * other watches the text on screen.
 */
#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "driver/story_steps.h"
#include "episode/game_manager.h"
#include "lobby/sign_in_test.h"

namespace quillora::test {
namespace {

using NameChangeJourney = SignInTest;

TEST_F(NameChangeJourney, InAStoryANewNameGoesIntoTheDramasSaveAndUpToTheServer) {
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const auto drama = data::MasterDataManager::Instance()->GetDramaMasterData(app.Server().Package());
    ASSERT_TRUE(game && drama);
    game->RequestGameStart(drama->DramaId, 101, episode::GameManager::DEFAULT_SAVE_SLOT);
    ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame() && game->ActiveThread(); }, 30.0));
    ASSERT_TRUE(game->LoadedDramaSaveData);
    // Drops what sign-in and the game start sent, so that the count of one and front() below can
    // only concern the rename.
    app.Server().ClearRequests();

    data::UserDataManager::Instance()->SetCharacterName("Ada");
    ASSERT_TRUE(app.RunUntil([&] { return Sent("050015") == 1; }));
    EXPECT_THAT(app.Server().Requests("050015").front().batchJson, testing::HasSubstr("Ada"));
    EXPECT_EQ(episode::SaveFiles::LoadDramaSaveData(drama->DramaId)->NickName, "Ada");
    EXPECT_EQ(data::UserDataManager::Instance()->UserLocal().DefaultName, "Ada");
}

TEST_F(NameChangeJourney, ALineOnScreenTakesTheNewNameAtOnce) {
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    const Handle<episode::GameManager> game = PlayEpisode(app, 101);
    // Rowan greets the inspector by the name that the player kept.
    const auto line = [&] { return app.TextOf("Context").value_or(""); };
    // Taps at most 8 times, 2 simulated seconds each, so 16 seconds in all, and stops as soon as
    // the greeting shows so as not to tap past it.
    for (int tap = 0; tap < 8 && line().find("Inspector Clara") == std::string::npos; ++tap) {
        app.RunSeconds(1.5);
        game->Next();
        app.RunSeconds(0.5);
    }
    ASSERT_TRUE(app.RunUntil([&] { return line().find("Inspector Clara") != std::string::npos; }));

    data::UserDataManager::Instance()->SetCharacterName("Ada");
    // No Next() comes after the rename, so the line already on show has to change by itself.
    ASSERT_TRUE(app.RunUntil([&] { return line().find("Inspector Ada") != std::string::npos; })) << line();
    app.Screenshot("name_change_line");
}

}  // namespace
}  // namespace quillora::test
