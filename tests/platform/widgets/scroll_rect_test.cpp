/*
 * Drives scroll views with a synthetic wheel and pointer and reads back where the content stands.
 * Each list comes from an XML template, and a frame is run after it is instantiated so that the
 * layout has settled before the first input. Pointer positions are window pixels with y upwards,
 * in a window of 200 x 200, so the expected offsets can be worked out by hand from the template's
 * sizes. Drag moves the pointer in four equal steps, and scrolling starts at the step that takes
 * it far enough from the press, so the content moves by less than the whole drag.
 */
#include "platform/widgets/scroll_rect.h"

#include "platform/scene/template.h"
#include "platform/widgets/button.h"
#include "platform/widgets/slider.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

/// A list of eight rows of 50 seen through a viewport of 100 x 100, from x = 40 to 140 and y = 50 to 150, with a
/// vertical bar on its right. Row 1 is a button.
class ScrollRectTest : public WidgetTest {
protected:
    // The rows hang from the content's top edge, each 50 below the one before, and 8 x 50 makes
    // the content's height of 400. With a view of 100 that leaves 300 to scroll, the figure behind
    // the offsets in the tests. Even rows are red and odd ones cream, so a pixel's colour tells
    // which kind of row it shows. The rows go into the outer template through its single
    // placeholder; any other brace added there would have to be doubled for fmt.
    ScrollRectTest() {
        std::string rows;
        for (int i = 0; i < 8; ++i) {
            rows += fmt::format(R"(<Widget name="Row{0}" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 50"
                anchoredPosition="0 {1}"><Image color="{2}"/>{3}</Widget>)",
                                i, -50 * i, i % 2 == 0 ? "#C0304A" : "#F4ECD8", i == 1 ? "<Button/>" : "");
        }
        AddResource("List.xml", fmt::format(R"(<Widget anchorMin="0.5" anchorMax="0.5" sizeDelta="120 100">
            <Image color="#1B2238"/>
            <ScrollRect content="Viewport/Content" viewport="Viewport" horizontal="false" verticalScrollbar="Bar"/>
            <Widget name="Viewport" anchorMin="0" anchorMax="1" sizeDelta="-20 0" anchoredPosition="-10 0">
                <RectMask2D/>
                <Widget name="Content" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 400">{}</Widget>
            </Widget>
            <Widget name="Bar" anchorMin="1 0" anchorMax="1 1" pivot="1 0.5" sizeDelta="20 0">
                <Image color="#303040"/><Scrollbar direction="BottomToTop" handleRect="Area/Handle"/>
                <Widget name="Area" anchorMin="0" anchorMax="1" sizeDelta="0">
                    <Widget name="Handle" anchorMin="0" anchorMax="1" sizeDelta="0"><Image color="#8FA3FF"/></Widget>
                </Widget>
            </Widget>
        </Widget>)",
                                            rows));
        scroll = Instantiate("List", Root())->GetComponent<ScrollRect>();
        content = scroll->content;
        RunFrames();
    }

    // 0 shows the top of the list and 300 its end; the value grows as the content moves up. Below
    // 0 the content is pulled down past its start.
    float ContentY() const { return content->AnchoredPosition().y; }

    Handle<ScrollRect> scroll;
    Handle<RectTransform> content;
};

TEST_F(ScrollRectTest, TheWheelScrollsByTheSensitivityAsFarAsTheEnds) {
    SyntheticInput::MovePointer({90, 100});
    SyntheticInput::TurnWheel({0, -1});
    RunFrames();
    // One notch is worth 40 here, the sensitivity that the template leaves at its default.
    EXPECT_EQ(ContentY(), 40.0f) << "turned towards the user, the wheel shows what lies below";
    SyntheticInput::TurnWheel({0, -20});
    RunFrames(2);
    // Twenty more notches ask for 800, but the content stops at 400 - 100 = 300. The normalized
    // position runs the other way from the offset: 0 at the bottom, 1 at the top.
    EXPECT_EQ(ContentY(), 300.0f);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(scroll->verticalScrollbar->Value(), 0.0f);
    // The handle's share is the view over the content, 100 / 400.
    EXPECT_NEAR(scroll->verticalScrollbar->Size(), 0.25f, 1e-5f);

    SyntheticInput::TurnWheel({0, 100});
    RunFrames(2);
    EXPECT_EQ(ContentY(), 0.0f);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, LetGoTheContentGlidesOnAndSlowsDown) {
    Drag({90, 60}, {90, 100});
    const float released = ContentY();
    EXPECT_GT(released, 20.0f);
    std::vector<float> steps;
    float last = released;
    for (int frame = 0; frame < 6; ++frame) {
        RunFrames();
        steps.push_back(ContentY() - last);
        last = ContentY();
    }
    EXPECT_GT(steps.front(), 0.0f);
    // With std::greater the steps must never grow from one frame to the next; two equal steps
    // would still pass.
    EXPECT_TRUE(std::ranges::is_sorted(steps, std::greater<>())) << "each frame it moves less";
    RunSeconds(3.0);
    // An exact zero: the glide has to end, not just become too slow to see. The bounds below show
    // that it came to rest by itself, short of the end at 300.
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
    const float rest = ContentY();
    EXPECT_GT(rest, last);
    EXPECT_LT(rest, 300.0f);
    RunFrames();
    EXPECT_EQ(ContentY(), rest);

    scroll->inertia = false;
    Drag({90, 60}, {90, 100});
    const float stopped = ContentY();
    RunFrames(5);
    EXPECT_EQ(ContentY(), stopped) << "without inertia it stops with the finger";
}

TEST_F(ScrollRectTest, PulledPastTheTopItStretchesAndSpringsBackOrStops) {
    const std::vector<std::pair<ScrollRect::MovementType, bool>> cases = {
        {ScrollRect::MovementType::Elastic, true},
        {ScrollRect::MovementType::Clamped, false},
    };
    for (const auto& [type, stretches] : cases) {
        scroll->movementType = type;
        // The pointer is moved by hand instead of with Drag because the stretch has to be read
        // while the button is still down. The press at 140 lies on row 0, and after a first step
        // of 15 the drag starts at 125, which leaves 45 of pull.
        SyntheticInput::PressPointer({90, 140});
        RunFrames();
        for (float y : {125.0f, 110.0f, 95.0f, 80.0f}) {
            SyntheticInput::MovePointer({90, y});
            RunFrames();
        }
        if (stretches) {
            // Pulled 45 past the top, it shows less than half of that.
            EXPECT_LT(ContentY(), -10.0f);
            EXPECT_GT(ContentY(), -50.0f);
        } else {
            // The elastic round before may leave the content up to 0.01 off, yet here it must
            // stand at exactly 0 while pulled.
            EXPECT_EQ(ContentY(), 0.0f);
        }
        SyntheticInput::ReleasePointer({90, 80});
        RunSeconds(1.0);
        EXPECT_NEAR(ContentY(), 0.0f, 0.01f) << static_cast<int>(type);
        EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
    }
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndClicksNothing) {
    int clicks = 0;
    int begun = 0;
    int ended = 0;
    const Handle<Button> button = content->Owner().Find("Row1")->GetComponent<Button>();
    button->onClick.Connect(*button, [&] { ++clicks; });
    scroll->onBeginDrag.Connect(*scroll, [&](const PointerEvent&) { ++begun; });
    scroll->onEndDrag.Connect(*scroll, [&](const PointerEvent&) { ++ended; });
    // Without inertia the content stays where the drag leaves it, so the click further down can
    // count on the row's new place.
    scroll->inertia = false;

    // Row 1 is at y = 50 to 100. The drag begins 10 pixels on, at 75.
    Drag({90, 60}, {90, 120});
    // Moved up by 45, row 1 covers y = 95 to 145, so the release at 120 is over the same button as
    // the press. It is the drag that must keep the click back, not a pointer that left the button.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::pair(begun, ended), std::pair(1, 1));
    EXPECT_NEAR(ContentY(), 45.0f, 1.0f) << "the content moves with the finger from where the drag began";
    Click({90, 110});
    EXPECT_EQ(clicks, 1) << "a click still reaches the button";
}

TEST_F(ScrollRectTest, ADragAcrossASliderInTheListScrollsAndOneAlongItSlides) {
    // The row's own image becomes the slider's track, so the slider lies between the pointer and
    // the scroll view and both could claim the drag.
    auto& track = *content->Owner().Find("Row0")->GetComponent<Image>();
    auto& slider = track.Owner().AddComponent<Slider>();
    auto& fill = AddWidget("Fill", track.Owner(), Vec2(0.0f), Vec2(0.0f, 1.0f), Vec2(0.0f));
    slider.fillRect = fill;
    slider.SetValue(0.5f);
    scroll->inertia = false;

    // Row 0 is at y = 100 to 150, and the slider spans x = 40 to 140. The drag begins at the second step, at 125.
    Drag({90, 110}, {90, 140});
    // From 125 to 140 is 15. The press at x = 90 already reads (90 - 40) / 100 = 0.5, so the
    // slider's value holds.
    EXPECT_NEAR(ContentY(), 15.0f, 1.0f);
    EXPECT_NEAR(slider.Value(), 0.5f, 0.01f) << "the press was on its middle";
    Drag({90, 135}, {130, 135});
    // (130 - 40) / 100 = 0.9. The row now starts at y = 115, so a drag at 135 is still on it.
    EXPECT_NEAR(slider.Value(), 0.9f, 0.01f);
    EXPECT_NEAR(ContentY(), 15.0f, 1.0f);
}

TEST_F(ScrollRectTest, TheNormalizedPositionAndTheBarMoveTheContent) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(ContentY(), 150.0f);
    // No frame is run in between: a value set on the bar moves the content at once.
    scroll->verticalScrollbar->SetValue(0.0f);
    EXPECT_EQ(ContentY(), 300.0f);

    // The bar's handle, a quarter of its length, now stands at its bottom; dragged to the top it shows the start.
    Drag({150, 60}, {150, 200});
    EXPECT_EQ(ContentY(), 0.0f);

    scroll->verticalScrollbarVisibility = ScrollRect::ScrollbarVisibility::AutoHide;
    RunFrames();
    EXPECT_TRUE(scroll->verticalScrollbar->Owner().IsActiveSelf());
    content->SetSizeDelta({0, 80});
    RunFrames();
    // 80 is less than the view's 100, so nothing is left to scroll and the bar's object is
    // switched off.
    EXPECT_FALSE(scroll->verticalScrollbar->Owner().IsActiveSelf()) << "all of it fits";
    EXPECT_EQ(ContentY(), 0.0f) << "short content stays at the top";
}

TEST_F(ScrollRectTest, TheViewportClipsTheContentInPixels) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    RunFrames();
    // Half of 300 is 150, so the view shows the content from 150 to 250 below its top: row 3 in
    // the upper half and row 4 in the lower. Row 2 would begin at y = 150 and row 5 would end at y
    // = 50, hence the samples two pixels outside.
    const Bitmap screen = Screenshot("scroll_rect");
    // Rows 3 and 4 show; row 2, above the view, and row 5, below it, do not spill over.
    EXPECT_THAT(screen.At(90, 140), IsColor("#F4ECD8"));
    EXPECT_THAT(screen.At(90, 90), IsColor("#C0304A"));
    EXPECT_THAT(screen.At(90, 152), IsColor("#000000"));
    EXPECT_THAT(screen.At(90, 48), IsColor("#000000"));
    EXPECT_THAT(screen.At(150, 60), IsColor("#303040"));
    // The handle is 25 long and has 75 to travel; half way it covers y = 87.5 to 112.5.
    EXPECT_THAT(screen.At(150, 100), IsColor("#8FA3FF")) << "the handle in the middle of the bar";
}

// Uses the plain fixture, as this list brings its own template and needs no vertical bar.
TEST_F(WidgetTest, AHorizontalListLaidOutByItsGroupScrollsSideways) {
    std::string cards;
    for (int i = 0; i < 6; ++i) {
        cards +=
            fmt::format(R"(<Widget name="Card{}"><LayoutElement preferredWidth="50"/><Image color="{}"/></Widget>)", i,
                        i % 2 == 0 ? "#C0304A" : "#F4ECD8");
    }
    AddResource("Shelf.xml", fmt::format(R"(<Widget anchorMin="0.5" anchorMax="0.5" sizeDelta="100 60">
        <RectMask2D/><ScrollRect content="Content" vertical="false"/>
        <Widget name="Content" anchorMin="0" anchorMax="0 1" pivot="0 0.5" sizeDelta="0">
            <HorizontalLayoutGroup childControlWidth="true" childControlHeight="true" childForceExpandWidth="false"/>
            <ContentSizeFitter horizontalFit="PreferredSize"/>{}
        </Widget>
    </Widget>)",
                                         cards));
    const Handle<ScrollRect> scroll = Instantiate("Shelf", Root())->GetComponent<ScrollRect>();
    RunFrames();
    // Six cards of 50. The template gives the content no width of its own, so the number comes
    // from the fitter.
    EXPECT_EQ(scroll->content->Size().x, 300.0f) << "the group gives the content its width";

    // The view is x = 50 to 150. Turned towards the user, the wheel goes on to what lies to the right.
    SyntheticInput::MovePointer({100, 100});
    SyntheticInput::TurnWheel({0, -1});
    RunFrames();
    // With vertical scrolling off, the wheel's vertical turn goes to the horizontal axis, and the
    // content moves left by the same 40.
    EXPECT_EQ(scroll->content->AnchoredPosition().x, -40.0f);
    EXPECT_THAT(CaptureScreen().At(55, 100), IsColor("#C0304A")) << "card 0 now ends 10 into the view, at x = 60";

    scroll->inertia = false;
    Drag({60, 100}, {140, 110});
    EXPECT_EQ(scroll->content->AnchoredPosition().y, 0.0f) << "it does not move across";
    // The drag starts at its first step, x = 80, and has 60 left: from -40 that passes the start
    // by 20. The template sets no movement type, so the content stretches, and it springs back
    // even with inertia off.
    EXPECT_GT(scroll->content->AnchoredPosition().x, 0.0f) << "pulled past its start";
    RunSeconds(1.0);
    EXPECT_NEAR(scroll->content->AnchoredPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace quillora::test
