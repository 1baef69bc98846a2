#include <gmock/gmock.h>

#include "devtools/devtools_journey.h"
#include "devtools/editor/editor_interact_manager.h"
#include "episode/game_manager.h"
#include "platform/codec/json.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using devtools::EditorInteractManager;
using episode::GameManager;

using EditorJourney = DevtoolsJourney;

TEST_F(EditorJourney, APackPlaysItsChapterFromTheCommandWithoutADownload) {
    SignIn();
    const size_t downloads = Downloads();
    StartPack(4);
    EXPECT_TRUE(GameManager::Instance()->IsInGame());
    EXPECT_EQ(GameManager::Instance()->CurrentDramaId(), 0) << "an editor play belongs to no drama of the server";
    EXPECT_EQ(Downloads(), downloads);

    const Bitmap screen = app.Screenshot("editor_pack_start");
    // The day's water fills the stage, and the sign's picture, read from its Truv pack, stands on it.
    EXPECT_THAT(screen.At(20, screen.Height() / 2), IsColor("#1A994D", 12));
    EXPECT_TRUE(RedCentre(screen)) << "no sign on the stage";
}

TEST_F(EditorJourney, ASavedSceneStateBringsThePictureBackAndPauseFreezesTheStage) {
    SignIn();
    StartPack(4);
    const std::optional<std::string> saved = Send(Json::Map({{"cmd_", "GetSceneState"}, {"requestID", "s"}}));
    ASSERT_TRUE(saved);
    const Json state = Json::Parse(*saved).At("result");
    const Pixel day = app.Screenshot("editor_state_saved").At(20, 640);

    // The play goes on into the night.
    app.Click("TapArea");
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Context") == "The lamp was lit."; }));
    app.RunSeconds(0.5);
    EXPECT_THAT(app.Screenshot("editor_state_night").At(20, 640), testing::Not(IsColor(day, 12)));

    EXPECT_EQ(Send(Json::Map({{"cmd_", "ApplySceneState"}, {"state", state}, {"force", true}})), std::nullopt);
    app.RunSeconds(0.5);
    const Bitmap back = app.Screenshot("editor_state_restored");
    EXPECT_THAT(back.At(20, 640), IsColor(day, 12));
    EXPECT_TRUE(RedCentre(back)) << "the sign did not come back";
    EXPECT_EQ(app.TextOf("Context"), "A sign stood on the quay.");

    // Paused, the sign stands still while frames go on; resumed, it sways again.
    Send(Json::Map({{"cmd_", "Pause"}}));
    app.RunFrames(2);
    const std::optional<Vec2> held = RedCentre(CaptureScreen());
    app.RunSeconds(0.75);
    const std::optional<Vec2> still = RedCentre(CaptureScreen());
    ASSERT_TRUE(held && still);
    EXPECT_NEAR(held->x, still->x, 0.5f);
    Send(Json::Map({{"cmd_", "Pause"}, {"paused", false}}));
    app.RunSeconds(0.75);
    const std::optional<Vec2> moved = RedCentre(CaptureScreen());
    ASSERT_TRUE(moved);
    EXPECT_GT(std::abs(moved->x - still->x), 5.0f);
}

TEST_F(EditorJourney, ABareScriptPlaysOnTheCanvasItNames) {
    SignIn();
    MakePack();
    // The pack's provider, once installed, serves the script's canvas; the script comes whole.
    Send(Json::Map({{"cmd_", "Start"}, {"pack", (app.Folder() / "quay.zip").string()}}));
    const std::string script = "background(night)\n()Only the lamp.\n";
    Send(Json::Map({{"cmd_", "Start"},
                    {"scriptBase64", EditorInteractManager::ToBase64(script)},
                    {"canvasURL", "scenes/quay.xml"},
                    {"command", 1}}));
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Context") == "Only the lamp."; }));
    app.RunSeconds(0.5);
    EXPECT_THAT(app.Screenshot("editor_script_start").At(20, 640), IsColor("#0D1A73", 12));
    EXPECT_EQ(GameManager::Instance()->LoadedDramaData->PackageName, "Editor");

    // A canvas that does not read starts nothing.
    Send(Json::Map({{"cmd_", "Start"},
                    {"scriptBase64", EditorInteractManager::ToBase64("()Never.\n")},
                    {"canvasURL", "scenes/missing.xml"}}));
    app.RunSeconds(0.5);
    EXPECT_NE(app.TextOf("Context"), "Never.");
}

}  // namespace
}  // namespace quillora::test
