#include <gmock/gmock.h>

#include "driver/story_steps.h"
#include "lobby/sign_in_test.h"
#include "platform/core/clock.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

constexpr std::int32_t PROLOGUE = 101;

using BackgroundJourney = SignInTest;

TEST_F(BackgroundJourney, MinimisingAStoryUploadsItsLineAndComingBackAnHourLaterSignsInWhereItWas) {
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    const Handle<episode::GameManager> game = PlayEpisode(app, PROLOGUE);
    app.RunSeconds(1.5);
    game->Next();
    ASSERT_TRUE(app.RunUntil([&] { return game->LoadedSaveData && game->LoadedSaveData->CommandId > 1; }));
    const int commandId = game->LoadedSaveData->CommandId;
    app.Server().ClearRequests();

    // The window goes to the task bar, as a phone app goes to the background.
    Runtime::Current().SetPaused(true);
    ASSERT_TRUE(app.RunUntil([&] { return Sent("050004") == 1; }));
    EXPECT_THAT(app.Server().Requests("050004").front().batchJson,
                testing::HasSubstr(fmt::format(R"("command_id":"{}")", commandId)));
    EXPECT_EQ(Sent("010001"), 0u);

    // Back after more than an hour: the app signs in again and stays in the story.
    Clock::AdvanceUtc(3601.0);
    const std::string scene = Shared<World>().ActiveScene().Name();
    Runtime::Current().SetPaused(false);
    ASSERT_TRUE(app.RunUntil([&] { return Sent("010001") == 1; }));
    app.RunSeconds(1.0);
    EXPECT_EQ(Shared<World>().ActiveScene().Name(), scene);
    EXPECT_TRUE(game->IsInGame());
    EXPECT_FALSE(LanguageDialogShown());
}

}  // namespace
}  // namespace quillora::test
