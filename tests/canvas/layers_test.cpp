/*
 * Tests how layers and objects are ordered, moved and animated on the canvas, mostly by comparing
 * screenshots with positions worked out by hand. The layer tests set the camera and check where
 * each layer's content lands and what covers what. The object tests go through CanvasManager by
 * object name, covering absent objects, deferred removal, anchors and timed moves. The keyframe
 * tests play motion files and check poses, fades and when the callback runs. Time advances by
 * whole milliseconds, 16 for each frame at sixty frames a second, so expected progress is slightly
 * less than the seconds asked for.
 */
#include "canvas/canvas_fixture.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"

namespace quillora::test {
namespace {

// Holds the parallax scene and its expected pixels, so the same picture can be checked before and
// after a resize.
class LayersTest : public CanvasTest {
protected:
    /// A blue sky that never moves, green hills at half the camera's pace and a red post that follows it fully.
    void LoadParallax() {
        // The near layer is declared first but has to end up in front. The camera name
        // "Background" with a capital is not recognised, so the "Sky" layer is not made and its
        // white image must not appear.
        AddFile("parallax.xml", R"(<canvas w="720" h="1280">
            <layer name="near" camera="character" influence="1"/>
            <layer name="sky" camera="background" influence="0"/>
            <layer name="hills" camera="background" influence="0.5"/>
            <layer name="Sky" camera="Background"/>
            <node name="view">
              <image layer="sky" x="360" y="640" w="720" h="1280" r="0" g="0" b="1"/>
              <image layer="hills" x="360" y="400" w="200" h="200" r="0" g="1" b="0"/>
              <image layer="near" x="360" y="400" w="100" h="100" r="1" g="0" b="0"/>
              <image layer="Sky" x="100" y="100" w="100" h="100"/>
            </node></canvas>)");
        ASSERT_TRUE(CanvasManager::Load("parallax.xml"));
        ASSERT_TRUE(CanvasManager::AddObject("view", "view"));
        CanvasManager::ApplyLoad();
    }

    // The shift is in screen pixels and is added after the conversion, for a screen wider than the
    // one ScreenOf assumes.
    static void ExpectParallax(const Bitmap& screen, float screenShift) {
        const auto at = [&](Vec2 canvas) {
            const Vec2 pixel = ScreenOf(canvas) + Vec2(screenShift, 0.0f);
            return screen.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        };
        // At zoom 1.5 a layer of influence k shows p at (1 + 0.5 k) p - k (100, 0).
        EXPECT_THAT(at({440, 600}), IsColor("#FF0000")) << "the post, in front of the hills";
        // At half influence the hills are centred on (400, 500) and 250 wide, so they span x 275
        // to 525 and y 375 to 625. This point is inside, but would lie below them if they followed
        // the camera fully.
        EXPECT_THAT(at({300, 420}), IsColor("#00FF00")) << "the hills, moved and zoomed half as much";
        EXPECT_THAT(at({510, 390}), IsColor("#00FF00"));
        // Just outside the left edge of the hills at 275, so only the sky can be seen here.
        EXPECT_THAT(at({250, 380}), IsColor("#0000FF")) << "the sky, which stays";
        EXPECT_THAT(at({100, 100}), IsColor("#0000FF")) << "a layer of an unknown camera is not made";
    }
};

TEST_F(LayersTest, ACameraMoveShiftsAndZoomsEachLayerByItsInfluenceAlsoAfterAResize) {
    LoadParallax();
    ASSERT_EQ(CanvasManager::State().layers.size(), 3U);
    EXPECT_EQ(CanvasManager::State().layers[2]->Name(), "near") << "background layers first";
    RunFrames(1);
    EXPECT_THAT(At(CaptureScreen(), {360, 400}), IsColor("#FF0000"));

    // Position and scale take effect on the drawing with the next frame, but the getter answers at
    // once.
    CanvasManager::SetCameraPos({100, 0});
    CanvasManager::SetCameraScale(1.5f);
    EXPECT_EQ(CanvasManager::CameraPos(), Vec2(100, 0));
    RunFrames(1);
    ExpectParallax(Screenshot("canvas_parallax"), 0.0f);

    // A wider screen shows more at the sides, as layers are fitted by their height.
    Shared<Window>().Resize(240, 320);
    RunFrames(1);
    // Sixty more pixels of width put 30 on each side of the canvas, and the height is unchanged,
    // so everything only shifts by 30.
    ExpectParallax(Screenshot("canvas_parallax_wide"), 30.0f);
    // The middle of the screen is the middle of the canvas even though the camera is still moved
    // and zoomed: the conversion leaves the camera out.
    EXPECT_EQ(CanvasManager::ScreenToCanvas({120, 160}), Vec2(360, 640));
}

TEST_F(LayersTest, TheEditorsLayerComesLastInEditorModeAndIsDrawnByTheForegroundCamera) {
    const std::string_view nodes = R"(<node name="marks">
        <image layer="Editor" x="360" y="640" w="100" h="100" r="1" g="0" b="1"/>
        <image layer="front" x="360" y="640" w="300" h="300" r="0" g="1" b="0"/></node>)";
    ASSERT_TRUE(LoadScene(nodes));
    EXPECT_EQ(CanvasManager::GetLayer("Editor"), nullptr) << "only while the editor asks for it";

    // The mode matters while a scene is loading. Switching it off afterwards does not take the
    // layer away; that waits for the next load.
    CanvasManager::SetEditorMode(true);
    ASSERT_TRUE(LoadScene(nodes, R"(<layer name="over" camera="overall"/>)"));
    CanvasManager::SetEditorMode(false);
    const auto& layers = CanvasManager::State().layers;
    // The fixture's three layers, then "over", then the editor's own.
    ASSERT_EQ(layers.size(), 5U);
    EXPECT_EQ(layers[3]->Name(), "over");
    EXPECT_EQ(layers[4]->Name(), "Editor");
    EXPECT_EQ(layers[4]->GetCamera(), CameraManager::GetCamera(CameraManager::CAMERA_TYPE::FOREGROUND));
    ASSERT_TRUE(CanvasManager::AddObject("marks", "marks"));
    CanvasManager::ApplyLoad();
    RunFrames(1);
    const Bitmap screen = Screenshot("canvas_editor_layer");
    EXPECT_THAT(At(screen, {360, 640}), IsColor("#FF00FF")) << "in front of the foreground";
    // The marks reach from x 310 to 410 and the front picture from 210 to 510, so here only the
    // front picture is left.
    EXPECT_THAT(At(screen, {360 + 100, 640}), IsColor("#00FF00"));
    CanvasManager::SetCameraPos({100, 0});
    RunFrames(1);
    // Before the move the marks ended at x 310; now their centre is at 260, the full 100 pixels to
    // the left.
    EXPECT_THAT(At(CaptureScreen(), {360 - 100, 640}), IsColor("#FF00FF")) << "the marks follow the camera";

    ASSERT_TRUE(LoadScene(nodes));
    EXPECT_EQ(CanvasManager::GetLayer("Editor"), nullptr) << "the next load without the editor drops it";
}

TEST_F(LayersTest, LaterObjectsAndLayersDrawInFrontAndReorderMovesThem) {
    ASSERT_TRUE(LoadScene(R"(<node name="box"><image layer="middle" x="360" y="640" w="400" h="400"/></node>)"));
    for (const char* name : {"a", "b", "c", "d"}) {
        ASSERT_TRUE(CanvasManager::AddObject(name, "box"));
    }
    // Reads the object list from back to front as one string, such as "abcd".
    const auto order = [] {
        std::string names;
        for (const auto& object : CanvasManager::State().objects) {
            names += object->ObjectName();
        }
        return names;
    };
    const auto& layers = CanvasManager::State().layers;
    // Lower values are nearer. The fourth object is at -3 and the third layer at -2 * 4 = -8, so a
    // layer's objects stay behind the layer that follows.
    EXPECT_EQ(layers[2]->ZOrder(), -8.0f) << "three layers and four objects";
    EXPECT_EQ(CanvasManager::GetObject("d")->ZOrder(), -3.0f);

    // The object named as front is placed directly after the one named as back: "abcd" with d and
    // b gives "acdb". If the back object is absent, the other goes to the very front, and if the
    // front object is absent, the other goes to the very back. With both absent nothing changes,
    // nor does it when they already stand in that order.
    const struct {
        const char* back;
        const char* front;
        const char* order;
    } moves[] = {{"d", "b", "acdb"}, {"a", "c", "acdb"}, {"x", "a", "cdba"}, {"d", "x", "dcba"}, {"x", "y", "dcba"}};
    for (const auto& [back, front, expected] : moves) {
        CanvasManager::Reorder(back, front);
        EXPECT_EQ(order(), expected) << back << " " << front;
    }

    // All four boxes cover the same area, so the pixel in the middle shows the colour of whichever
    // is in front.
    CanvasManager::SetColor("a", {1, 0, 0, 1});
    CanvasManager::SetColor("b", {0, 1, 0, 1});
    RunFrames(1);
    EXPECT_THAT(At(CaptureScreen(), {360, 640}), IsColor("#FF0000")) << "a is last, so in front";
    CanvasManager::Reorder("a", "b");
    RunFrames(1);
    EXPECT_THAT(At(CaptureScreen(), {360, 640}), IsColor("#00FF00"));
    EXPECT_THAT(CanvasManager::GetObject("b")->Children()[0]->ZOrder(), -0.5f)
        << "a child between its object and the next";
}

TEST_F(LayersTest, OperationsOnAbsentObjectsAnswerFalseAndStillCallBack) {
    ASSERT_TRUE(LoadScene(
        R"(<node name="thing" x="10" y="20" scale="2" layer="middle"><anchor name="tip" x="5" y="5" scale="3"/>
        </node><anchor name="spot" x="70" y="80" scale="0.5" layer="back"/>)"));
    int called = 0;
    const auto count = [&] { ++called; };
    // A loop count of 0 means endless; the call below with a count of 1 would have ended, so its
    // callback runs at once.
    EXPECT_FALSE(CanvasManager::SetAnim("none", "wave", 0, 0, count));
    EXPECT_EQ(called, 0) << "a loop never ends, so nobody waits for it";
    EXPECT_FALSE(CanvasManager::SetAnim("none", "wave", 1, 0, count));
    EXPECT_FALSE(CanvasManager::SetPos("none", {1, 1}, 1.0f, 2.0f, count));
    // A script waiting on a callback must not hang because its object is missing, so the finite
    // animation and the timed move have both reported their end.
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(CanvasManager::SetObjectVar("none", "v", "x"));
    EXPECT_FALSE(CanvasManager::SetFlip("none", true));
    EXPECT_FALSE(CanvasManager::AddObject("", "thing"));
    EXPECT_FALSE(CanvasManager::AddObject("x", "nothing"));

    ASSERT_TRUE(CanvasManager::AddObject("a", "thing"));
    CanvasObject* first = CanvasManager::GetObject("a");
    EXPECT_TRUE(CanvasManager::AddObject("a", "thing"));
    EXPECT_EQ(CanvasManager::GetObject("a"), first) << "the same type keeps the object";
    // Removal only marks the object. Until it is carried out, variables are refused, and adding
    // the same name again leaves one object in the list, not two.
    EXPECT_TRUE(CanvasManager::RemoveObject("a"));
    EXPECT_FALSE(CanvasManager::SetObjectVar("a", "v", "x")) << "waiting for removal";
    EXPECT_TRUE(CanvasManager::AddObject("a", "thing"));
    EXPECT_EQ(CanvasManager::State().objects.size(), 1U);

    CanvasManager::SetPos("a", {100, 0}, 1.0f);
    const canvas::PosScale tip = CanvasManager::GetObjectPosScale("a.tip");
    // Object position, node offset and scaled anchor offset add up to (120, 30), and the scales
    // multiply to 1 * 2 * 3 = 6.
    EXPECT_EQ(tip.Pos, Vec2(100 + 10 + 5 * 2, 20 + 5 * 2));
    EXPECT_FLOAT_EQ(tip.Scale, 6.0f);
    // An unknown anchor falls back to the object's own position, without the node's offset of (10,
    // 20).
    EXPECT_EQ(CanvasManager::GetObjectPosScale("a.none").Pos, Vec2(100, 0));
    // No object is called "spot", so the scene's own anchor answers and the part after the dot is
    // ignored; the influence comes from its layer.
    const canvas::PosScale spot = CanvasManager::GetObjectPosScale("spot.ignored");
    EXPECT_EQ(spot.Pos, Vec2(70, 80));
    EXPECT_FLOAT_EQ(spot.Influence, 0.5f);
    // A leading dot does not separate anything, so the anchor's scale of 0.5 is not found and the
    // default of 1 comes back.
    EXPECT_FLOAT_EQ(CanvasManager::GetObjectPosScale(".spot").Scale, 1.0f) << "looked up whole";
    ASSERT_TRUE(CanvasManager::SetPos("a", "spot"));
    EXPECT_EQ(CanvasManager::GetObjectPosScale("a").Pos, Vec2(70, 80));

    int moved = 0;
    CanvasManager::SetPos("a", {0, 0}, 1.0f, 0.0005f, [&] { ++moved; });
    // Half a millisecond is less than the canvas can count, so the callback has run before SetPos
    // returns.
    EXPECT_EQ(moved, 1) << "a move too short to see ends at once";
}

TEST_F(LayersTest, ATimedMoveScalesByEqualRatiosAndATapEndsIt) {
    ASSERT_TRUE(LoadScene(R"(<node name="thing"/>)"));
    ASSERT_TRUE(CanvasManager::AddObject("a", "thing"));
    // Sets the start of the timed move at once, so the progress below is measured from a known
    // pose.
    CanvasManager::SetPos("a", {0, 0}, 1.0f);
    CanvasManager::SetPos("a", {100, 0}, 4.0f, 2.0f, {});
    // Sixty frames are 960 ms to the canvas, which counts whole milliseconds of each.
    RunSeconds(1.0);
    const canvas::PosScale half = CanvasManager::GetObjectPosScale("a");
    // Progress is 960 / 2000 = 0.48. Equal ratios give 4 to the power of 0.48, about 1.95, where a
    // straight line would give 2.44; the position does move in a straight line, to 48.
    EXPECT_NEAR(half.Scale, std::pow(4.0f, 0.48f), 0.001f);
    EXPECT_NEAR(half.Pos.x, 48.0f, 0.01f);

    // Replaces the running move and starts from the pose reached so far. A scale of 0 cannot be
    // approached by equal ratios, so it falls linearly: 480 ms of 1000 leave 52 percent, about
    // 1.01.
    CanvasManager::SetPos("a", {0, 0}, 0.0f, 1.0f, {});
    RunSeconds(0.5);
    EXPECT_NEAR(CanvasManager::GetObjectPosScale("a").Scale, half.Scale * (1.0f - 0.48f), 0.01f)
        << "towards nothing in a straight line";
    // Jumps to the target pose without waiting for the remaining time.
    CanvasManager::FinishAnimations();
    EXPECT_FLOAT_EQ(CanvasManager::GetObjectPosScale("a").Scale, 0.0f);
    EXPECT_EQ(CanvasManager::GetObjectPosScale("a").Pos, Vec2(0, 0));
}

}  // namespace
}  // namespace quillora::test

namespace quillora::test {
namespace {

// Supplies two motions and one white box for the tests below. "rise" climbs 100 pixels and fades
// in over half a second, then ends; "bob" goes up 40 pixels and back in a period of half a second.
class KeyframeTest : public CanvasTest {
protected:
    KeyframeTest() {
        AddFile("motion/rise.xml", R"(<animation loop="false"><curve name="pos" type="vec2">
            <key t="0" x="0" y="-100"/><key t="0.5" x="0" y="0"/></curve>
            <curve name="alpha" type="float"><key t="0" v="0"/><key t="0.5" v="1"/></curve></animation>)");
        AddFile("motion/bob.xml", R"(<animation loop="true"><curve name="pos" type="vec2">
            <key t="0" x="0" y="0"/><key t="0.25" x="0" y="40"/><key t="0.5" x="0" y="0"/></curve></animation>)");
        // Fatal assertions cannot be used in a constructor, so these are EXPECT.
        EXPECT_TRUE(LoadScene(R"(<node name="box" layer="middle"><image x="360" y="640" w="200" h="200"/></node>)"));
        EXPECT_TRUE(CanvasManager::AddObject("box", "box"));
        CanvasManager::SetPos("box", Vec2(0, 0));
    }
};

TEST_F(KeyframeTest, AFileMovesAndFadesTheObjectAndItsCallbackHasTheLastWord) {
    int finished = 0;
    ASSERT_TRUE(CanvasManager::SetAnim("box", "motion/rise.xml", 1, 0, [&] {
        ++finished;
        CanvasManager::SetPos("box", Vec2(30, 0));
    }));
    RunFrames(1);
    // The box starts 100 pixels lower, at y 440 to 640, so this point is inside it. One frame has
    // already raised the alpha to about 3 percent, hence the tolerance.
    EXPECT_THAT(At(CaptureScreen(), {360, 545}), IsColor("#000000", 12)) << "transparent at the start";
    RunSeconds(0.25);
    const Bitmap rising = Screenshot("canvas_keyframe_rise");
    EXPECT_THAT(At(rising, {360, 590}), IsColor("#808080", 40)) << "half-way up and half faded in";
    // Half-way the box reaches up to about y 690; at its final place it would cover this point.
    EXPECT_THAT(At(rising, {360, 720}), IsColor("#000000")) << "not yet at the top";
    RunSeconds(0.5);
    EXPECT_EQ(finished, 1);
    // The last pose has to be applied before the callback runs, otherwise it would overwrite the
    // (30, 0) set there.
    EXPECT_EQ(CanvasManager::GetObjectPosScale("box").Pos, Vec2(30, 0)) << "the final pose does not undo the callback";
    EXPECT_THAT(At(CaptureScreen(), {360 + 30, 640}), IsColor("#FFFFFF"));
}

TEST_F(KeyframeTest, AFigureFadesInAsOnePictureWithNoPartShowingThroughAnother) {
    // A white face with a red mouth over it, on a blue backdrop: half faded in, the mouth is half red over blue, not
    // a lighter patch where the face would show through it.
    ASSERT_TRUE(LoadScene(
        R"(<node name="bg" layer="back"><image x="360" y="640" w="720" h="1280" r="0" g="0" b="1"/></node>
        <node name="face" layer="middle"><image x="360" y="640" w="300" h="300"/>
          <image x="360" y="600" w="100" h="40" r="1" g="0" b="0"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("bg", "bg"));
    ASSERT_TRUE(CanvasManager::AddObject("face", "face"));
    CanvasManager::SetPos("face", Vec2(0, 0));
    ASSERT_TRUE(CanvasManager::SetAnim("face", "motion/rise.xml", 1, 0, {}));
    RunSeconds(0.25);
    const Bitmap half = Screenshot("canvas_keyframe_fade_as_one");
    // Half way up the rise, the mouth lies 50 px lower; the face's middle, above the mouth, shows how far it faded.
    const Pixel face = At(half, {360, 690});
    const Pixel mouth = At(half, {360, 550});
    ASSERT_GT(face.r, 40);
    ASSERT_LT(face.r, 215) << "half faded";
    // Fading each part by itself would leave green here: a face at 122 under a mouth of 48 percent
    // gives about 64.
    EXPECT_NEAR(mouth.g, 0, 2) << "none of the white face shows through the mouth";
    EXPECT_NEAR(mouth.r, face.r, 3) << "the mouth fades as far as the face";
    // The backdrop has no red, so the face's red is the alpha itself and 255 minus it is the blue
    // that must remain.
    EXPECT_NEAR(mouth.b, 255 - face.r, 3) << "and the blue backdrop shows through it as far";
    RunSeconds(0.5);
    EXPECT_THAT(At(CaptureScreen(), {360, 600}), IsColor("#FF0000")) << "opaque once faded in";
}

TEST_F(KeyframeTest, ACountedLoopCallsBackOnceAfterItsPeriodsAndGoesOn) {
    int finished = 0;
    CanvasManager::SetAnim("box", "motion/bob.xml", 2, 0, [&] { ++finished; });
    // Two periods take 1000 ms. These 54 frames make 864 ms, and the next 18 bring it to 1152,
    // past the end.
    RunSeconds(0.9);
    EXPECT_EQ(finished, 0);
    RunSeconds(0.3);
    EXPECT_EQ(finished, 1);
    std::set<float> heights;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        heights.insert(CanvasManager::GetObjectPosScale("box").Pos.y);
    }
    // The 30 frames cover almost one whole period, so a running animation yields many heights and
    // a stopped one a single height.
    EXPECT_GT(heights.size(), 10U) << "it goes on looping";
    EXPECT_EQ(finished, 1);

    CanvasManager::SetAnim("box", "motion/missing.xml", 1, 0, [&] { ++finished; });
    EXPECT_EQ(finished, 2) << "a file that does not load ends at once";
}

TEST_F(KeyframeTest, AbsurdTimesAndAnImageShrunkToNothingStayNumbers) {
    AddFile("motion/ages.xml", R"(<animation loop="true"><curve name="pos" type="vec2">
        <key t="-1e12" x="0" y="0"/><key t="1e12" x="0" y="100"/></curve></animation>)");
    int finished = 0;
    ASSERT_TRUE(CanvasManager::SetAnim("box", "motion/ages.xml", 1, 0, [&] { ++finished; }));
    RunFrames(2);
    // Time 0 lies midway between the two keys, so y must be half of 100 despite their distance.
    EXPECT_NEAR(CanvasManager::GetObjectPosScale("box").Pos.y, 50.0f, 0.5f) << "keys at the two ends of time";

    CanvasManager::SetPos("box", {100, 0}, 2.0f, 1e12f, [&] { ++finished; });
    RunFrames(2);
    EXPECT_EQ(finished, 0) << "a move of ages has hardly begun";
    EXPECT_LT(CanvasManager::GetObjectPosScale("box").Pos.x, 0.01f);

    EXPECT_EQ(CanvasManager::HitTest(ScreenOf({360, 640})), "box");
    // The move of 10 ms is over within one frame of 16.
    CanvasManager::SetPos("box", {0, 0}, 0.0f, 0.01f, {});
    RunFrames(2);
    ASSERT_EQ(CanvasManager::GetObjectPosScale("box").Scale, 0.0f);
    // A scale of 0 has no inverse, so a screen point cannot be mapped back into the picture and
    // the hit test must find nothing.
    EXPECT_EQ(CanvasManager::HitTest(ScreenOf({360, 640})), std::nullopt) << "nothing is left to tap";
}

}  // namespace
}  // namespace quillora::test
