/*
 * Checks how layout groups size and place their children, with positions worked out by hand from
 * paddings, spacings and preferred sizes. Most tests build a parent with a group, give its
 * children sizes through layout elements and call ForceRebuild, so that the results can be read
 * without running a frame. The last test leaves the rebuild to the frame's own layout phase.
 * Coordinates are relative to the parent's pivot with y pointing up, so a centred parent of 200 x
 * 100 runs from (-100, -50) to (100, 50).
 */
#include "platform/widgets/layout.h"

#include "platform/widgets/layout_group.h"
#include "platform/widgets/text.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

using LayoutTest = WidgetTest;

/// Where each child of a laid-out parent ended up, as rectangles in the parent's units.
std::vector<Rect> ChildRects(const RectTransform& parent) {
    std::vector<Rect> rects;
    for (int i = 0; i < parent.Owner().ChildCount(); ++i) {
        const RectTransform& child = *parent.Owner().ChildAt(i).GetComponent<RectTransform>();
        // A child's local rectangle is relative to its own pivot, so adding its position moves it
        // into the parent's units.
        const Vec2 origin(child.Owner().LocalPosition());
        // To a tenth, as the expected values are written.
        const auto round = [](Vec2 v) { return glm::round(v * 10.0f) / 10.0f; };
        // Dividing a rounded whole number by 10 gives the same float as a literal such as 23.3f,
        // which lets the rectangles be compared exactly.
        rects.push_back({round(origin + child.LocalRect().min), round(origin + child.LocalRect().max)});
    }
    return rects;
}

/// Three children of preferred sizes 20 x 10, 30 x 20 and 40 x 30 in a 200 x 100 parent, whose pivot is its centre.
TEST_F(LayoutTest, LinearGroupsPlaceTheirChildrenByPaddingSpacingAlignmentAndExpansion) {
    struct Case {
        const char* what;
        bool vertical;
        std::function<void(LinearLayoutGroup&)> setUp;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"horizontal, preferred sizes, top left",
         false,
         [](LinearLayoutGroup& g) {
             g.childForceExpandWidth = g.childForceExpandHeight = false;
             // The 5 is the top and the 10 is the left: the first child starts at x = -100 + 10 =
             // -90 with its top at 50 - 5 = 45. It is 20 wide, so with the spacing the second
             // starts at -70 + 4 = -66.
             g.padding = {5, 0, 0, 10};
             g.spacing = 4;
         },
         {{{-90, 35}, {-70, 45}}, {{-66, 25}, {-36, 45}}, {{-32, 15}, {8, 45}}}},
        {"horizontal, centred in the middle",
         false,
         [](LinearLayoutGroup& g) {
             g.childForceExpandWidth = g.childForceExpandHeight = false;
             // The widths add up to 90, so the row starts at -45. Each child is centred on y = 0
             // by its own height.
             g.childAlignment = Alignment::MiddleCenter;
         },
         {{{-45, -5}, {-25, 5}}, {{-25, -10}, {5, 10}}, {{5, -15}, {45, 15}}}},
        {"horizontal, the room left over shared out",
         false,
         [](LinearLayoutGroup&) {},
         {{{-100, -50}, {-43.3f, 50}}, {{-43.3f, -50}, {23.3f, 50}}, {{23.3f, -50}, {100, 50}}}},
        {"horizontal, reversed, bottom right",
         false,
         [](LinearLayoutGroup& g) {
             g.childForceExpandWidth = g.childForceExpandHeight = false;
             // The row is 90 wide and ends at x = 100, so it starts at 10. Reversed, the third
             // child comes first, from 10 to 50, and the first child ends up at the right edge.
             g.reverseArrangement = true;
             g.childAlignment = Alignment::LowerRight;
         },
         {{{80, -50}, {100, -40}}, {{50, -50}, {80, -30}}, {{10, -50}, {50, -20}}}},
        {"vertical, sizes left alone",
         true,
         [](LinearLayoutGroup& g) {
             // Without control over the sizes, the group ignores the preferred ones and stacks the
             // children at the 10 x 10 they were created with.
             g.childControlWidth = g.childControlHeight = false;
             g.childForceExpandWidth = g.childForceExpandHeight = false;
             g.spacing = 10;
         },
         {{{-100, 40}, {-90, 50}}, {{-100, 20}, {-90, 30}}, {{-100, 0}, {-90, 10}}}},
        {"vertical, width stretched, expanded heights",
         true,
         [](LinearLayoutGroup& g) { g.childForceExpandWidth = true; },
         {{{-100, 26.7f}, {100, 50}}, {{-100, -6.7f}, {100, 26.7f}}, {{-100, -50}, {100, -6.7f}}}},
    };
    for (const Case& c : cases) {
        RectTransform& parent = AddWidget(c.what, Root(), Vec2(0.5f), Vec2(0.5f), {200, 100});
        // The two branches have different types, so one is cast to their common base and the other
        // converts to it.
        LinearLayoutGroup& group =
            c.vertical ? static_cast<LinearLayoutGroup&>(parent.Owner().AddComponent<VerticalLayoutGroup>())
                       : parent.Owner().AddComponent<HorizontalLayoutGroup>();
        c.setUp(group);
        for (const Vec2 size : {Vec2(20, 10), Vec2(30, 20), Vec2(40, 30)}) {
            auto& element = AddWidget("Child", parent.Owner(), Vec2(0.5f), Vec2(0.5f), Vec2(10.0f))
                                .Owner()
                                .AddComponent<LayoutElement>();
            element.preferredWidth = size.x;
            element.preferredHeight = size.y;
        }
        LayoutRebuilder::ForceRebuild(parent);
        EXPECT_EQ(ChildRects(parent), c.expected) << c.what;
        // Each case removes its parent before the next one builds its own.
        DestroyImmediate(parent.Owner());
    }
}

TEST_F(LayoutTest, MinimumFlexibleAndIgnoredChildrenShareTheRoom) {
    RectTransform& row = AddWidget("Row", Root(), Vec2(0.5f), Vec2(0.5f), {100, 20});
    auto& group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    // With forced expansion off, the room left over is shared by the flexible widths alone.
    group.childForceExpandWidth = false;
    const auto add = [&](float min, float preferred, float flexible) {
        auto& element = AddWidget("Child", row.Owner()).Owner().AddComponent<LayoutElement>();
        element.minWidth = min;
        element.preferredWidth = preferred;
        element.flexibleWidth = flexible;
        return &element;
    };
    add(10, 30, 0);
    add(10, 30, 1);
    // The ignored child takes no part in the sums, though it stands between two that do.
    add(0, 0, 0)->ignoreLayout = true;
    add(0, 0, 3);
    LayoutRebuilder::ForceRebuild(row);
    // 60 preferred, and the 40 left over goes a quarter to the second child and three quarters to the last.
    EXPECT_EQ(row.Owner().ChildAt(0).GetComponent<RectTransform>()->Size().x, 30);
    EXPECT_EQ(row.Owner().ChildAt(1).GetComponent<RectTransform>()->Size().x, 40);
    EXPECT_EQ(row.Owner().ChildAt(2).GetComponent<RectTransform>()->Size().x, 100) << "ignored keeps its own size";
    EXPECT_EQ(row.Owner().ChildAt(3).GetComponent<RectTransform>()->Size().x, 30);

    // The minimums add up to 20 and the preferred widths to 60, so a width of 40 lies (40 - 20) /
    // (60 - 20) = 0.5 of the way: 10 + 0.5 * 20 = 20 each. Nothing is left for the flexible
    // widths.
    row.SetSizeDelta({40, 20});
    LayoutRebuilder::ForceRebuild(row);
    // Short of the preferred 60: each child goes halfway from its minimum to its preferred width.
    EXPECT_EQ(row.Owner().ChildAt(0).GetComponent<RectTransform>()->Size().x, 20);
    EXPECT_EQ(row.Owner().ChildAt(1).GetComponent<RectTransform>()->Size().x, 20);
}

TEST_F(LayoutTest, AGridFillsRowsFromItsStartCorner) {
    RectTransform& grid = AddWidget("Grid", Root(), Vec2(0.5f), Vec2(0.5f), {100, 100});
    auto& group = grid.Owner().AddComponent<GridLayoutGroup>();
    group.cellSize = {30, 20};
    group.spacing = {5, 5};
    group.padding = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        AddWidget("Cell", grid.Owner());
    }
    LayoutRebuilder::ForceRebuild(grid);
    // Three of 30 with 5 between fit in 100: a row of three, then one below.
    EXPECT_EQ(ChildRects(grid),
              (std::vector<Rect>{
                  {{-50, 30}, {-20, 50}}, {{-15, 30}, {15, 50}}, {{20, 30}, {50, 50}}, {{-50, 5}, {-20, 25}}}));
    // Two rows of 20 and one spacing of 5.
    EXPECT_EQ(group.PreferredHeight(), 45);

    // The two columns and two rows make a block of 65 x 45 that still sits at the grid's top left,
    // x = -50 to 15 and y = 5 to 50. The start corner only changes the order within it: the first
    // cell is at its lower right and the fourth at its upper left.
    group.startCorner = GridLayoutGroup::Corner::LowerRight;
    group.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    group.constraintCount = 2;
    LayoutRebuilder::ForceRebuild(grid);
    EXPECT_EQ(ChildRects(grid)[0], (Rect{{-15, 5}, {15, 25}}));
    EXPECT_EQ(ChildRects(grid)[3], (Rect{{-50, 30}, {-20, 50}}));
}

/// A slot machine's reel: icons stacked from the top, the strip sized to them and hanging on its bottom edge, so that
/// it grows upwards as icons are added.
TEST_F(LayoutTest, AReelIsMeasuredInTheSameFrameInWhichItsIconsAreAdded) {
    RectTransform& window = AddWidget("Window", Root(), Vec2(0.5f), Vec2(0.5f), {60, 100});
    // The anchors stretch the strip across the window's 60 units at half its height, and a pivot
    // at the bottom makes any added height go upwards.
    RectTransform& strip = AddWidget("Strip", window.Owner(), {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0});
    auto& column = strip.Owner().AddComponent<VerticalLayoutGroup>();
    column.spacing = 4;
    column.childForceExpandHeight = false;
    strip.Owner().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    RunFrames();

    for (int i = 0; i < 5; ++i) {
        AddWidget(fmt::format("Icon{}", i), strip.Owner()).Owner().AddComponent<LayoutElement>().preferredHeight = 40;
    }
    // No frame runs between adding the icons and measuring the strip, so this one call has to do
    // both the placing and the fitting.
    LayoutRebuilder::ForceRebuild(strip);
    EXPECT_EQ(strip.Size(), Vec2(60, 5 * 40 + 4 * 4));
    const RectTransform& first = *strip.Owner().ChildAt(0).GetComponent<RectTransform>();
    EXPECT_EQ(first.Size().y, 40);
    // The strip's bottom stays on the window's middle line, and the first icon is at its top.
    EXPECT_EQ(strip.Owner().LocalPosition().y, 0);
    EXPECT_EQ(first.Owner().LocalPosition().y + first.LocalRect().max.y, strip.LocalRect().max.y);
    // The last icon lies on the strip's bottom, from 0 to 40, so its centre is at 20.
    EXPECT_EQ(strip.Owner().ChildAt(4).GetComponent<RectTransform>()->Owner().LocalPosition().y, 20);
}

TEST_F(LayoutTest, TheLayoutPhaseCatchesUpWithChangesByItself) {
    RectTransform& list = AddWidget("List", Root(), Vec2(0.5f), Vec2(0.5f), {200, 0});
    auto& column = list.Owner().AddComponent<VerticalLayoutGroup>();
    column.childForceExpandHeight = false;
    list.Owner().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    auto& line = AddWidget("Line", list.Owner()).Owner().AddComponent<Text>();
    line.fontSize = 20;
    line.SetText("One line");
    // Only frames are run in this test, so the size changes must be picked up without a call to
    // ForceRebuild.
    RunFrames();
    const float one = list.Size().y;
    EXPECT_GT(one, 20);

    line.SetText("A line that is much too long for two hundred units at this size, so it wraps");
    RunFrames();
    // The list's width is fixed at 200, so the longer text wraps and its extra lines pass through
    // the fitter into the list's height.
    EXPECT_GT(list.Size().y, 2 * one);
    line.fontSize = 10;
    RunFrames();
    EXPECT_LT(list.Size().y, 2 * one) << "a field set directly is noticed too";
}

}  // namespace
}  // namespace quillora::test
