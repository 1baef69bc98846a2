#include <gmock/gmock.h>

#include "content/resources/asset_pack.h"
#include "devtools/editor/editor_interact_manager.h"
#include "engine/command_thread.h"
#include "episode/game_manager.h"
#include "lobby/sign_in_test.h"
#include "platform/codec/json.h"
#include "platform/codec/zip.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/render/texture/bitmap.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using devtools::EditorInteractManager;
using episode::GameManager;

constexpr const char* MANIFEST = R"(<manifest name="Quay" package="editor.quay" version="1" lang="en">
  <episodes>
    <episode id="1" name="One">
      <chapters>
        <chapter id="1" name="Quay" hash="s1" path="scripts/quay.txt" canvas="scenes/quay.xml">
          <assets><asset hash="s1" path="scripts/quay.txt"/><asset hash="p1" path="art/sign.png"/></assets>
        </chapter>
      </chapters>
    </episode>
  </episodes>
  <engine version="1"/>
  <resolution width="720" height="1280" available="true"/>
</manifest>)";

// Green water by day, blue by night; the sign is a red picture that sways from side to side.
constexpr const char* CANVAS = R"(<canvas w="720" h="1280">
  <layer name="back" camera="background" influence="1"/>
  <layer name="middle" camera="character" influence="1"/>
  <node name="day" layer="back"><image x="360" y="640" w="760" h="1320" r="0.1" g="0.6" b="0.3"/></node>
  <node name="night" layer="back"><image x="360" y="640" w="760" h="1320" r="0.05" g="0.1" b="0.45"/></node>
  <node name="sign" layer="middle">
    <animation path="motions/sway.xml"><image path="art/sign.png" w="160" h="160"/></animation>
  </node>
</canvas>)";

constexpr const char* SWAY = R"(<animation loop="true">
  <curve name="pos" type="vec2"><key t="0" x="-120" y="0"/><key t="2" x="120" y="0"/><key t="4" x="-120" y="0"/></curve>
</animation>)";

constexpr const char* SCRIPT =
    "background(day)\n"
    "()The tide was out.\n"
    "canvas_add(sign, sign, 360, 900)\n"
    "()A sign stood on the quay.\n"
    "background(night)\n"
    "()The lamp was lit.\n";

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// The middle of the red pixels on the screen, or nothing when there are none.
std::optional<Vec2> RedCentre(const Bitmap& screen) {
    Vec2 sum{0.0f};
    int count = 0;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const Pixel& pixel = screen.At(x, y);
            if (pixel.r > 200 && pixel.g < 60 && pixel.b < 60) {
                sum += Vec2(static_cast<float>(x), static_cast<float>(y));
                ++count;
            }
        }
    }
    return count > 0 ? std::optional(sum / static_cast<float>(count)) : std::nullopt;
}

/// The whole app, signed in, driven by the story editor's messages as a host would hand them over.
class EditorJourney : public SignInTest {
protected:
    void SignIn() {
        app.Start();
        ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(0, "English");
        ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        // Editor plays keep their name in the save of drama 0, where the player has given it before.
        const std::shared_ptr<episode::UserDramaSaveData> named =
            episode::SaveFiles::LoadDramaSaveDataCreateIfMissing(0);
        named->NickName = "Mio";
        ASSERT_TRUE(episode::SaveFiles::WriteData(*named));
    }

    /// The editor's pack: manifest, canvas, motion, script, and the sign's picture packed as a Truv.
    Path MakePack() const {
        ByteWriter packed;
        EXPECT_TRUE(content::AssetPack::Write(packed, "sign", Bitmap(8, 8, Pixel{230, 20, 20, 255}).EncodePng(), {}));
        const Path pack = app.Folder() / "quay.zip";
        WriteZip(pack, {{"manifest.xml", ToBytes(MANIFEST)},
                        {"scenes/quay.xml", ToBytes(CANVAS)},
                        {"motions/sway.xml", ToBytes(SWAY)},
                        {"scripts/quay.txt", ToBytes(SCRIPT)},
                        {"art/sign.png", packed.Release()}});
        return pack;
    }

    std::optional<std::string> Send(const Json& message) const {
        return EditorInteractManager::Instance()->InstantMessage(message.ToJson());
    }

    static Handle<engine::CommandThread> Thread() { return GameManager::Instance()->ActiveThread(); }

    /// The downloads that the app has asked of the server so far.
    size_t Downloads() {
        size_t count = 0;
        for (const auto& request : app.Server().Requests()) {
            count += request.resourceName.empty() ? 0 : 1;
        }
        return count;
    }

    /// Starts the pack's chapter at a command and waits until the story waits for a tap there.
    void StartPack(int command) {
        Send(Json::Map({{"cmd_", "Start"}, {"pack", MakePack().string()}, {"command", command}}));
        ASSERT_TRUE(app.RunUntil([&] {
            const Handle<engine::CommandThread> thread = Thread();
            return thread && thread->CommandId() == command && app.TextOf("Context") == "A sign stood on the quay.";
        })) << "the chapter never reached command "
            << command;
        app.RunSeconds(0.5);
    }
};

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
