/*
 * Plays chapters in a running app by sending the editor's JSON commands, then judges the result by
 * what the player would see. Each test signs in first, starts a play from a pack, a bare script, a
 * local server or a loaded manifest, and runs frames until an expected text or log line turns up.
 * Screenshots then show whether the right background and the red sign are on the stage. Starts
 * that cannot work are covered too: some leave the stage alone, some log an error and some throw
 * to the sender.
 */
#include <gmock/gmock.h>

#include "devtools/devtools_journey.h"
#include "devtools/editor/editor_interact_manager.h"
#include "episode/game_manager.h"
#include "platform/codec/json.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "support/http_server.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using devtools::EditorInteractManager;
using episode::GameManager;

using EditorJourney = DevtoolsJourney;

TEST_F(EditorJourney, APackPlaysItsChapterFromTheCommandWithoutADownload) {
    SignIn();
    // The count is taken after the sign-in, so whatever that fetches is left out and only the
    // start of the pack can change it.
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
    // The state is kept as a parsed JSON value, and the same value goes back unchanged in
    // ApplySceneState below.
    const Json state = Json::Parse(*saved).At("result");
    // The day's colour is measured instead of written down, so both later checks compare the stage
    // with what it showed when the state was saved.
    const Pixel day = app.Screenshot("editor_state_saved").At(20, 640);

    // The play goes on into the night.
    app.Click("TapArea");
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Context") == "The lamp was lit."; }));
    // The text alone does not prove the picture, so the stage gets another half second before its
    // colour is read.
    app.RunSeconds(0.5);
    EXPECT_THAT(app.Screenshot("editor_state_night").At(20, 640), testing::Not(IsColor(day, 12)));

    // This command gives no reply even when it works, so only the stage and the text can show that
    // the state came back.
    EXPECT_EQ(Send(Json::Map({{"cmd_", "ApplySceneState"}, {"state", state}, {"force", true}})), std::nullopt);
    app.RunSeconds(0.5);
    const Bitmap back = app.Screenshot("editor_state_restored");
    EXPECT_THAT(back.At(20, 640), IsColor(day, 12));
    EXPECT_TRUE(RedCentre(back)) << "the sign did not come back";
    EXPECT_EQ(app.TextOf("Context"), "A sign stood on the quay.");

    // Paused, the sign stands still while frames go on; resumed, it sways again.
    Send(Json::Map({{"cmd_", "Pause"}}));
    // The pause gets two frames to take hold before the first position is measured; otherwise a
    // last step of the sway could fall between the two measurements.
    app.RunFrames(2);
    const std::optional<Vec2> held = RedCentre(CaptureScreen());
    app.RunSeconds(0.75);
    const std::optional<Vec2> still = RedCentre(CaptureScreen());
    // Both captures must have found the sign, as the next line reads through the two optionals.
    ASSERT_TRUE(held && still);
    EXPECT_NEAR(held->x, still->x, 0.5f);
    Send(Json::Map({{"cmd_", "Pause"}, {"paused", false}}));
    app.RunSeconds(0.75);
    const std::optional<Vec2> moved = RedCentre(CaptureScreen());
    ASSERT_TRUE(moved);
    // The sign must move by more than ten times the half pixel allowed while paused, so a small
    // wobble in the measurement cannot pass for a sway.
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
    // This line comes from the script sent above, so its appearance shows that this script is
    // playing and not the chapter of the pack.
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Context") == "Only the lamp."; }));
    app.RunSeconds(0.5);
    EXPECT_THAT(app.Screenshot("editor_script_start").At(20, 640), IsColor("#0D1A73", 12));
    EXPECT_EQ(GameManager::Instance()->LoadedDramaData->PackageName, "Editor");

    // A canvas that does not read starts nothing.
    Send(Json::Map({{"cmd_", "Start"},
                    {"scriptBase64", EditorInteractManager::ToBase64("()Never.\n")},
                    {"canvasURL", "scenes/missing.xml"}}));
    // The check is for something that must not happen, so it needs time to pass: straight after
    // the command the text would be absent in any case.
    app.RunSeconds(0.5);
    EXPECT_NE(app.TextOf("Context"), "Never.");
}

TEST_F(EditorJourney, ALocalServerStartStoresTheChapterWhereThePlayReadsIt) {
    SignIn();
    // Each asset path here has its file in the map below. The chapter names its script and canvas
    // by the same paths as the asset list.
    const std::string manifest = R"(<manifest name="Quay" package="editor.local" version="1" lang="en">
  <episodes><episode id="1"><chapters>
    <chapter id="1" name="Quay" path="scripts/quay.txt" canvas="scenes/quay.xml">
      <assets>
        <asset hash="s1" path="scripts/quay.txt"/><asset hash="c1" path="scenes/quay.xml"/>
        <asset hash="m1" path="motions/sway.xml"/><asset hash="p1" path="art/sign.png"/>
      </assets>
    </chapter>
  </chapters></episode></episodes>
  <engine version="1"/>
</manifest>)";
    const Bytes picture = Bitmap(8, 8, Pixel{230, 20, 20, 255}).EncodePng();
    // The keys start with a slash because request paths do: the manifest's art/sign.png is asked
    // for as /art/sign.png.
    const std::map<std::string, std::string> files = {{"/scripts/quay.txt", SCRIPT},
                                                      {"/scenes/quay.xml", CANVAS},
                                                      {"/motions/sway.xml", SWAY},
                                                      {"/art/sign.png", std::string(picture.begin(), picture.end())}};
    // The handler reads the map by reference, so the map is declared first and outlives the
    // server. A path outside the map gets a 404.
    HttpServer content([&](const HttpServer::Request& request) {
        const auto file = files.find(request.path);
        return file == files.end() ? HttpServer::Reply{.status = 404} : HttpServer::Reply{.body = file->second};
    });
    // Trailing slashes are cut off, and the bare address then serves both for the download and for
    // the comparison with the title below.
    std::string address = content.Url("");
    while (address.ends_with('/')) {
        address.pop_back();
    }
    const Handle<GameManager> game = GameManager::Instance();
    // Empty until the routine has finished, so a download still under way can be told from one
    // that returned false.
    std::optional<bool> started;
    game->StartTask([&]() -> Routine {
        started = co_await game->DownloadFromLocalServer(address, 1, 1, 4, manifest, GameManager::DEFAULT_SAVE_SLOT);
    });
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Context") == "A sign stood on the quay."; }));
    EXPECT_EQ(started, true);
    // Four files allow exactly four requests; a second fetch of the same file or a request for the
    // manifest would raise the count.
    EXPECT_EQ(content.Requests().size(), files.size());
    EXPECT_EQ(game->LoadedDramaData->title, address) << "the chapter list finds the server here";
    app.RunSeconds(0.5);
    EXPECT_TRUE(RedCentre(app.Screenshot("editor_local_server_start"))) << "the stored picture is not on the stage";

    // A manifest that does not read fails the start to its caller.
    std::string failure;
    game->StartTask([&]() -> Routine {
        try {
            // The element is never closed, so the manifest cannot be parsed, and the error comes
            // out of the co_await inside the caller's routine.
            co_await game->DownloadFromLocalServer(address, 1, 1, 1, "<manifest>", 1);
        } catch (const Error& error) {
            failure = error.what();
        }
    });
    app.RunFrames(2);
    EXPECT_THAT(failure, testing::HasSubstr("local server manifest"));
}

TEST_F(EditorJourney, AManifestWithoutTheChapterStopsThePlayAndOneThatDoesNotReadFailsToTheEditor) {
    SignIn();
    const std::string manifest = R"(<manifest package="editor.none"><episodes><episode id="1"/></episodes></manifest>)";
    Send(Json::Map({{"cmd_", "LoadManifestBase64"}, {"manifest", EditorInteractManager::ToBase64(manifest)}}));
    // The command names no episode, and the expected error speaks of episode 1, which is where the
    // chapter is looked for by default.
    Send(Json::Map({{"cmd_", "Start"}, {"chapter", 3}}));
    ASSERT_TRUE(app.RunUntil([&] { return log.Contains("has no chapter 3 in episode 1"); }));
    // The whole error text is compared, so a further error logged by the failed start would break
    // the test.
    EXPECT_EQ(log.TakeErrors(), "the editor's manifest has no chapter 3 in episode 1\n");
    EXPECT_FALSE(Thread());

    // Loading only stores the text: this call passes although the manifest is cut short, and the
    // error comes with the Start that reads it.
    Send(Json::Map({{"cmd_", "LoadManifestBase64"}, {"manifest", EditorInteractManager::ToBase64("<manifest")}}));
    EXPECT_THROW(Send(Json::Map({{"cmd_", "Start"}})), Error);
}

}  // namespace
}  // namespace quillora::test
