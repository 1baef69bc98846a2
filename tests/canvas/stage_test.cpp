/*
 * Draws small scenes through the stage's cameras and compares pixels of the screen, with hit tests
 * on the same scenes. A test loads a scene, adds its nodes as objects, calls ApplyLoad and lets
 * frames run before it captures. Two coordinate systems are in use: At and ScreenOf take positions
 * on the 720 by 1280 canvas, while Bitmap::At and HitTest take screen pixels; y counts upwards in
 * both. Scenes and camera effects are set through static calls and stay in force for the later
 * steps of a test.
 */
#include "canvas/canvas_fixture.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/image_effects.h"

namespace quillora::test {
namespace {

class StageTest : public CanvasTest {
protected:
    /// A sky-blue backdrop, and a red character on the layer in front of it.
    void ShowBackdropAndCharacter() {
        // An image's x and y are its centre, so the backdrop covers 0 to 1440 by 0 to 2560, twice
        // the stage each way. The white bar spans y 1080 to 1120, and the quake test watches its
        // upper edge. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(
            LoadScene(R"(<node name="bg" layer="back"><image x="720" y="1280" w="1440" h="2560" r="0.2" g="0.4" b="1"/>
            <image x="360" y="1100" w="720" h="40" r="1" g="1" b="1"/></node>
            <node name="hero" layer="middle"><image x="360" y="300" w="200" h="200" r="1" g="0" b="0"/></node>)"));
        ASSERT_TRUE(CanvasManager::AddObject("bg", "bg"));
        ASSERT_TRUE(CanvasManager::AddObject("hero", "hero"));
        CanvasManager::ApplyLoad();
        RunFrames(1);
    }

    static Handle<Camera> Background() { return CameraManager::GetCamera(CameraManager::CAMERA_TYPE::BACKGROUND); }
};

TEST_F(StageTest, BackgroundSepiaLeavesCharactersColoured) {
    ShowBackdropAndCharacter();
    EXPECT_THAT(At(CaptureScreen(), {100, 900}), IsColor("#3366FF"));

    CameraManager::EffectOn(CameraManager::CAMERA_TYPE::BACKGROUND, CameraManager::EFFECT_TYPE::SEPIA, true);
    // OVERALL must leave both of these cameras alone: grey would make the backdrop's three
    // channels equal and take the red from the hero.
    CameraManager::EffectOn(CameraManager::CAMERA_TYPE::OVERALL, CameraManager::EFFECT_TYPE::GRAY, true);
    RunFrames(1);
    const Bitmap sepia = Screenshot("canvas_sepia");
    const Pixel backdrop = At(sepia, {100, 900});
    EXPECT_GT(backdrop.r, backdrop.g);
    EXPECT_GT(backdrop.g, backdrop.b) << "warm tones";
    EXPECT_THAT(At(sepia, {360, 300}), IsColor("#FF0000")) << "the character camera has no effect";

    CameraManager::EffectOn(CameraManager::CAMERA_TYPE::CHARACTER, CameraManager::EFFECT_TYPE::GRAY, false);
    CameraManager::EffectOn(CameraManager::CAMERA_TYPE::BACKGROUND, CameraManager::EFFECT_TYPE::NORMAL, false);
    RunFrames(1);
    const Bitmap grey = CaptureScreen();
    EXPECT_THAT(At(grey, {100, 900}), IsColor("#3366FF"));
    const Pixel hero = At(grey, {360, 300});
    EXPECT_EQ(hero.r, hero.b);
    EXPECT_EQ(hero.g, hero.b);
}

TEST_F(StageTest, AQuakeShakesTheBackgroundVerticallyAndReturnsToRest) {
    ShowBackdropAndCharacter();
    const Vec3 rest = Background()->Owner().LocalPosition();
    const Bitmap before = CaptureScreen();

    CameraManager::Quake(0.5f, CameraManager::QUAKE_TYPE::PORTRAIT, 0.4f);
    // Starts before a frame has passed, so the two quakes overlap; the camera must still end at
    // exactly the position kept in rest.
    CameraManager::Quake(0.3f, CameraManager::QUAKE_TYPE::PORTRAIT, 0.4f);
    bool shaken = false;
    for (int frame = 0; frame < 20; ++frame) {
        RunFrames(1);
        const Vec3 now = Background()->Owner().LocalPosition();
        EXPECT_EQ(now.x, rest.x) << "a portrait quake moves only up and down";
        const Bitmap screen = CaptureScreen();
        // The sample at y 1125 is 5 units above the white bar, so a small vertical shift brings
        // white there. A single frame may show no change at that pixel, so one difference among
        // the twenty is enough.
        shaken = shaken || At(screen, {360, 1125}) != At(before, {360, 1125});
        EXPECT_THAT(At(screen, {360, 300}), IsColor("#FF0000")) << "characters stay";
    }
    EXPECT_TRUE(shaken);
    RunSeconds(0.5);
    EXPECT_EQ(Background()->Owner().LocalPosition(), rest);
    EXPECT_EQ(At(CaptureScreen(), {360, 1125}), At(before, {360, 1125}));
}

TEST_F(StageTest, InAWideWindowNothingOfTheStageReachesTheSideBarsWhateverDrawsIt) {
    // Twice as wide as the stage: it fills screen x 90 to 270, and a beam on the front layer reaches far past it.
    Shared<Window>().Resize(360, 320);
    // Each node reaches past the stage's 720 units: the beam spans x -1140 to 1860, the hero -640
    // to 1360, the backdrop 0 to 1440. The scale is 320 / 1280, a quarter, which makes the stage
    // 180 pixels wide.
    ASSERT_TRUE(LoadScene(
        R"(<node name="bg" layer="back"><image x="720" y="1280" w="1440" h="2560" r="0.2" g="0.4" b="1"/></node>
        <node name="hero" layer="middle"><image x="360" y="300" w="2000" h="200" r="1" g="0" b="0"/></node>
        <node name="beam" layer="front"><image x="360" y="640" w="3000" h="80" r="1" g="1" b="0"/></node>)"));
    for (const char* name : {"bg", "hero", "beam"}) {
        ASSERT_TRUE(CanvasManager::AddObject(name, name));
    }
    CanvasManager::ApplyLoad();
    RunFrames(1);

    // Columns 89 and 270 are the bar pixels right beside the stage. The rows probe different
    // nodes: 75 is canvas y 300, the hero; 160 is 640, the beam; 300 is 1200, where just the
    // backdrop lies.
    const auto expectBarsBlack = [](const Bitmap& screen, const std::string& what) {
        for (const int x : {2, 60, 89, 270, 300, 357}) {
            for (const int y : {75, 160, 300}) {
                EXPECT_THAT(screen.At(x, y), IsColor("#000000")) << what << " at " << x << ", " << y;
            }
        }
    };
    // The beam covers rows 150 to 170, so row 250 must show another colour; without that check a
    // black screen would pass.
    const auto expectFramed = [&](const Bitmap& screen, const std::string& what) {
        expectBarsBlack(screen, what);
        EXPECT_EQ(screen.At(91, 160), screen.At(268, 160)) << what << ": the beam spans the stage";
        EXPECT_NE(screen.At(91, 160), screen.At(91, 250)) << what << ": the beam is drawn";
    };
    expectFramed(Screenshot("canvas_wide_window"), "plain");
    EXPECT_EQ(CanvasManager::HitTest({180, 160}), "beam");
    // Pixel 45 is canvas x (45 - 90) * 4 = -180, which is inside the beam's own extent, so the hit
    // test has to respect the stage's border too.
    EXPECT_EQ(CanvasManager::HitTest({45, 160}), std::nullopt) << "what is not drawn is not touched";
    EXPECT_THAT(CaptureScreen().At(100, 250), IsColor("#3366FF"));

    CameraManager::EffectOn(CameraManager::CAMERA_TYPE::BACKGROUND, CameraManager::EFFECT_TYPE::SEPIA, true);
    CameraManager::EffectOn(CameraManager::CAMERA_TYPE::FOREGROUND, CameraManager::EFFECT_TYPE::GRAY, true);
    CameraManager::Quake(1.0f, CameraManager::QUAKE_TYPE::HORIZONTAL, 0.4f);
    RunFrames(5);
    expectFramed(CaptureScreen(), "with colour effects while quaking");
    RunSeconds(1.0);

    // A dialog's blur over the whole window, from a camera of its own after the stage's.
    const Bitmap sharp = CaptureScreen();
    Object& over = Object::Create("DialogCamera");
    Camera& dialogCamera = over.AddComponent<Camera>();
    dialogCamera.depth = 10.0f;
    // With an empty mask this camera draws no objects, and its blur works on the picture already
    // there. The colour effects from above are still on, so the reference is sharp and not a fixed
    // colour.
    dialogCamera.cullingMask = LayerMask::None();
    over.AddComponent<BlurEffect>();
    RunFrames(1);
    const Bitmap blurred = Screenshot("canvas_wide_window_blur");
    expectBarsBlack(blurred, "under a blur");
    EXPECT_NE(blurred.At(180, 150), sharp.At(180, 150)) << "the beam's edge is blurred";
    EXPECT_GT(blurred.At(91, 160).r, 100) << "and the beam still reaches the stage's edge";
    Destroy(over);
    RunFrames(1);

    // The stage now covers x 230 to 410. Row 20 of column 320 is on the stage but below the video,
    // while columns 60 and 580 are in the bars, where a video fitted to the window's width would
    // show.
    Shared<Window>().Resize(640, 320);
    CameraManager::Video(Fixture("media/colours.mp4").string());
    ASSERT_TRUE(RunUntil([] { return CameraManager::Instance()->charCamVideo->IsPlaying(); }, 10.0));
    RunFrames(2);
    const Bitmap video = Screenshot("canvas_wide_window_video");
    EXPECT_THAT(video.At(320, 200), IsColor("#FF0000", 40)) << "the video fits the stage, not the window";
    EXPECT_THAT(video.At(320, 20), testing::Not(IsColor("#FF0000", 40)));
    EXPECT_THAT(video.At(60, 160), IsColor("#000000")) << "and only there";
    EXPECT_THAT(video.At(580, 160), IsColor("#000000"));
}

TEST_F(StageTest, ASeparateAlphaVideoShowsWhatIsBehindIt) {
    ASSERT_TRUE(
        LoadScene(R"(<node name="bg" layer="back"><image x="720" y="1280" w="1440" h="2560" r="0" g="0" b="1"/></node>
        <node name="film" layer="middle"><video path="separate_alpha.mp4" x="360" y="640" w="400" h="400"
          separateAlpha="true" loop="true"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("bg", "bg"));
    ASSERT_TRUE(CanvasManager::AddObject("film", "film"));
    CanvasManager::ApplyLoad();
    // The first MeshRenderer in the scene serves as the sign that the video is being drawn;
    // capturing right after ApplyLoad could come too early.
    ASSERT_TRUE(RunUntil([] { return !FindComponents<MeshRenderer>().empty(); }, 10.0));
    RunFrames(2);
    const Bitmap screen = Screenshot("canvas_separate_alpha");
    // The film covers x 160 to 560, so 260 and 460 are the middles of its halves. The tolerance
    // allows for colours changed by video compression.
    EXPECT_THAT(At(screen, {260, 640}), IsColor("#FF0000", 24)) << "the opaque half";
    EXPECT_THAT(At(screen, {460, 640}), IsColor("#0000FF", 24)) << "the clear half shows the backdrop";
    RunSeconds(1.5);
    EXPECT_THAT(At(CaptureScreen(), {260, 640}), IsColor("#FF0000", 24)) << "it loops";
}

TEST_F(StageTest, AFullScreenVideoPlaysOnTheCharacterCameraUntilItsEnd) {
    ShowBackdropAndCharacter();
    CameraManager::Video(Fixture("media/colours.mp4").string());
    ASSERT_TRUE(RunUntil([] { return CameraManager::Instance()->charCamVideo->IsPlaying(); }, 10.0));
    RunFrames(2);
    EXPECT_THAT(CaptureScreen().At(90, 200), IsColor("#FF0000", 40)) << "the first half second is red";
    // The samples depend on playback time: two frames after the start the picture is red, and 0.6
    // seconds later the change at half a second has passed. Extra frames run in between would
    // shift both.
    RunSeconds(0.6);
    EXPECT_THAT(Screenshot("canvas_camera_video").At(90, 200), IsColor("#0000FF", 40)) << "then blue";
    ASSERT_TRUE(RunUntil([] { return !CameraManager::Instance()->charCamVideo->IsPlaying(); }, 5.0));
    RunFrames(1);
    EXPECT_THAT(At(CaptureScreen(), {360, 300}), IsColor("#FF0000")) << "the stage shows again";
    EXPECT_THAT(At(CaptureScreen(), {100, 900}), IsColor("#3366FF"));
}

TEST_F(StageTest, AChoiceIgnoresATransparentCornerAndTakesAnOpaquePixelOfAFlippedZoomedImage) {
    ASSERT_TRUE(LoadScene(R"(<node name="wall" layer="back"><image x="720" y="1280" w="1440" h="2560"/></node>
        <node name="sign" layer="middle"><image path="art/sign.png" w="200" h="200" a="0"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("wall", "wall"));
    ASSERT_TRUE(CanvasManager::AddObject("sign", "sign"));
    // Unzoomed, the sign covers x 260 to 460 and y 540 to 740. Times 1.5 its middle is at (540,
    // 960), so the two points below, at x 620 and 460, lie in different halves of one row.
    CanvasManager::SetPos("sign", Vec2(360, 640));
    CanvasManager::SetFlip("sign", true);
    CanvasManager::SetCameraScale(1.5f);
    CanvasManager::ApplyLoad();
    RunFrames(1);
    // Zoomed by 1.5 about the bottom left, the sign covers canvas x 390 to 690; flipped, its opaque half is the right.
    const Vec2 opaque = ScreenOf({620, 960});
    const Vec2 clear = ScreenOf({460, 960});
    EXPECT_EQ(CanvasManager::HitTest(opaque), "sign") << "also drawn with an alpha of 0";
    EXPECT_EQ(CanvasManager::HitTest(clear), "wall");
    // A point outside the window hits nothing, although the wall fills the canvas.
    EXPECT_EQ(CanvasManager::HitTest({-5, 10}), std::nullopt);

    CanvasManager::ShowObject("sign", false);
    SyntheticInput::PressPointer(opaque);
    RunFrames(1);
    // Called without a position, HitTest uses the pointer, which the press above has put on the
    // opaque half.
    EXPECT_EQ(CanvasManager::HitTest(), "sign") << "a hidden picture is still a hot spot";
    SyntheticInput::ReleasePointer(opaque);
}

TEST_F(StageTest, ARuleFadeOpensTheCameraAlongItsRuleAndSwitchesItselfOff) {
    ShowBackdropAndCharacter();
    const Handle<canvas::RuleFader> fader = Background()->Owner().GetComponent<canvas::RuleFader>();
    ASSERT_TRUE(fader);
    // The rule runs from left to right even though nullptr is passed. Half of the one second has
    // gone at the first capture, so x 40 is open and x 680 still black.
    CameraManager::RuleFade(CameraManager::CAMERA_TYPE::BACKGROUND, nullptr, 1.0f);
    EXPECT_TRUE(fader->IsEnabled());
    RunSeconds(0.5);
    const Bitmap half = Screenshot("canvas_rule_fade");
    EXPECT_THAT(At(half, {40, 900}), IsColor("#3366FF", 8)) << "the rule is dark on the left, which opens first";
    EXPECT_THAT(At(half, {680, 900}), IsColor("#000000", 8));
    ASSERT_TRUE(RunUntil([&] { return !fader->IsEnabled(); }, 3.0));
    EXPECT_THAT(At(CaptureScreen(), {680, 900}), IsColor("#3366FF"));

    // A frame runs after Destroy so that the component is gone when RuleFade is called; the
    // camera's picture must then stay as it is.
    Destroy(fader);
    RunFrames(1);
    CameraManager::RuleFade(CameraManager::CAMERA_TYPE::BACKGROUND, nullptr, 1.0f);
    RunFrames(1);
    EXPECT_THAT(At(CaptureScreen(), {680, 900}), IsColor("#3366FF")) << "without a fader nothing happens";
}

TEST_F(StageTest, TheSampleStageLoadsWithItsPlacesAndCast) {
    ASSERT_TRUE(CanvasManager::Load("scenes/stage.xml"));
    for (const char* name : {"ferry", "Mira", "Rowan", "Odile"}) {
        ASSERT_TRUE(CanvasManager::AddObject(name, name)) << name;
    }
    CanvasManager::SetPos("Mira", "left");
    CanvasManager::SetPos("Rowan", "right");
    CanvasManager::SetPos("Odile", "centre");
    CanvasManager::SetObjectVar("Odile", "style", "shawl");
    CanvasManager::SetObjectVar("Mira", "expression", "smile");
    CanvasManager::SetObjectVar("ferry", "light", "on");
    RunSeconds(0.5);
    const Bitmap screen = Screenshot("canvas_sample_stage");
    int lit = 0;
    // Every fourth pixel in both directions is a sixteenth of the picture, so the limit of a
    // thirty-second below means half of the samples. One counts as lit when its channels add up to
    // more than 60.
    for (int y = 0; y < screen.Height(); y += 4) {
        for (int x = 0; x < screen.Width(); x += 4) {
            lit += screen.At(x, y).r + screen.At(x, y).g + screen.At(x, y).b > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, screen.Width() * screen.Height() / 32) << "most of the screen shows the place";
    // The skeleton sits two levels below the added object, and the cast covers both kinds:
    // DragonBones for Mira, Spine for Odile.
    EXPECT_TRUE(CanvasManager::GetObject("Mira")->Children()[0]->Children()[0]->DragonBones());
    EXPECT_TRUE(CanvasManager::GetObject("Odile")->Children()[0]->Children()[0]->Spine());
}

}  // namespace
}  // namespace quillora::test
