#include "platform/widgets/button.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/toggle.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

using PointerTest = WidgetTest;

TEST_F(PointerTest, AClickOnAButtonCallsItsListenersAndAClickBesideItDoesNot) {
    Image& image = AddBlock("Button", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {80, 40});
    auto& button = image.Owner().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Connect(button, [&] { ++clicks; });

    Click({100, 100});
    EXPECT_EQ(clicks, 1);
    Click({100, 125});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AButtonMayDestroyItsOwnObjectInItsClickHandler) {
    Image& image = AddBlock("Dialog", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {80, 40});
    auto& button = image.Owner().AddComponent<Button>();
    const Handle<Object> dialog = image.Owner();
    int clicks = 0;
    button.onClick.Connect(button, [&] {
        ++clicks;
        Destroy(dialog);
    });
    Click({100, 100});
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dialog);
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quillora::test
