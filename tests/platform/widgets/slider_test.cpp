/*
 * Clicks, drags and presses keys on a slider and a scrollbar built from templates, and checks the
 * value, the pixels and the changes that listeners hear. The pointer's place along the track gives
 * the value: from x = 20 to 180 with a range of 10, one unit is 16 pixels, so 3 stands at x = 68.
 * Drag walks the pointer in four equal steps, and the lists of heard values depend on that.
 */
#include "platform/widgets/slider.h"

#include "platform/scene/template.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/scrollbar.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

/// A slider 160 wide and 20 high in the middle of the window, from x = 20 to 180, with its value from 0 to 10.
class SliderTest : public WidgetTest {
protected:
    SliderTest() {
        AddResource("Volume.xml", R"(<Widget anchorMin="0.5" anchorMax="0.5" sizeDelta="160 20">
            <Image color="#303040"/>
            <Slider minValue="0" maxValue="10" wholeNumbers="true" value="3" fillRect="Fill" handleRect="Handle"/>
            <Widget name="Fill Area" anchorMin="0" anchorMax="1" sizeDelta="0">
                <Widget name="Fill" anchorMin="0" anchorMax="0 1" sizeDelta="0"><Image color="#C0304A"/></Widget>
            </Widget>
            <Widget name="Handle Slide Area" anchorMin="0" anchorMax="1" sizeDelta="0">
                <Widget name="Handle" sizeDelta="12 28"><Image color="#F4ECD8"/></Widget>
            </Widget>
        </Widget>)");
        // The listener is connected once the template stands, so heard collects what changes from
        // then on.
        slider = Instantiate("Volume", Root())->GetComponent<Slider>();
        slider->onValueChanged.Connect(*slider, [this](float value) { heard.push_back(value); });
    }

    Handle<Slider> slider;
    // The values in the order they were announced; a move that ends on the same value adds
    // nothing.
    std::vector<float> heard;
};

TEST_F(SliderTest, TheTemplatesValuePlacesTheFillAndTheHandle) {
    RunFrames();
    const Bitmap screen = Screenshot("slider");
    EXPECT_EQ(slider->Value(), 3.0f);
    EXPECT_THAT(screen.At(40, 100), IsColor("#C0304A"));
    EXPECT_THAT(screen.At(68, 100), IsColor("#F4ECD8")) << "the handle stands at 3 of 10";
    // The handle is 28 high on a bar of 20, so it covers y = 86 to 114 while the bar ends at 110.
    EXPECT_THAT(screen.At(68, 112), IsColor("#F4ECD8")) << "and stands out of the bar";
    EXPECT_THAT(screen.At(150, 100), IsColor("#303040"));
    EXPECT_TRUE(heard.empty()) << "a template's value is no change";
}

TEST_F(SliderTest, AClickSetsTheValueAndADragTakesTheHandleWithoutAJump) {
    Click({164, 100});
    // (164 - 20) / 16 = 9.
    EXPECT_EQ(slider->Value(), 9.0f);
    // Taken 4 pixels right of its centre, the handle keeps that distance from the pointer.
    Drag({168, 100}, {120, 100});
    // The handle's centre follows 4 pixels behind the pointer: 120 - 4 = 116, and (116 - 20) / 16
    // = 6. Without that distance the press itself would already shift the centre to 168.
    EXPECT_EQ(slider->Value(), 6.0f);
    Drag({116, 100}, {300, 90});
    EXPECT_EQ(slider->Value(), 10.0f) << "clamped at the end";
    // 9 is the click. The first drag passes centres 152, 140, 128 and 116, which round to 8, 7 and
    // 6 with one repeat. The second goes by steps of 46: 162 rounds to 9, and the rest lie past
    // the end at 10.
    EXPECT_EQ(heard, (std::vector<float>{9, 8, 7, 6, 9, 10}));

    slider->SetInteractable(false);
    Click({30, 100});
    EXPECT_EQ(slider->Value(), 10.0f);
}

TEST_F(SliderTest, ArrowKeysMoveItWhileItIsSelected) {
    SyntheticInput::PressKey(Key::Right);
    RunFrames();
    EXPECT_EQ(slider->Value(), 3.0f) << "not selected yet";

    // Pressing the handle at its centre selects the slider and leaves the value at 3.
    Click({68, 100});
    for (Key key : {Key::Right, Key::Right, Key::Left, Key::Up}) {
        SyntheticInput::PressKey(key);
        RunFrames();
        SyntheticInput::ReleaseKey(key);
    }
    // 3 + 1 + 1 - 1 = 4.
    EXPECT_EQ(slider->Value(), 4.0f) << "a horizontal slider ignores up and down";

    slider->direction = SlideDirection::RightToLeft;
    SyntheticInput::PressKey(Key::Right);
    RunFrames();
    EXPECT_EQ(slider->Value(), 3.0f) << "reversed, the right arrow goes towards the start";
}

TEST_F(SliderTest, EachDirectionReadsThePointerFromItsOwnStart) {
    Object& square = slider->Owner();
    square.GetComponent<RectTransform>()->SetSizeDelta({160, 160});
    // With whole numbers on, 2.5 and 7.5 would be rounded away.
    slider->SetWholeNumbers(false);
    // Without a handle the fill's area takes the pointer, and no handle left across the way can be hit instead.
    slider->handleRect = nullptr;
    const std::vector<std::pair<SlideDirection, float>> cases = {
        {SlideDirection::LeftToRight, 2.5f},
        {SlideDirection::RightToLeft, 7.5f},
        {SlideDirection::BottomToTop, 7.5f},
        {SlideDirection::TopToBottom, 2.5f},
    };
    for (const auto& [direction, expected] : cases) {
        slider->direction = direction;
        // A quarter from the left and three quarters from the bottom; the pointer is at the pixel's centre.
        Click({60, 140});
        // The square covers 20 to 180 both ways. The pixel's centre is at 60.5, which reads (60.5
        // - 20) / 16 = 2.53, so the tolerance has to take in half a pixel.
        EXPECT_NEAR(slider->Value(), expected, 0.05f) << static_cast<int>(direction);
    }
    slider->SetValue(-4.0f);
    EXPECT_EQ(slider->Value(), 0.0f);
    slider->SetRange(2.0f, 4.0f);
    // The new range moves the value too: 0 lies below 2 and is raised to it.
    EXPECT_EQ(slider->Value(), 2.0f);
}

TEST_F(WidgetTest, AScrollbarHandleShowsItsSizeAndMovesByStepsAndPages) {
    AddResource("Bar.xml", R"(<Widget anchorMin="0.5" anchorMax="0.5" sizeDelta="20 160">
        <Image color="#303040"/>
        <Scrollbar direction="BottomToTop" size="0.25" numberOfSteps="5" handleRect="Area/Handle"/>
        <Widget name="Area" anchorMin="0" anchorMax="1" sizeDelta="0">
            <Widget name="Handle" anchorMin="0" anchorMax="1" sizeDelta="0"><Image color="#F4ECD8"/></Widget>
        </Widget>
    </Widget>)");
    const Handle<Scrollbar> bar = Instantiate("Bar", Root())->GetComponent<Scrollbar>();
    std::vector<float> heard;
    bar->onValueChanged.Connect(*bar, [&](float value) { heard.push_back(value); });
    RunFrames();
    // The bar covers y = 20 to 180, so a quarter of it is 40 and the handle ends at y = 60.
    EXPECT_THAT(CaptureScreen().At(100, 30), IsColor("#F4ECD8")) << "a quarter of the bar at its start";
    EXPECT_THAT(CaptureScreen().At(100, 70), IsColor("#303040"));

    Click({100, 150});
    EXPECT_NEAR(bar->Value(), 0.25f, 1e-5f) << "a click beside the handle moves it by a page, to the nearest step";
    // Taken at 80 and dragged up by 40, the handle goes a third of its way and falls on the nearest step.
    Drag({100, 80}, {100, 120});
    // The handle is 40 of 160, which leaves 120 to travel: 0.25 + 40 / 120 = 0.58. Five steps lie
    // at 0, 0.25, 0.5, 0.75 and 1, and 0.5 is nearest.
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-5f);
    Drag({100, 120}, {100, 400});
    EXPECT_EQ(bar->Value(), 1.0f);
    // One entry for each gesture: pointer moves that fall on the step already held are not
    // announced.
    EXPECT_EQ(heard.size(), 3U);
}

}  // namespace
}  // namespace quillora::test
