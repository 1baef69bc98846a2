/*
 * Builds Spine skeletons from inline JSON and a two-page atlas, then compares bones, drawn
 * triangles and events with values worked out by hand. Load wraps a fragment of members into a
 * document of a chosen version, because some notations differ between versions. Tests of the setup
 * pose, including its constraints, read it straight after loading; the others play an animation
 * and advance it first. Here y points up in the data and in the drawing alike, so bone frames and
 * vertices compare directly.
 */
#include "platform/skeletal/figure_checks.h"
#include "platform/skeletal/spine/skeleton.h"
#include "support/expect_error.h"

namespace quillora::test {
namespace {

using namespace skeletal;
using testing::ElementsAre;
using testing::HasSubstr;

// "trimmed" is on the second page, index 1. Its size is given upright, 30 by 10, but it lies
// turned on the page, covering x 10 to 20 and y 20 to 50.
constexpr std::string_view ATLAS = R"(
one.png
size: 100,100
filter: Linear,Linear
box
  rotate: false
  xy: 0, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0

two.png
size: 100,200
trimmed
  rotate: true
  xy: 10, 20
  size: 30, 10
  orig: 40, 20
  offset: 4, 2
)";

// The members follow the header after a comma, so they must not be empty.
spine::Skeleton Load(std::string_view members, std::string_view version = "3.8.99") {
    const std::string json = fmt::format(R"({{"skeleton": {{"spine": "{}"}}, {}}})", version, members);
    return spine::Skeleton(spine::ReadSkeleton(json, spine::ReadAtlas(ATLAS, "main.atlas"), "main.json"));
}

// The point at the given length along the bone's x axis, so it shows position, turn and scale
// together.
Vec2 Tip(const spine::Skeleton& skeleton, std::string_view bone, float length) {
    return skeleton.BoneFrame(bone).MapPoint({length, 0.0f});
}

TEST(Spine, PlacesATrimmedTurnedRegionOfASecondPage) {
    auto skeleton = Load(R"("bones": [{"name": "root", "x": 100}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a", "color": "ff000080", "dark": "0000ff", "blend": "additive"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {"path": "trimmed", "width": 80, "height": 40}}}}])");
    const TriangleList drawn = Drawn(skeleton);
    // The attachment is 80 by 40 against an original of 40 by 20, so everything doubles. Centred
    // on x 100 its left edge is 60, and the trim of 4 adds 8, giving 68. The lower edge is -20 + 2
    // * 2 = -16, and the doubled height of 20 puts the top at 4.
    EXPECT_THAT(drawn.Vertices()[0].position, IsAt(68, 4));
    EXPECT_THAT(drawn.Vertices()[2].position, IsAt(128, -16));
    // The page is 200 high and texture coordinates run upwards, so y 50 and 20 read as 150 and
    // 180.
    EXPECT_THAT(drawn.Vertices()[0].uv * Vec2(100, 200), IsAt(10, 150));
    EXPECT_THAT(drawn.Vertices()[2].uv * Vec2(100, 200), IsAt(20, 180));
    // Hex 80 is 128 of 255, slightly more than a half.
    EXPECT_NEAR(drawn.Vertices()[0].color.a, 0.5f, 0.01f);
    EXPECT_EQ(drawn.Runs().at(0).look, (TriangleList::Look{1, SlotBlend::ADD, {0, 0, 1}}));
}

TEST(Spine, BonesInheritByTheirMode) {
    const struct {
        const char* mode;
        Vec2 xAxis;
        Vec2 yAxis;
    } cases[] = {
        {"normal", {0, 2}, {3, 0}},
        {"onlyTranslation", {1, 0}, {0, 1}},
        {"noRotationOrReflection", {2, 0}, {0, 3}},
        {"noScale", {0, 1}, {1, 0}},
        {"noScaleOrReflection", {0, 1}, {-1, 0}},
    };
    for (const auto& [mode, xAxis, yAxis] : cases) {
        const auto skeleton =
            Load(fmt::format(R"("bones": [{{"name": "root", "rotation": 90, "scaleX": 2, "scaleY": -3}},
            {{"name": "b", "parent": "root", "x": 5, "transform": "{}"}}])",
                             mode));
        // The mode affects only the axes. The bone's position goes through the full parent frame
        // in every case: 5 along an x axis of (0, 2) is (0, 10).
        EXPECT_THAT(skeleton.BoneFrame("b").origin, IsAt(0, 10)) << mode;
        EXPECT_THAT(skeleton.BoneFrame("b").xAxis, IsAt(xAxis.x, xAxis.y)) << mode;
        // The parent's negative scaleY mirrors the y axis: turned by 90 degrees, (0, -3) becomes
        // (3, 0). noScale keeps that mirroring at unit length, while noScaleOrReflection turns it
        // round to (-1, 0).
        EXPECT_THAT(skeleton.BoneFrame("b").yAxis, IsAt(yAxis.x, yAxis.y)) << mode;
    }
}

TEST(Spine, EasesKeysInBothNotationsAndTurnsTheShorterWay) {
    // With handles at one and two thirds, time runs evenly and only the heights shape the result.
    // Heights of 0 give the cube of 0.5, 12.5 of 100; heights of 1 give the mirror image, 87.5.
    // Version 3.5 writes the four numbers as a list, 3.8 as separate members in which a missing
    // one takes its default.
    const struct {
        const char* version;
        const char* curve;
        float x;
    } cases[] = {
        {"3.8.99", "", 50},
        {"3.8.99", R"("curve": "stepped")", 0},
        {"3.8.99", R"("curve": 0.3333, "c3": 0.6667, "c4": 0)", 12.5f},
        {"3.5.51", R"("curve": [0.3333, 1, 0.6667, 1])", 87.5f},
    };
    for (const auto& [version, curve, x] : cases) {
        auto skeleton = Load(fmt::format(R"("bones": [{{"name": "b"}}], "animations": {{"go": {{"bones": {{"b": {{
            "translate": [{{{}}}, {{"time": 1, "x": 100}}], "rotate": [{{"angle": 170}}, {{"time": 1, "angle": -170}}]}}}}}}}})",
                                         curve),
                             version);
        skeleton.Play("go", {});
        skeleton.Advance(0.5f);
        // The curve belongs to the translation only. The angle runs evenly from 170 through 180 to
        // -170, so half way the bone points left and its tip is 1 less than x.
        EXPECT_THAT(Tip(skeleton, "b", 1), IsAt(x - 1, 0)) << curve;
    }
}

TEST(Spine, TracksCrossFadeOverlayAndCompleteOnce) {
    auto skeleton = Load(R"("bones": [{"name": "a"}, {"name": "b"}], "animations": {
        "left": {"bones": {"a": {"translate": [{"x": -10}]}, "b": {"translate": [{"y": 8}]}}},
        "right": {"bones": {"a": {"translate": [{"x": 30}]}}},
        "lift": {"bones": {"b": {"translate": [{}, {"time": 1, "y": 100}]}}, "events": [{"time": 0.5, "name": "half"}]}})");
    skeleton.Play("left", {.loop = true});
    skeleton.Advance(0.1f);
    skeleton.Play("right", {.loop = true, .mixDuration = 1.0f});
    skeleton.Advance(0.25f);
    // A quarter of the mix has passed: -10 + 0.25 * 40 = 0.
    EXPECT_THAT(skeleton.BoneFrame("a").origin, IsAt(0, 0));
    // "right" has no key for this bone, so the 8 from "left" fades towards the setup pose, and 6
    // is left.
    EXPECT_THAT(skeleton.BoneFrame("b").origin, IsAt(0, 6));

    skeleton.Play("lift", {.track = 1, .timeScale = 0.5f});
    skeleton.Advance(1.5f);
    EXPECT_THAT(skeleton.BoneFrame("a").origin, IsAt(30, 0));
    // At half speed, 1.5 seconds are 0.75 of the animation. Track 1 lies over the looping track 0,
    // which has finished its mix and holds bone a at 30.
    EXPECT_THAT(skeleton.BoneFrame("b").origin, IsAt(0, 75));
    skeleton.Advance(5.0f);
    skeleton.Advance(5.0f);
    EXPECT_THAT(skeleton.BoneFrame("b").origin, IsAt(0, 100));
    // Past its end the animation holds its last key and completes once, however often time
    // advances. The looping animations report no completion.
    EXPECT_THAT(EventNames(skeleton), ElementsAre("half", "lift"));

    skeleton.SetToSetupPose();
    EXPECT_THAT(skeleton.BoneFrame("b").origin, IsAt(0, 0));
}

TEST(Spine, ALinkedMeshOfASkinFollowsItsParentsWeightsAndDeforms) {
    // Each vertex is a count followed by bone, x, y and weight for each influence. The linked mesh
    // stands in a skin listed before the one that holds its parent, so links can be resolved only
    // once all skins are read.
    auto skeleton = Load(R"("bones": [{"name": "a"}, {"name": "b", "x": 100, "rotation": 90}],
        "slots": [{"name": "s", "bone": "a", "attachment": "m"}],
        "skins": {"gala": {"s": {"m": {"type": "linkedmesh", "parent": "m", "path": "trimmed"}}},
                  "default": {"s": {"m": {"type": "mesh", "path": "box", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2],
                      "vertices": [1, 0,0,0,1,  2, 0,10,0,0.5, 1,10,0,0.5,  1, 1,0,0,1]}}}},
        "animations": {"bulge": {"deform": {"default": {"s": {"m": [{}, {"time": 1, "offset": 4, "vertices": [40]}]}}}}})",
                         "3.6.53");
    // Bone a puts the vertex at (10, 0) and the turned bone b at (100, 10); half of each gives
    // (55, 5).
    EXPECT_THAT(VertexOf(skeleton, 1), IsAt(55, 5));
    // An unknown skin is refused and the current one stays, as the page drawn next shows.
    EXPECT_FALSE(skeleton.SetSkin("unknown"));
    EXPECT_EQ(Drawn(skeleton).Runs().at(0).look.page, 0);

    skeleton.SetSkin("gala");
    skeleton.Play("bulge", {});
    skeleton.Advance(0.5f);
    EXPECT_EQ(Drawn(skeleton).Runs().at(0).look.page, 1);
    // Deform offsets count x and y for each influence, not for each vertex. The first vertex takes
    // 0 and 1, the second takes 2 and 3 for bone a, so 4 is its x on bone b. Half of 40 moves that
    // from 10 to 30, and the average rises to (55, 15). The keys name the default skin, but the
    // linked mesh follows them.
    EXPECT_THAT(VertexOf(skeleton, 1), IsAt(55, 15));
}

TEST(Spine, SlotTimelinesSwapTintAndReorder) {
    auto skeleton = Load(R"("bones": [{"name": "r"}],
        "slots": [{"name": "A", "bone": "r", "attachment": "box"}, {"name": "B", "bone": "r"}],
        "skins": {"default": {"A": {"box": {}}, "B": {"trimmed": {}}}},
        "animations": {"go": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "A", "offset": 1}]}], "slots": {
            "A": {"twoColor": [{"light": "ffffffff", "dark": "000000"}, {"time": 1, "light": "00ffffff", "dark": "ff0000"}]},
            "B": {"attachment": [{"time": 0.25, "name": "trimmed"}, {"time": 1, "name": null}]}}}})");
    skeleton.Play("go", {});
    skeleton.Advance(0.5f);
    const TriangleList drawn = Drawn(skeleton);
    ASSERT_EQ(drawn.Runs().size(), 2u);
    // The draw order key moved A behind B in the list, so A is the last run and its vertices come
    // last. Its dark red and its falling light red are both half way.
    EXPECT_EQ(drawn.Runs()[1].look, (TriangleList::Look{.page = 0, .dark = {0.5f, 0, 0}}));
    EXPECT_FLOAT_EQ(drawn.Vertices().back().color.r, 0.5f);
    skeleton.Advance(0.5f);
    // B's attachment key at one second is null, which leaves only A.
    EXPECT_EQ(Drawn(skeleton).Runs().size(), 1u);
}

TEST(Spine, AConcaveOutlineClipsThroughItsEndSlot) {
    auto skeleton = Load(R"("bones": [{"name": "r"}], "slots": [{"name": "clip", "bone": "r", "attachment": "c"},
            {"name": "in", "bone": "r", "attachment": "box"}, {"name": "out", "bone": "r", "attachment": "box"}],
        "skins": {"default": {
            "clip": {"c": {"type": "clipping", "end": "in", "vertexCount": 6, "vertices": [0,0, 0,90, 2,90, 2,2, 90,2, 90,0]}},
            "in": {"box": {"width": 20, "height": 20}}, "out": {"box": {"width": 20, "height": 20}}}})");
    // The outline is an L with arms 2 wide. Of the box from -10 to 10 it keeps the corner of 10 by
    // 10 without its inner 8 by 8, so 100 - 64 = 36. The end slot "in" is still clipped, and "out"
    // after it keeps its full 400.
    const TriangleList drawn = Drawn(skeleton);
    float area = 0.0f;
    // Summing areas makes the result independent of how the clipper cuts the pieces, and the
    // absolute value makes it independent of their winding.
    for (size_t i = 0; i < drawn.Indices().size(); i += 3) {
        const auto corner = [&](size_t k) { return drawn.Vertices()[drawn.Indices()[i + k]].position; };
        area += std::abs(Cross(corner(1) - corner(0), corner(2) - corner(0))) / 2;
    }
    EXPECT_NEAR(area, 36 + 400, 0.01f);
}

TEST(Spine, LimbsReachTheirTargets) {
    // Two bones of 10 reach 20 at most. For a target at 50 the limb straightens and stops at 20,
    // unless stretch lengthens it. Softness makes it fall 1 short of a target at exactly 20, so
    // that it does not snap straight. A mix of 0.5 turns the straight limb half way to 90 degrees:
    // 20 times the cosine of 45 is 14.14.
    const struct {
        const char* upper;
        const char* constraint;
        Vec2 target;
        Vec2 tip;
        float elbowSide;
    } cases[] = {
        {"", "", {12, 0}, {12, 0}, -1},
        {"", R"(, "bendPositive": false)", {12, 0}, {12, 0}, 1},
        {R"(, "scaleX": 1.5)", "", {20, 0}, {20, 0}, -1},
        {"", "", {0, 50}, {0, 20}, 1},
        {"", R"(, "stretch": true)", {0, 50}, {0, 50}, 1},
        {"", R"(, "softness": 4)", {20, 0}, {19, 0}, -1},
        {"", R"(, "mix": 0.5)", {0, 50}, {14.14f, 14.14f}, 1},
    };
    for (const auto& [upper, constraint, target, tip, elbowSide] : cases) {
        const auto skeleton = Load(fmt::format(R"("bones": [{{"name": "upper", "length": 10 {}}},
            {{"name": "lower", "parent": "upper", "x": 10, "length": 10}}, {{"name": "t", "x": {}, "y": {}}}],
            "ik": [{{"name": "k", "bones": ["upper", "lower"], "target": "t" {}}}])",
                                               upper, target.x, target.y, constraint));
        EXPECT_THAT(Tip(skeleton, "lower", 10), IsAt(tip.x, tip.y)) << upper << constraint;
        // The sign tells the bend apart, since both solutions share the same tip. For targets
        // straight above, the elbow lies above the root anyway.
        EXPECT_GT(skeleton.BoneFrame("lower").origin.y * elbowSide, 1) << upper << constraint;
    }
}

TEST(Spine, TransformConstraintsCopyOrAddInEitherSpace) {
    // The target stands at (100, 10), turned by 90 degrees and doubled along x, so a full copy
    // carries the child 20 up from b. The offset of 1 also passes through the target's axes and
    // adds 2 to y: 10 + 2 + 20 = 32. Relative adds the target's place to b's own x of 10, giving
    // (110, 30). Local takes the target's own (0, 10) and ignores its parent.
    const std::pair<const char*, Vec2> cases[] = {
        {R"("x": 1)", {100, 32}},
        {R"("translateMix": 0.5, "rotateMix": 0, "scaleMix": 0)", {65, 5}},
        {R"("relative": true)", {110, 30}},
        {R"("local": true)", {0, 30}},
    };
    for (const auto& [members, childAt] : cases) {
        const auto skeleton = Load(fmt::format(R"("bones": [{{"name": "far", "x": 100}},
            {{"name": "t", "parent": "far", "y": 10, "rotation": 90, "scaleX": 2}},
            {{"name": "b", "x": 10}}, {{"name": "child", "parent": "b", "x": 10}}],
            "transform": [{{"name": "c", "bones": ["b"], "target": "t", {}}}])",
                                               members));
        EXPECT_THAT(skeleton.BoneFrame("child").origin, IsAt(childAt.x, childAt.y)) << members;
    }
}

TEST(Spine, APathCarriesBonesAndLaterConstraintsSeeThem) {
    auto skeleton =
        Load(R"("bones": [{"name": "r"}, {"name": "a", "length": 10}, {"name": "b", "parent": "a", "length": 10},
            {"name": "eye", "x": 10, "y": 50}],
        "slots": [{"name": "rail", "bone": "r", "attachment": "p"}],
        "ik": [{"name": "watch", "order": 1, "bones": ["eye"], "target": "a"}],
        "path": [{"name": "ride", "bones": ["a", "b"], "target": "rail", "position": 0.5, "spacing": 5}],
        "skins": {"default": {"rail": {"p": {"type": "path", "vertexCount": 6, "lengths": [100, 200],
            "vertices": [0,-10, 0,0, 0,30, 0,60, 0,100, 0,110]}}}},
        "animations": {"go": {"paths": {"ride": {"position": [{"time": 0, "position": 1.2}]}}}})",
             "3.6.53");
    // The curve runs straight up from 0 to 100, so position 0.5 puts bone a at 50 and its tip at
    // 60. Bone b follows after a's length and the spacing: 50 + 10 + 5 = 65.
    EXPECT_THAT(Tip(skeleton, "a", 10), IsAt(0, 60));
    EXPECT_THAT(skeleton.BoneFrame("b").origin, IsAt(0, 65));
    // The eye at (10, 50) looks left at a's new place. Had it been solved before the path, it
    // would have pointed down towards the origin.
    EXPECT_THAT(Tip(skeleton, "eye", 10), IsAt(0, 50));
    skeleton.Play("go", {});
    skeleton.Advance(0.0f);
    // 1.2 lies beyond the end of the curve, and the bone carries on along the last direction to
    // 120.
    EXPECT_THAT(skeleton.BoneFrame("a").origin, IsAt(0, 120));
}

TEST(Spine, RefusesOtherVersionsAndBrokenData) {
    EXPECT_THAT(ErrorOf([] { Load(R"("bones": [])", "4.1.20"); }), HasSubstr("4.1.20"));
    const std::pair<const char*, const char*> cases[] = {
        {R"("skins": {"default": {"s": {"box": {"type": "mesh", "uvs": [0,0], "vertices": [0,0], "triangles": [0,0,7]}}}})",
         "main.json, at skins.default.s.box.triangles[2]: there is no vertex 7"},
        {R"("skins": {"default": {"s": {"box": {"type": "mesh", "uvs": [0,0], "vertices": [1, 9,0,0,1]}}}})", "bone 9"},
        {R"("animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 3}]}]}})",
         "main.json, at animations.a.drawOrder[0]: a draw order cannot move"},
        {R"("animations": {"a": {"bones": {"ghost": {}}}})",
         "main.json, at animations.a.bones.ghost: there is no bone \"ghost\""},
    };
    // Each fragment joins a skeleton with one bone and one slot, so bone 9 and a move of the draw
    // order by 3 are out of range.
    for (const auto& broken : cases) {
        const std::string members =
            std::string(R"("bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],)") + broken.first;
        EXPECT_THAT(ErrorOf([&] { Load(members); }), HasSubstr(broken.second));
    }
    // Atlas errors begin with the atlas's own file name, not the skeleton's.
    EXPECT_THAT(ErrorOf([] { spine::ReadAtlas("\npage.png\nsize: oops\n", "bad.atlas"); }), HasSubstr("bad.atlas: "));
}

}  // namespace
}  // namespace quillora::test
