/*
 * Checks what the canvas and its helper components put on screen: pictures, texts, tagged figures,
 * screen-fitted sprites, animation events and touch particles. The scene tests load a small XML
 * scene, add an object, run a frame and then judge the live components or the pixels of a
 * screenshot. The component tests skip the scene and attach the component under test to a bare
 * object. Bitmap rows count from the bottom up, as canvas y does, so pixel loops can be compared
 * with node positions directly.
 */
#include "canvas/canvas_fixture.h"
#include "canvas/figures/figure_renderer.h"
#include "canvas/runtime/slot_tags.h"
#include "canvas/stage/stage_components.h"
#include "platform/device/synthetic_input.h"
#include "platform/media/sound/audio_clip.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/components/text_mesh.h"

namespace quillora::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Counts live components across the whole scene, which shows both a visual that was not built and
// an old one left beside its replacement.
class KindsTest : public CanvasTest {
protected:
    template <class T>
    static size_t CountOf() {
        return FindComponents<T>().size();
    }
};

TEST_F(KindsTest, AChangedVariableReplacesTheVisualOfItsNodeAndTheTextOfItsMesh) {
    ASSERT_TRUE(LoadScene(R"(<node name="card" layer="middle" x="360" y="640">
        <image name="face" w="300" h="300" r="0" g="0.5" b="0"/>
        <text name="caption" text="Hello" size="40" y="-300"/><text name="silent" size="0" text="x"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("card", "card"));
    CanvasManager::ApplyLoad();
    RunFrames(1);
    EXPECT_EQ(CountOf<SpriteRenderer>(), 1U);
    // Two texts are declared but one mesh is expected, so FindComponent below can only return the
    // caption.
    ASSERT_EQ(CountOf<TextMesh>(), 1U) << "a text of size 0 draws nothing";
    EXPECT_EQ(FindComponent<TextMesh>()->text, "Hello");

    // The variable name is the name of the element inside the node: an image gets a new visual, a
    // text takes the value as its string.
    CanvasManager::SetObjectVar("card", "face", "changed");
    CanvasManager::SetObjectVar("card", "caption", "Goodbye");
    CanvasManager::ApplyLoad();
    RunFrames(1);
    EXPECT_EQ(CountOf<SpriteRenderer>(), 1U) << "the earlier picture is released first";
    ASSERT_EQ(CountOf<TextMesh>(), 1U);
    EXPECT_EQ(FindComponent<TextMesh>()->text, "Goodbye");
    const Bitmap screen = Screenshot("canvas_text");
    // The green of 0.5 becomes 128, or 0x80; the tolerance of 3 leaves room for rounding.
    EXPECT_THAT(At(screen, {360, 640}), IsColor("#008000", 3));
    int bright = 0;
    for (int x = 0; x < screen.Width(); ++x) {
        // The picture spans y 490 to 790 and so reaches a little into this region. It has no red,
        // though, so only the caption, placed at 640 - 300 = 340, can raise the count.
        for (int y = 0; y < static_cast<int>(ScreenOf({0, 500}).y); ++y) {
            bright += screen.At(x, y).r > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 20) << "the caption is drawn below the picture";
}

TEST_F(KindsTest, ATextStandsOnItsNodeAtHalfTheLayersScaleWhateverTheZoom) {
    ASSERT_TRUE(LoadScene(R"(<node name="sign" layer="middle" x="100" y="300"><text text="HH" size="40"/></node>)"));
    // The bounding box of the lit pixels, in canvas pixels of an unmoved camera.
    const auto inked = [](const Bitmap& screen) {
        // Starts inside out, so the first lit pixel sets both corners; with no lit pixel the box
        // stays inverted and the checks on it fail.
        Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                if (screen.At(x, y).r > 128) {
                    box.min = glm::min(box.min, Vec2(x, y) / SCREEN_PER_CANVAS);
                    // Uses the far edge of the pixel, so a single lit pixel still gives a box one
                    // pixel wide and high.
                    box.max = glm::max(box.max, Vec2(x + 1, y + 1) / SCREEN_PER_CANVAS);
                }
            }
        }
        return box;
    };
    // The stage cameras show 10 units over the 1280 pixels of the design height.
    const float layerScale = 10.0f / 1280.0f;
    for (const float zoom : {1.0f, 2.0f}) {
        CanvasManager::SetCameraScale(zoom);
        ASSERT_TRUE(CanvasManager::AddObject("sign", "sign"));
        CanvasManager::ApplyLoad();
        RunFrames(1);
        const Handle<TextMesh> text = FindComponent<TextMesh>();
        ASSERT_TRUE(text);
        // The local scale makes up for the layer's: 0.5 * 128 = 64 at both zooms, so the text has
        // a world scale of 0.5 at zoom 1 and the zoom alone enlarges it.
        EXPECT_NEAR(text->Owner().LocalScale().y, 0.5f / layerScale, 0.01f);
        const float height = text->WorldBounds().Height() / layerScale;
        // The product is 172.8 canvas pixels at zoom 1 and 345.6 at zoom 2.
        EXPECT_NEAR(height, 40 * 1.35f * 0.05f * 0.5f * zoom / layerScale, 2.0f) << "a line of the font's size";
        const Rect box = inked(Screenshot(zoom == 1.0f ? "canvas_text_node" : "canvas_text_node_zoomed"));
        // The zoom is about the canvas origin, so the node appears at (100, 300) and then at (200,
        // 600).
        const Vec2 node = Vec2(100, 300) * zoom;
        EXPECT_GE(box.min.y, node.y - 4.0f) << "lifted by its height, it stands on its node";
        // Ink may start somewhat above the node because the line is taller than its capitals: at
        // zoom 1 the lowest lit pixel must lie between 296 and about 360.
        EXPECT_LE(box.min.y, node.y + height * 0.35f);
        EXPECT_LE(box.max.y, node.y + height + 4.0f);
        EXPECT_GT(box.max.y - box.min.y, height * 0.4f);
        EXPECT_NEAR(box.min.x, node.x, 0.15f * height) << "from its left edge";
        ASSERT_TRUE(CanvasManager::RemoveObject("sign"));
        // Removal is deferred, so it is applied here; otherwise the next pass would not start from
        // a newly built text at the new zoom.
        CanvasManager::ApplyDeletion();
    }

    CanvasManager::SetCameraScale(1.0f);
    ASSERT_TRUE(CanvasManager::AddObject("sign", "sign"));
    CanvasManager::SetColor("sign", {1, 0, 0, 0.5f});
    RunFrames(1);
    // The reddest pixel stands for the inside of a letter, as pixels on the edge of a glyph are
    // only partly covered and darker.
    Pixel brightest{};
    const Bitmap tinted = Screenshot("canvas_text_node_tinted");
    for (int y = 0; y < tinted.Height(); ++y) {
        for (int x = 0; x < tinted.Width(); ++x) {
            brightest = tinted.At(x, y).r > brightest.r ? tinted.At(x, y) : brightest;
        }
    }
    // Full red at alpha 0.5 over black gives 128, or 0x80; without the alpha it would be #FF0000.
    EXPECT_THAT(brightest, IsColor("#800000", 12)) << "a tint reaches the text, and its alpha too";
}

// Order in the XML decides: both tag elements come after the first figure and before the second,
// at different depths. The node's scale of 2 puts the second figure 200 pixels to the left, so
// each pair of probes differs by 200 in x and looks at the same spot of both figures.
TEST_F(KindsTest, TagsInANestedSubtreeReachAFigureBuiltBeforeThemAndNotOneAfter) {
    ASSERT_TRUE(LoadScene(R"(<node name="Pip" layer="middle" x="360" y="300" scale="2">
        <node><dragonbones path="figures/pip/pip_ske.json" armature="pip"/>
          <node><dragonbonestags tags="eyes:closed"/></node></node>
        <dragonbonestags tags="mouth:"/>
        <node><dragonbones path="figures/pip/pip_ske.json" armature="pip" x="-100"/></node></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("Pip", "Pip"));
    CanvasManager::ApplyLoad();
    RunFrames(1);
    const Bitmap screen = Screenshot("canvas_nested_tags");
    EXPECT_THAT(At(screen, {320, 828}), IsColor("#F4ECD8", 24)) << "closed eyes on the first figure";
    EXPECT_THAT(At(screen, {360, 744}), IsColor("#F4ECD8", 24)) << "no mouth on it either, so the face shows";
    EXPECT_THAT(At(screen, {120, 828}), IsColor("#141C33", 24)) << "the later figure keeps its open eyes";
    EXPECT_THAT(At(screen, {160, 744}), IsColor("#F08020", 24)) << "and its mouth";
}

// A value without a colon belongs to the key before it, so "half" joins "eye".
TEST(SlotTags, ReadKeysAndValuesInOrder) {
    EXPECT_THAT(canvas::ParseSlotTags("eye:open,half,mouth:smile"),
                ElementsAre(Pair("eye", ElementsAre("open", "half")), Pair("mouth", ElementsAre("smile"))));
    // Values before the first key go under "tag"; the empty value between two commas and the entry
    // with an empty key are dropped.
    EXPECT_THAT(canvas::ParseSlotTags("a,,b,:x"), ElementsAre(Pair("tag", ElementsAre("a", "b"))));
    // A key without values is kept with an empty list, which is how "mouth:" in a scene can ask
    // for no mouth at all.
    EXPECT_THAT(canvas::ParseSlotTags("eye:,eye:closed,hat:"),
                ElementsAre(Pair("eye", ElementsAre("closed")), Pair("hat", testing::IsEmpty())));
}

TEST_F(KindsTest, ScreenFitCoversFitsOrAlignsASpriteWithTheScreen) {
    // The main camera shows 10 units high on a screen of aspect 9 : 16.
    using Fit = canvas::ScreenFit;
    // One unit per pixel makes the sprite 1920 by 1080 units against a view of 5.625 by 10.
    // NOBORDER takes the larger ratio, 10 / 1080, and SHOWALL the smaller, 5.625 / 1920. The
    // latter leaves a height of about 3.16, so the bottom pivot moves the centre to about -3.42,
    // while EXACTFIT scales each axis by itself and leaves no room to shift.
    const struct {
        Fit::FitType type;
        Fit::Y_Pivot pivot;
        Vec2 scale;
        float y;
    } cases[] = {
        {Fit::FitType::NOBORDER, Fit::Y_Pivot::CENTER, Vec2(10.0f / 1080), 0.0f},
        {Fit::FitType::SHOWALL, Fit::Y_Pivot::BOTTOM, Vec2(10.0f * 0.5625f / 1920),
         -(10.0f - 1080 * 10.0f * 0.5625f / 1920) / 2},
        {Fit::FitType::EXACTFIT, Fit::Y_Pivot::TOP, {10.0f * 0.5625f / 1920, 10.0f / 1080}, 0.0f},
    };
    for (const auto& [type, pivot, scale, y] : cases) {
        Object& object = Object::Create("Backdrop");
        object.AddComponent<SpriteRenderer>().sprite =
            Sprite::Create(Texture::FromBitmap(Bitmap(1920, 1080)), Vec2(0.5f), 1.0f);
        auto& fit = object.AddComponent<Fit>();
        fit.Type = type;
        fit.yPivot = pivot;
        fit.Fit();
        EXPECT_NEAR(object.LocalScale().x, scale.x, 1e-6f);
        EXPECT_NEAR(object.LocalScale().y, scale.y, 1e-6f);
        EXPECT_NEAR(object.LocalPosition().y, y, 1e-4f);
    }
}

TEST_F(KindsTest, AnimationEventsSendMessagesAndRepeatSounds) {
    Object& target = Object::Create("Target");
    auto& events = Object::Create("Events").AddComponent<canvas::AnimationEvents>();
    events.SFXs = {AudioClip::FromSamples("chime", std::vector<float>(200, 0.1f))};
    // The argument is split at semicolons into object name, function name and an optional
    // parameter; the object is looked up by name.
    events.CallFunc("Target;Fit");
    events.CallFunc("Nobody;Fit;1");
    EXPECT_TRUE(log.Contains("goName:Nobody functionName:Fit param:1"));
    (void)target;

    // An amount that is not a number throws, while an unknown clip further down is only logged.
    EXPECT_THROW(events.PlaySound("chime;two"), Error);
    events.PlaySound("chime;3;0.5");
    EXPECT_TRUE(log.Contains("clip:chime - amount:3 - time:0.5"));
    // Amount and time both default to 1 when left out.
    events.PlaySound("missing");
    EXPECT_TRUE(log.Contains("clip:missing - amount:1 - time:1"));
}

TEST_F(KindsTest, TouchParticlesThrowSparksWhereThePointerGoesDownAndClearThemAway) {
    auto& touch = Object::Create("Touch").AddComponent<canvas::TouchParticles>();
    touch.Owner().SetLayer(CameraManager::GetCameraLayer(CameraManager::CAMERA_TYPE::FOREGROUND));
    touch.myCanvas = CameraManager::GetCamera(CameraManager::CAMERA_TYPE::FOREGROUND);
    touch.particlesAsset = Template::LoadResource("Prefabs/Canvas/TouchSparkle");
    ASSERT_TRUE(touch.particlesAsset);
    SyntheticInput::PressPointer({90, 160});
    // The press is held over two frames so that the component sees the pointer go down before it
    // is released.
    RunFrames(2);
    SyntheticInput::ReleasePointer({90, 160});
    ASSERT_EQ(CountOf<ParticleSystem>(), 1U);
    RunFrames(12);
    const Bitmap sparks = Screenshot("canvas_touch_sparks");
    int lit = 0;
    // The region reaches 60 pixels to each side of the tap at (90, 160).
    for (int y = 100; y < 220; ++y) {
        for (int x = 30; x < 150; ++x) {
            lit += sparks.At(x, y).r > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20) << "sparks around the tap";
    EXPECT_NEAR(FindComponent<ParticleSystem>()->Owner().Position().x, 0.0f, 0.05f) << "the middle of the screen";
    RunSeconds(1.0);
    // The system has to remove itself once its sparks are over; otherwise each tap would leave one
    // behind.
    EXPECT_EQ(CountOf<ParticleSystem>(), 0U);
}

}  // namespace
}  // namespace quillora::test
