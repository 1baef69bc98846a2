/*
 * Drives the widgets with synthetic pointer input and checks the results a user would notice.
 * Swipes are judged by the signals heard after a drag, tabs by which page object is active and by
 * a flag on each tab's animator. The fixture sets the window size before each of its tests, so
 * pointer positions mean the same in all of them. The colour checks are direct calls and need no
 * fixture.
 */
#include <gmock/gmock.h>

#include "platform/animation/animator.h"
#include "platform/core/error.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"
#include "support/controls.h"
#include "support/runtime_test.h"
#include "ui/widgets/swipe_detector.h"
#include "ui/widgets/tab_manager.h"
#include "ui/widgets/ui_util.h"

namespace quillora::test {
namespace {

using ui::SwipeDetector;

class Widgets : public RuntimeTest {
protected:
    Widgets() { Shared<Window>().Resize(400, 400); }

    // Frames run after the press, each move and the release, so none of them shares a frame with
    // the next. Dividing by 4.0f keeps the fraction from truncating to 0; the steps are 0.25, 0.5,
    // 0.75 and 1, so the pointer is already at the end point when it is released.
    static void Drag(Vec2 from, Vec2 to) {
        SyntheticInput::PressPointer(from);
        RunFrames();
        for (int step = 1; step <= 4; ++step) {
            SyntheticInput::MovePointer(glm::mix(from, to, step / 4.0f));
            RunFrames();
        }
        SyntheticInput::ReleasePointer(to);
        RunFrames();
    }
};

TEST_F(Widgets, ADragIsASwipeAlongTheAxisItWentFurthestPastTheThreshold) {
    SwipeDetector& swipes = Object::Create("Swipes").AddComponent<SwipeDetector>();
    std::vector<std::string> heard;
    swipes.onSwipeUp.Connect(swipes, [&] { heard.push_back("up"); });
    swipes.onSwipeDown.Connect(swipes, [&] { heard.push_back("down"); });
    swipes.onSwipeLeft.Connect(swipes, [&] { heard.push_back("left"); });
    swipes.onSwipeRight.Connect(swipes, [&] { heard.push_back("right"); });
    struct Case {
        Vec2 move;
        const char* swipe;
    };
    // Positive y counts as up. A move of 90 is too short and 101 is enough, while the equal move
    // of 120 on both axes has no furthest axis and gives no swipe.
    for (const Case c : {Case{{20, 150}, "up"}, Case{{0, 90}, ""}, Case{{120, 120}, ""}, Case{{-10, -140}, "down"},
                         Case{{-130, 30}, "left"}, Case{{101, 0}, "right"}}) {
        heard.clear();
        Drag(Vec2(200, 150), Vec2(200, 150) + c.move);
        RunSeconds(0.3);
        // Joining everything heard also catches extra signals: a drag heard twice would read "up
        // up" and fail.
        EXPECT_EQ(fmt::format("{}", fmt::join(heard, " ")), c.swipe) << c.move.x << " " << c.move.y;
    }
}

TEST_F(Widgets, TabsShowTheContentOfTheTabPressed) {
    // Tabs and contents pair up by their place in the two lists. Buttons 100 wide at centres 120
    // apart leave a gap of 20, so a click lands on one tab.
    AddResource("Tabs.xml", R"(<Widget>
        <Canvas/><TabManager tabs="A, B, C" contents="PageA, PageB, PageC" tabIndex="0"/>
        <Widget name="A" sizeDelta="100 60" anchoredPosition="-120 150"><Image/><Button/><Animator/></Widget>
        <Widget name="B" sizeDelta="100 60" anchoredPosition="0 150"><Image/><Button/><Animator/></Widget>
        <Widget name="C" sizeDelta="100 60" anchoredPosition="120 150"><Image/><Button/><Animator/></Widget>
        <Widget name="PageA"/><Widget name="PageB"/><Widget name="PageC"/>
      </Widget>)");
    const Handle<Object> tabs = Instantiate("Tabs");
    RunFrames(2);
    // Names of all active pages are run together, so a page left open would give "PageAPageC".
    const auto shown = [&] {
        std::string pages;
        for (const char* page : {"PageA", "PageB", "PageC"}) {
            pages += tabs->Find(page)->IsActiveSelf() ? page : "";
        }
        return pages;
    };
    EXPECT_EQ(shown(), "PageA");
    ClickControl("C");
    EXPECT_EQ(shown(), "PageC");
    EXPECT_TRUE(tabs->Find("C")->GetComponent<Animator>()->GetBool("active"));
    EXPECT_FALSE(tabs->Find("A")->GetComponent<Animator>()->GetBool("active"));
}

TEST(Colours, GoToAndFromHexadecimal) {
    using namespace ui::UIUtils;
    // The alpha of 10 is left out of the text.
    EXPECT_EQ(colorToHex(Color::FromBytes(255, 128, 0, 10)), "FF8000");
    EXPECT_EQ(hexToColor("#FF8000"), (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(hexToColor("0x80FF0040"), (Color{128 / 255.0f, 1.0f, 0.0f, 64 / 255.0f}));
    // With nine digits the first six still give the colour, but alpha is 1 and not the 64 / 255
    // read from eight.
    EXPECT_EQ(hexToColor("80FF00407"), (Color{128 / 255.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_THROW(hexToColor("#FF80"), Error);
    EXPECT_THROW(hexToColor("#GG8000"), Error);
}

}  // namespace
}  // namespace quillora::test
