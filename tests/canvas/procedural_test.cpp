/*
 * Checks the node kinds that change by themselves over time or with the camera: sequences,
 * scrolling and breathing textures, and a fade tied to the zoom. Each test shows one such node in
 * the middle of the back layer, lets frames pass and compares a few pixels. Expected times follow
 * the canvas clock, which counts 16 ms for each frame, including the one run by the shared setup.
 */
#include "canvas/canvas_fixture.h"
#include "platform/render/components/sprite_renderer.h"

namespace quillora::test {
namespace {

// Wraps a fragment of XML in an object at the centre of the canvas and reads back the colour
// there.
class ProceduralTest : public CanvasTest {
protected:
    // Returns void because a fatal assertion needs it. The one frame run here already counts
    // towards the node's animation time.
    void Show(std::string_view node) {
        ASSERT_TRUE(LoadScene(fmt::format(R"(<node name="bg" layer="back" x="360" y="640">{}</node>)", node)));
        ASSERT_TRUE(CanvasManager::AddObject("bg", "bg"));
        CanvasManager::ApplyLoad();
        RunFrames(1);
    }

    static Pixel Centre() { return At(CaptureScreen(), {360, 640}); }
};

TEST_F(ProceduralTest, ASequenceShowsItsChildrenInTurn) {
    Show(R"(<sequence times="0.5;0.25" loop="true">
        <image w="400" h="400" r="1" g="0" b="0"/><image w="400" h="400" r="0" g="1" b="0"/>
        <image w="400" h="400" r="0" g="0" b="1"/></sequence>)");
    EXPECT_THAT(Centre(), IsColor("#FF0000"));
    // With the first frame this makes 592 ms, inside the green span from 500 to 750.
    RunSeconds(0.6);
    EXPECT_THAT(Centre(), IsColor("#00FF00"));
    RunSeconds(0.3);
    // At 880 ms the loop of 750 has started again and is 130 ms into red.
    EXPECT_THAT(Centre(), IsColor("#FF0000")) << "the third child has no duration and never shows";
}

TEST_F(ProceduralTest, AFrameOfAgesHoldsTheSequenceOnIt) {
    Show(R"(<sequence times="1e12;0.1" loop="true">
        <image w="400" h="400" r="1" g="0" b="0"/><image w="400" h="400" r="0" g="1" b="0"/></sequence>)");
    // The huge first duration must neither overflow nor be skipped, which would let green show.
    RunSeconds(0.3);
    EXPECT_THAT(Centre(), IsColor("#FF0000"));
}

TEST_F(ProceduralTest, AVariantsFrameOfASequenceShowsWithItsFrame) {
    Show(R"(<sequence times="0.2;0.2" loop="true">
        <image w="400" h="400" r="1" g="0" b="0"/>
        <parts name="light" default="on"><image name="on" w="400" h="400" r="0" g="1" b="0"/>
          <image name="off" w="400" h="400" r="0" g="0" b="1"/></parts></sequence>)");
    // Selects the child named "off" while the red frame is showing; the rebuilt picture must stay
    // hidden until its own turn.
    CanvasManager::SetObjectVar("bg", "light", "off");
    CanvasManager::ApplyLoad();
    RunFrames(1);
    EXPECT_THAT(Centre(), IsColor("#FF0000")) << "rebuilt while its frame is hidden";
    // About 272 ms have passed, within the second frame's span from 200 to 400.
    RunSeconds(0.25);
    EXPECT_THAT(Centre(), IsColor("#0000FF")) << "and shown with its frame";
}

TEST_F(ProceduralTest, AScrollMovesItsTextureAndAnEffectStopsIt) {
    Show(R"(<scroll speedx="0.5"><image path="art/stripes.png" w="400" h="400"/></scroll>)");
    const Bitmap before = Screenshot("canvas_scroll_a");
    const Pixel left = At(before, {260, 640});
    EXPECT_THAT(left, IsColor("#FF0000", 8));
    RunSeconds(1.0);
    // Sixty frames are 960 ms to the canvas: the texture has moved by nearly half its width.
    EXPECT_THAT(At(Screenshot("canvas_scroll_b"), {260, 640}), IsColor("#0000FF", 8));

    CanvasManager::SetEffect("bg", "normal");
    const Pixel stopped = At(CaptureScreen(), {300, 640});
    // A texture still scrolling would move by another 96 canvas pixels in this time.
    RunSeconds(0.5);
    EXPECT_EQ(At(CaptureScreen(), {300, 640}), stopped) << "the plain material does not scroll";
}

TEST_F(ProceduralTest, ABreathDisplacesThePictureByTheHeightMap) {
    Show(R"(<breath heightmap="art/heightmap.png" weightRX="60" speedR="2">
        <image path="art/stripes.png" w="400" h="400"/></breath>)");
    // Where the stripes meet, the displacement of up to 60 texels swings the border back and forth.
    std::set<int> colours;
    // Records which stripe covers the middle in each frame; a picture that stood still would give
    // only one value.
    for (int frame = 0; frame < 80; ++frame) {
        RunFrames(1);
        colours.insert(At(CaptureScreen(), {360, 640}).r > 128 ? 1 : 0);
    }
    EXPECT_EQ(colours.size(), 2U) << "both stripes pass the middle";
}

TEST_F(ProceduralTest, CameraAlphaFadesWithTheZoom) {
    Show(R"(<cameraalpha scaleFrom="1" scaleAlphaFrom="1" scaleTo="2" scaleAlphaTo="0">
        <image w="400" h="400" r="1" g="1" b="1"/></cameraalpha>)");
    // Between zoom 1 and 2 the alpha falls linearly, so 1.5 gives half, and outside that range it
    // stays at the nearer end.
    const struct {
        float zoom;
        const char* colour;
    } zooms[] = {{0.8f, "#FFFFFF"}, {1.5f, "#808080"}, {2.5f, "#000000"}};
    for (const auto& [zoom, colour] : zooms) {
        CanvasManager::SetCameraScale(zoom);
        RunFrames(1);
        // The zoom is about the bottom left, and the layer has an influence of 0.5.
        const float scale = 1.0f + (zoom - 1.0f) * 0.5f;
        EXPECT_THAT(At(CaptureScreen(), Vec2(360, 640) * scale), IsColor(colour, 3)) << zoom;
    }
}

TEST_F(ProceduralTest, ABackgroundFadeDarkensAnimatedPictures) {
    Show(R"(<sequence times="0.5;0.5" loop="true"><image w="400" h="400" r="1" g="1" b="1"/>
        <image w="400" h="400" r="1" g="1" b="0"/></sequence>)");
    CanvasManager::SetColor("bg", {0.5f, 0.5f, 0.5f, 1.0f});
    RunFrames(1);
    // The object's colour multiplies the picture's: white becomes #808080, and yellow below
    // becomes #808000.
    EXPECT_THAT(Centre(), IsColor("#808080", 3));
    RunSeconds(0.6);
    EXPECT_THAT(Centre(), IsColor("#808000", 3)) << "the next frame is faded too";
}

}  // namespace
}  // namespace quillora::test
