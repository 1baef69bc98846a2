/*
 * Checks how a canvas clips, fades, scales, sorts and aims its widgets, mostly by reading single
 * pixels back from a captured screen. Several tests put the same question to the pointer router,
 * because what is drawn and what can be hit have to agree. The scene is 200 x 200 pixels with y
 * counted upwards unless a test resizes the window, so a block centred on the root lies about
 * (100, 100). Samples are placed just inside or just outside the edge being tested.
 */
#include "platform/widgets/canvas.h"

#include "platform/widgets/button.h"
#include "platform/widgets/mask.h"
#include "platform/widgets/pointer_router.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

using CanvasTest = WidgetTest;

TEST_F(CanvasTest, ARectMaskCutsWhatIsBelowItOnWholePixels) {
    // A width of 60.5 about x = 80 puts the edges at 49.75 and 110.25, between pixels, so the test
    // can tell rounding to 50 and 110 from a partly covered edge.
    RectTransform& window = AddWidget("Window", Root(), Vec2(0.5f), Vec2(0.5f), {60.5f, 40}, {-20, 0});
    window.Owner().AddComponent<RectMask2D>();
    AddBlock("Inner", window.Owner(), "#FF0000", Vec2(0.5f), Vec2(0.5f), {150, 150});
    RectTransform& nested = AddWidget("Nested", window.Owner(), Vec2(0.5f), Vec2(0.5f), {40, 100}, {30, 0});
    nested.Owner().AddComponent<RectMask2D>();
    AddBlock("Deeper", nested.Owner(), "#00FF00", Vec2(0.5f), Vec2(0.5f), {150, 150});

    const Bitmap screen = Screenshot("widgets_rect_mask");
    // The window spans x 50..110 and y 80..120; the nested mask 90..130 and 50..150, of which 90..110 is shared.
    EXPECT_THAT(screen.At(50, 80), IsColor("#FF0000"));
    // The unrounded edge at 49.75 would cover a quarter of this pixel; pure black shows that the
    // cut falls on a whole one.
    EXPECT_THAT(screen.At(49, 100), IsColor("#000000"));
    EXPECT_THAT(screen.At(60, 120), IsColor("#000000"));
    EXPECT_THAT(screen.At(89, 100), IsColor("#FF0000"));
    EXPECT_THAT(screen.At(95, 119), IsColor("#00FF00"));
    // x = 112 lies inside the nested mask's 90..130 but beyond the window's right edge at 110.
    EXPECT_THAT(screen.At(112, 100), IsColor("#000000")) << "the nested mask is cut by the outer one";
    EXPECT_THAT(screen.At(95, 125), IsColor("#000000"));

    // The pointer reaches only what shows.
    EXPECT_EQ(Shared<PointerRouter>().Raycast({95, 100})->Owner().Name(), "Deeper");
    // Deeper's own rectangle reaches from x 35 to 185 and so includes this point, but its mask
    // starts at 90, which leaves Inner as the topmost hit.
    EXPECT_EQ(Shared<PointerRouter>().Raycast({60, 100})->Owner().Name(), "Inner");
    // Inner spans x 5..155 and would be hit here if the window did not cut it off at 50.
    EXPECT_FALSE(Shared<PointerRouter>().Raycast({30, 100}));
}

TEST_F(CanvasTest, AMaskShowsWhatIsBelowItOnlyWhereItsImageIsOpaque) {
    Image& circle = AddBlock("Portrait", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {128, 128});
    circle.sprite = Sprite::LoadResource("Widgets/Circle");
    // Without the sprite there would be no round shape to test, so the test stops here.
    ASSERT_TRUE(circle.sprite);
    auto& mask = circle.Owner().AddComponent<Mask>();
    AddBlock("Picture", circle.Owner(), "#2040FF", Vec2(0.5f), Vec2(0.5f), {200, 200});

    mask.showMaskGraphic = false;
    Bitmap screen = Screenshot("widgets_mask");
    EXPECT_THAT(screen.At(100, 100), IsColor("#2040FF"));
    // Sixty pixels above the centre, just within the circle's radius of 64.
    EXPECT_THAT(screen.At(100, 160), IsColor("#2040FF"));
    // Fifty-six pixels out on both axes is about 79 from the centre: inside the 128 x 128 square
    // but outside the circle.
    EXPECT_THAT(screen.At(44, 44), IsColor("#000000")) << "outside the circle, in the square's corner";
    EXPECT_THAT(screen.At(20, 100), IsColor("#000000"));

    mask.showMaskGraphic = true;
    // An alpha of 0x80 lets about half of the mask's white through: red becomes 32 * 0.5 + 255 *
    // 0.5, about 143 or 8F, and green about 159 or 9F.
    circle.Owner().FindByName("Picture")->GetComponent<Image>()->color = *Color::Parse("#2040FF80");
    screen = CaptureScreen();
    EXPECT_THAT(screen.At(100, 100), IsColor("#8F9FFF", 3))
        << "the mask's own white image under the half-clear picture";
}

TEST_F(CanvasTest, GroupAlphasMultiplyAndAnIgnoringGroupStartsAfresh) {
    Image& outer = AddBlock("Outer", Root(), "#FFFFFF", Vec2(0.0f), Vec2(0.5f, 1));
    outer.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& inner = AddBlock("Inner", outer.Owner(), "#FFFFFF", Vec2(0.0f), {1, 0.5f});
    inner.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
    // Apart takes the upper half of Outer and Inner the lower, so each is blended over Outer alone
    // and not over the other.
    Image& apart = AddBlock("Apart", outer.Owner(), "#FFFFFF", {0, 0.5f}, Vec2(1.0f));
    auto& own = apart.Owner().AddComponent<CanvasGroup>();
    own.alpha = 0.75f;
    // Without this the group's alpha would be 0.5 * 0.75 = 0.375.
    own.ignoreParentGroups = true;

    const Bitmap screen = CaptureScreen();
    // Outer is drawn at 0.5; over it Inner at 0.25 and Apart at 0.75 of white.
    EXPECT_THAT(screen.At(50, 50), IsColor(Pixel{159, 159, 159, 255}, 3));
    // Outer leaves 127.5 over black. Apart gives 0.75 * 255 + 0.25 * 127.5, about 223; Inner, in
    // the check above, 0.25 * 255 + 0.75 * 127.5, about 159.
    EXPECT_THAT(screen.At(50, 150), IsColor(Pixel{223, 223, 223, 255}, 3));
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(inner.Owner()), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(apart.Owner()), 0.75f);
}

TEST_F(CanvasTest, AGroupCanLetThePointerThroughAndDisableItsControls) {
    Image& back = AddBlock("Back", Root(), "#FFFFFF");
    auto& behind = back.Owner().AddComponent<Button>();
    Image& front = AddBlock("Front", Root(), "#808080", Vec2(0.5f), Vec2(0.5f), {100, 100});
    auto& inFront = front.Owner().AddComponent<Button>();
    auto& group = front.Owner().AddComponent<CanvasGroup>();
    std::vector<std::string> clicked;
    behind.onClick.Connect(behind, [&] { clicked.emplace_back("behind"); });
    inFront.onClick.Connect(inFront, [&] { clicked.emplace_back("front"); });

    Click({100, 100});
    // A group that is not interactable still stops the pointer, so the second click is swallowed:
    // Front is disabled and Back stays covered.
    group.interactable = false;
    RunFrames();
    Click({100, 100});
    EXPECT_EQ(inFront.CurrentState(), Selectable::State::Disabled);
    group.blocksRaycasts = false;
    Click({100, 100});
    // Three clicks but two entries: the first reached Front, the second nobody, and the third
    // passed through to Back.
    EXPECT_EQ(clicked, (std::vector<std::string>{"front", "behind"}));
}

TEST_F(CanvasTest, AScalerKeepsTheLayoutInProportionAtTwoWindowSizes) {
    auto& scaler = Root()->AddComponent<CanvasScaler>();
    scaler.mode = CanvasScaler::Mode::ScaleWithScreenSize;
    scaler.referenceResolution = {100, 200};
    scaler.matchWidthOrHeight = 0.0f;
    // A bar a quarter of the reference width wide, 10 in from the bottom-left corner.
    AddBlock("Bar", Root(), "#FFFFFF", Vec2(0.0f), Vec2(0.0f), {25, 20}, {22.5f, 20});

    struct Case {
        glm::ivec2 window;
        // Zero scales by the window's width and one by its height, each against the 100 x 200
        // reference. A 300 x 300 window thus gives 300 / 100 = 3 or 300 / 200 = 1.5.
        float match;
        float scale;
    };
    for (const Case c : {Case{{200, 400}, 0.0f, 2.0f}, Case{{300, 300}, 0.0f, 3.0f}, Case{{300, 300}, 1.0f, 1.5f}}) {
        Shared<Window>().Resize(c.window.x, c.window.y);
        scaler.matchWidthOrHeight = c.match;
        RunFrames();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        const Bitmap screen = CaptureScreen();
        // The bar ends at 22.5 + 12.5 = 35 units. At a scale of 1.5 that is 52.5, cut to 52, a
        // half-covered pixel; the samples at 51 and 53 step round it.
        const int right = static_cast<int>(35 * c.scale);
        EXPECT_THAT(screen.At(static_cast<int>(10 * c.scale) + 1, static_cast<int>(10 * c.scale) + 1),
                    IsColor("#FFFFFF"));
        EXPECT_THAT(screen.At(right - 1, static_cast<int>(29 * c.scale)), IsColor("#FFFFFF"));
        EXPECT_THAT(screen.At(right + 1, static_cast<int>(20 * c.scale)), IsColor("#000000"));
    }
    // Constant pixel size follows the desktop's density, so a unit is always the same size to the eye.
    scaler.mode = CanvasScaler::Mode::ConstantPixelSize;
    scaler.scaleFactor = 1.5f;
    // The second argument is the density, so the result is 1.5 * 2 = 3; the window's size plays no
    // part in this mode.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({300, 300}, 2.0f), 3.0f);
}

TEST_F(CanvasTest, ANestedCanvasWithItsOwnSortingIsDrawnAndHitAboveALaterOne) {
    Image& raised = AddBlock("Raised", Root(), "#FF0000", Vec2(0.5f), Vec2(0.5f), {100, 100});
    auto& nested = raised.Owner().AddComponent<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 5;
    auto& later = Object::Create("Later").AddComponent<Canvas>();
    // Above the root canvas but below the nested one's 5, so Cover has to hide the root's widgets
    // and not Raised.
    later.sortingOrder = 1;
    AddBlock("Cover", later.Owner(), "#0000FF");

    const Bitmap screen = CaptureScreen();
    EXPECT_THAT(screen.At(100, 100), IsColor("#FF0000"));
    EXPECT_THAT(screen.At(10, 10), IsColor("#0000FF"));
    EXPECT_EQ(Shared<PointerRouter>().Raycast({100, 100})->Owner().Name(), "Raised");

    // The order of 5 is still set but no longer counts: Raised falls back to the root's place,
    // under Cover.
    nested.overrideSorting = false;
    EXPECT_THAT(CaptureScreen().At(100, 100), IsColor("#0000FF")) << "without its own order it is part of the root";
}

TEST_F(CanvasTest, ATurnedAndScaledWidgetIsDrawnAndHitWhereItShows) {
    Image& bar = AddBlock("Bar", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {80, 20});
    bar.Owner().SetLocalEulerAngles({0, 0, 90});
    // The scale runs along the bar's own length, which the turn has stood upright: 80 * 1.5 = 120
    // tall, from y 40 to 160, while x runs from 90 to 110.
    bar.Owner().SetLocalScale({1.5f, 1, 1});
    // Now 20 wide and 120 tall about the centre.
    const Bitmap screen = Screenshot("widgets_turned");
    EXPECT_THAT(screen.At(100, 45), IsColor("#FFFFFF"));
    EXPECT_THAT(screen.At(100, 35), IsColor("#000000"));
    EXPECT_THAT(screen.At(125, 100), IsColor("#000000"));
    EXPECT_TRUE(Shared<PointerRouter>().Raycast({105, 150}));
    // The unturned bar would reach from x 60 to 140 and be hit here, so a miss shows that the test
    // uses the turned shape.
    EXPECT_FALSE(Shared<PointerRouter>().Raycast({130, 100}));
}

TEST_F(CanvasTest, ACameraCanvasIsDrawnIntoItsCamerasTarget) {
    auto& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.targetTexture = Texture::RenderTarget(50, 50);
    camera.clear = true;
    canvas->camera = camera;
    AddBlock("Corner", Root(), "#00FF00", Vec2(0.0f), Vec2(0.0f), {10, 10}, {5, 5});
    RunFrames();
    // The root takes the size of the camera's target instead of the window's 200 x 200.
    EXPECT_EQ(Root()->GetComponent<RectTransform>()->Size(), Vec2(50, 50));
    EXPECT_THAT(CaptureScreen().At(5, 5), IsColor("#000000")) << "not on the screen";
}

}  // namespace
}  // namespace quillora::test
