/*
 * Tests the reels themselves: how a strip's position wraps, where it stops, what it shows and when
 * neighbours glow. FillReels lays out known strips, GoToTex or GoToSlot sends them off, and
 * StopReels lands them before the shown icons, screen rectangles and pixels are checked. Each
 * strip laid out here ends with a repeat of its first three icons, which lets it wrap without a
 * visible seam.
 */
#include <gmock/gmock.h>

#include "minigame/minigame_test.h"
#include "platform/render/texture/texture.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "support/controls.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using minigame::SlotMachineSlider;
using SlotReel = MinigameTest;

/// Pixels of the reel's window that are mostly of one hue.
struct Hues {
    int red = 0;
    int blue = 0;
    int yellow = 0;
};

// The thresholds exclude each other, so a pixel counts for one hue at most. A pixel of 255, 40, 40
// is red and one of 255, 220, 40 is yellow, while white counts for none. Fractional edges of the
// area are cut down to whole pixels, and its far edges are left out.
Hues HuesIn(const Bitmap& screen, const Rect& area) {
    Hues hues;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            const Pixel& p = screen.At(x, y);
            hues.red += p.r > 150 && p.g < 90 && p.b < 110;
            hues.blue += p.b > 170 && p.r < 150;
            hues.yellow += p.r > 200 && p.g > 160 && p.b < 100;
        }
    }
    return hues;
}

/// The middle third of the reel's window, where the landed icon is drawn.
Rect WindowMiddle(SlotMachineSlider& reel) {
    // The strip's parent is the window that it scrolls behind. A window from 100 to 400 in height
    // gives the band from 200 to 300, with 8 pixels taken off at either side.
    const Rect window = *ScreenRectOf(*reel.iconsList->Parent());
    const float third = window.Size().y / 3.0f;
    return {{window.min.x + 8.0f, window.min.y + third}, {window.max.x - 8.0f, window.max.y - third}};
}

TEST_F(SlotReel, WritingItsPositionWrapsIntoOnePeriod) {
    SlotMachineSlider& reel = Reel(0);
    const float period = reel.maxValue - reel.minValue;
    // One period counts each icon once. The repeated icons at the strip's end add children but no
    // length to the period.
    EXPECT_NEAR(period, static_cast<float>(Machine().iconsTextures.size()) * reel.slotSize(), 0.01f);
    const struct {
        float written;
        float read;
    } cases[] = {
        {reel.minValue - 10.0f, reel.maxValue - 10.0f},
        {reel.maxValue + 10.0f, reel.minValue + 10.0f},
        {reel.minValue + 1.0f, reel.minValue + 1.0f},
        {reel.maxValue, reel.maxValue},
    };
    for (const auto& [written, read] : cases) {
        reel.pos(written);
        EXPECT_NEAR(reel.pos(), read, 0.01f) << "written " << written;
    }
}

/// Fills the three reels with the same icons in orders of the test's choosing.
void FillReels(const std::vector<std::vector<int>>& orders) {
    const auto& textures = minigame::SlotMachine::Instance()->iconsTextures;
    for (int i = 0; i < 3; ++i) {
        SlotMachineSlider& reel = *minigame::SlotMachine::Instance()->sliders.at(i);
        reel.ClearIcons();
        for (const int index : orders[i]) {
            reel.AddIcon(textures.at(index));
        }
        // Repeats the first three icons at the end, so six icons make nine children. Each order
        // therefore needs at least three entries.
        for (int k = 0; k < 3; ++k) {
            reel.AddIcon(textures.at(orders[i][k]));
        }
        // The bounds follow from the icons on the strip, and writing a position wraps into them,
        // so they are refreshed after the last icon and before the position is set.
        reel.RefreshMinMaxVals();
        reel.pos(reel.getSlotPos(2));
    }
}

TEST_F(SlotReel, ScrollsWithoutASeamAndLandsOnTheAskedIconsInTheirWindows) {
    // Strip index 0 is the hard case: its slot lies past the bottom bound, so the strip stops on its repeat.
    FillReels({{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0}, {2, 3, 4, 5, 0, 1}});
    const std::string asked[] = {"icon_2_1", "icon_2_2", "icon_1_2"};
    // Makes sure that the first reel really is asked for the icon at strip index 0, or the hard
    // case would go untested.
    ASSERT_EQ(Reel(0).iconsList->ChildAt(0).Name(), asked[0]);
    for (int i = 0; i < 3; ++i) {
        Reel(i).GoToTex(asked[i]);
    }
    // With nine children the target is slot 9, which shows the repeat at child 6 and not the
    // original at child 0.
    EXPECT_EQ(Reel(0).targetSlot, Reel(0).ChildCount());

    // While they run, every frame the strip covers its whole window, and it moves.
    std::vector<float> positions;
    for (int frame = 0; frame < 90; ++frame) {
        app.RunFrames(1);
        for (int i = 0; i < 3; ++i) {
            // The strip must reach at least to both edges of its window, or a gap would show for
            // that frame.
            const Rect strip = *ScreenRectOf(*Reel(i).iconsList);
            const Rect window = *ScreenRectOf(*Reel(i).iconsList->Parent());
            ASSERT_LE(strip.min.y, window.min.y) << "reel " << i << " frame " << frame;
            ASSERT_GE(strip.max.y, window.max.y) << "reel " << i << " frame " << frame;
        }
        positions.push_back(Reel(1).pos());
    }
    // A range wider than one slot proves real scrolling, not a tremble around one icon.
    EXPECT_GT(std::ranges::max(positions) - std::ranges::min(positions), Reel(1).slotSize());
    app.Screenshot("minigame_reels_spinning");

    StopReels();
    app.RunSeconds(0.5);
    const Bitmap screen = app.Screenshot("minigame_reels_landed");
    for (int i = 0; i < 3; ++i) {
        const Handle<Object> shown = Reel(i).ShownIcon();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Name(), asked[i]);
        const Vec2 iconCentre = *ScreenCenterOf(*shown);
        const Vec2 windowCentre = *ScreenCenterOf(*Reel(i).iconsList->Parent());
        EXPECT_NEAR(iconCentre.y, windowCentre.y, 1.5f) << "reel " << i;
    }
    EXPECT_EQ(Reel(0).ShownIcon().Get(), &Reel(0).iconsList->ChildAt(Reel(0).ChildCount() - 3));

    // Names and positions could be right while the wrong picture is drawn, so the pixels are
    // checked too: plenty of the icon's own hue and hardly any of the other two.
    const Hues seven = HuesIn(screen, WindowMiddle(Reel(0)));
    const Hues diamond = HuesIn(screen, WindowMiddle(Reel(1)));
    const Hues lemon = HuesIn(screen, WindowMiddle(Reel(2)));
    EXPECT_GT(seven.red, 2000);
    EXPECT_LT(seven.blue + seven.yellow, 200);
    EXPECT_GT(diamond.blue, 2000);
    EXPECT_LT(diamond.yellow + diamond.red, 200);
    EXPECT_GT(lemon.yellow, 2000);
    EXPECT_LT(lemon.blue + lemon.red, 200);
}

TEST_F(SlotReel, APushBeforeTheScrollStartsEndsItAtOnceAndOnlyTheStripBounces) {
    SlotMachineSlider& reel = Reel(2);
    const Vec3 rest = reel.Owner().LocalPosition();
    reel.GoToTex("icon_0_1");
    // Set before any frame has run, so the push is already waiting when the scroll starts.
    reel.pushed = true;
    float strayed = 0.0f;
    std::vector<float> strip;
    EXPECT_TRUE(app.RunUntil(
        [&] {
            // The condition runs again and again while the reel turns, so it also samples the
            // farthest that the reel's object strays and the strip's height.
            strayed = std::max(strayed, glm::length(reel.Owner().LocalPosition() - rest));
            strip.push_back(reel.iconsList->LocalPosition().y);
            return !reel.runing;
        },
        3.0));
    EXPECT_EQ(reel.ShownIcon()->Name(), "icon_0_1");
    EXPECT_FALSE(reel.pushed);
    // The landing bounce moves the icons inside the window, not the window with them, and ends at rest.
    EXPECT_LT(strayed, 0.01f);
    const float landed = reel.iconsList->LocalPosition().y;
    // More than ten samples over half a unit from the final height show that the strip travelled
    // there and did not jump.
    EXPECT_GT(std::ranges::count_if(strip, [&](float y) { return std::abs(y - landed) > 0.5f; }), 10);
}

// A reel without a shown icon counts as not glowing.
bool Glows(const Handle<Object>& icon) {
    return icon && icon->GetComponent<Image>()->material == minigame::SlotMachine::Instance()->GlowMaterial;
}

TEST_F(SlotReel, NeighboursGlowWhenTheyShowTheSameIconWhateverItsSlot) {
    ASSERT_TRUE(Machine().GlowMaterial);
    FillReels({{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0}, {2, 3, 4, 5, 0, 1}});
    const auto land = [&](const std::function<void(SlotMachineSlider&)>& send) {
        for (int i = 0; i < 3; ++i) {
            send(Reel(i));
        }
        // Lets the reels start, because StopReels does nothing while none runs.
        app.RunFrames(2);
        StopReels();
    };

    // The same slot number shows three different icons: nothing glows.
    land([](SlotMachineSlider& reel) { reel.GoToSlot(6); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Glows(Reel(i).ShownIcon())) << "reel " << i;
    }

    // The same icon at three different slots glows on every reel, the first one at its own strip index too.
    const std::string seven = Machine().iconsTextures[0]->Name();
    land([&](SlotMachineSlider& reel) { reel.GoToTex(seven); });
    // The targets differ although the icon is the same, so the glow must come from comparing icons
    // and not slot numbers.
    EXPECT_NE(Reel(0).targetSlot, Reel(1).targetSlot);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Reel(i).ShownIcon()->Name(), seven);
        EXPECT_TRUE(Glows(Reel(i).ShownIcon())) << "reel " << i;
    }
    app.RunSeconds(0.8);
    app.Screenshot("minigame_reels_glow");

    // The next spin clears the glow.
    land([](SlotMachineSlider& reel) { reel.GoToSlot(5); });
    // Child 0 is the first copy of the icon that glowed. It is read directly, since the reel has
    // been sent on to another slot.
    EXPECT_FALSE(Glows(Reel(0).iconsList->ChildAt(0)));
}

}  // namespace
}  // namespace quillora::test
