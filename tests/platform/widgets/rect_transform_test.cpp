/*
 * Places widgets under parents of known size and checks the rectangles that follow from anchors,
 * pivot and offsets, then resizes, turns and swaps what they hang on. A rectangle setter's result
 * is read right after the call, while a new parent, window size or inset is given a frame first.
 * The expected numbers rest on centred pivots: a parent 100 wide reaches from -50 to 50 in its own
 * units.
 */
#include "platform/widgets/rect_transform.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/widgets/safe_area.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

using RectTransformTest = WidgetTest;

/// A child of a 200 x 100 parent whose pivot is at its centre.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheRectangleInTheParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        /// The child's corners in the parent's units.
        Rect expected;
    };
    // In the first case the anchors meet at the parent's centre, so the pivot stands at (10, 0)
    // with 40 x 20 spread evenly around it. In the third they meet at (-100, 50), the offset puts
    // the pivot at (-95, 45), and the 30 x 30 hang to its right and below. Where the anchors lie
    // apart, sizeDelta is added to the span between them: 200 - 20 = 180.
    const Case cases[] = {
        {"centred, fixed size", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {10, 0}, {40, 20}, {{-10, -10}, {30, 10}}},
        {"stretched, inset", Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), {0, 0}, {-20, -10}, {{-90, -45}, {90, 45}}},
        {"top-left corner, pivot there", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 30}, {{-95, 15}, {-65, 45}}},
        {"bottom edge, stretched wide", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 20}, {{-100, -40}, {100, -20}}},
        {"right half", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {{0, -50}, {100, 50}}},
    };
    RectTransform& parent = AddWidget("Parent", Root(), Vec2(0.5f), Vec2(0.5f), {200, 100});
    for (const Case& c : cases) {
        RectTransform& child =
            AddWidget(c.what, parent.Owner(), c.anchorMin, c.anchorMax, c.sizeDelta, c.position, c.pivot);
        // The local position is where the pivot stands in the parent, and LocalRect counts from
        // the pivot, so their sum gives corners in the parent's units.
        const Vec2 origin(child.Owner().LocalPosition());
        EXPECT_EQ(Rect(origin + child.LocalRect().min, origin + child.LocalRect().max), c.expected) << c.what;
    }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizesAndHearOfIt) {
    RectTransform& parent = AddWidget("Parent", Root(), Vec2(0.5f), Vec2(0.5f), {100, 100});
    RectTransform& stretched = AddWidget("Stretched", parent.Owner(), Vec2(0.0f), Vec2(1.0f), {-10, -10});
    RectTransform& fixed = AddWidget("Fixed", parent.Owner(), {1, 1}, {1, 1}, {10, 10}, {-5, -5});
    int resized = 0;
    stretched.onResized.Connect(stretched, [&] { ++resized; });
    fixed.onResized.Connect(fixed, [&] { ++resized; });

    parent.SetSizeDelta({300, 200});
    // 300 - 10 by 200 - 10. The fixed child hangs on the top-right corner, now at (150, 100), and
    // keeps its offset of -5.
    EXPECT_EQ(stretched.Size(), Vec2(290, 190));
    EXPECT_EQ(Vec2(fixed.Owner().LocalPosition()), Vec2(145, 95));
    EXPECT_EQ(resized, 1) << "only the stretched child changed size";
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchorsKeepTheOtherEdges) {
    RectTransform& parent = AddWidget("Parent", Root(), Vec2(0.5f), Vec2(0.5f), {100, 100});
    RectTransform& child = AddWidget("Child", parent.Owner(), Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    // 100 - 10 - 30 = 60 wide and 100 - 20 - 40 = 40 high.
    EXPECT_EQ(child.Size(), Vec2(60, 40));
    EXPECT_EQ(child.OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(child.OffsetMax(), Vec2(-30, -40));

    child.SetSizeWithCurrentAnchors(Axis::Vertical, 70);
    EXPECT_EQ(child.Size(), Vec2(60, 70));
}

TEST_F(RectTransformTest, WorldCornersFollowTheObjectsRotationAndScale) {
    RectTransform& rect = AddWidget("Turned", Root(), Vec2(0.5f), Vec2(0.5f), {40, 20}, Vec2(0.0f), {0, 0});
    rect.Owner().SetLocalEulerAngles({0, 0, 90});
    rect.Owner().SetLocalScale({2, 2, 1});
    const auto corners = rect.WorldCorners();
    const Vec3 origin = rect.Owner().Position();
    // Turned a quarter anticlockwise: the bottom-right corner now lies above the pivot, 80 up.
    EXPECT_LT(glm::distance(corners[3] - origin, Vec3(0, 80, 0)), 1e-3f);
    // Corner 1 is the top left: (0, 20) doubled is (0, 40), and a quarter turn takes it to (-40,
    // 0).
    EXPECT_LT(glm::distance(corners[1] - origin, Vec3(-40, 0, 0)), 1e-3f);
    // Turned and scaled back, this point is (20, 10), the middle of the 40 x 20; the next one
    // becomes (20, -10), below the bottom edge.
    EXPECT_TRUE(rect.ContainsWorldPoint(origin + Vec3(-20, 40, 0)));
    EXPECT_FALSE(rect.ContainsWorldPoint(origin + Vec3(20, 40, 0)));
}

TEST_F(RectTransformTest, AWidgetMovedToAnotherParentFollowsItsRectangle) {
    RectTransform& small = AddWidget("Small", Root(), Vec2(0.5f), Vec2(0.5f), {40, 40});
    RectTransform& large = AddWidget("Large", Root(), Vec2(0.5f), Vec2(0.5f), {160, 120});
    RectTransform& filler = AddWidget("Filler", small.Owner(), Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    EXPECT_EQ(filler.Size(), Vec2(40, 40));
    filler.Owner().SetParent(large.Owner());
    RunFrames();
    EXPECT_EQ(filler.Size(), Vec2(160, 120));
}

TEST_F(RectTransformTest, TheCanvasRectangleCoversTheWindowInCanvasUnits) {
    const RectTransform& root = *Root()->GetComponent<RectTransform>();
    EXPECT_EQ(root.Size(), Vec2(200, 200));
    Shared<Window>().Resize(300, 100);
    RunFrames();
    EXPECT_EQ(root.Size(), Vec2(300, 100));
}

TEST_F(RectTransformTest, ASafeAreaKeepsClearOfTheScreensInsets) {
    RectTransform& safe = AddWidget("Safe", Root());
    safe.Owner().AddComponent<SafeArea>();
    Shared<Window>().SetSafeAreaInsets({0, 30}, {10, 20});
    RunFrames();
    const Vec2 origin(safe.Owner().LocalPosition());
    // The first pair is left and bottom, the second right and top: -100 + 0, -100 + 30, 100 - 10,
    // 100 - 20.
    EXPECT_EQ(Rect(origin + safe.LocalRect().min, origin + safe.LocalRect().max), (Rect{{-100, -70}, {90, 80}}));
}

}  // namespace
}  // namespace quillora::test
