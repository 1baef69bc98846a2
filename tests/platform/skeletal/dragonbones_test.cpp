/*
 * Loads small DragonBones documents written inline, poses them and compares bone frames, drawn
 * vertices and events with values worked out by hand. Load wraps a fragment of JSON into an
 * armature called "main", and LoadAnimations adds a stock bone and slot for tests that only care
 * about animation. A test then plays an animation, advances time and reads the result, since the
 * pose follows the time advanced. Bone frames keep the y-down axes of the data, while drawn
 * vertices have y pointing up, so the same point changes sign between the two. Broken documents
 * are checked by the text of their error.
 */
#include "platform/skeletal/dragonbones/armature.h"
#include "platform/skeletal/figure_checks.h"
#include "support/expect_error.h"

namespace quillora::test {
namespace {

using namespace skeletal;
using dragonbones::Armature;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The trimmed image lies turned on the page, covering x 10 to 20 and y 20 to 50. Upright it is 30
// wide and 10 high, set 4 from the left and 2 from the top of a 40 by 20 frame.
constexpr std::string_view ATLAS = R"({"width": 100, "height": 100, "SubTexture": [
    {"name": "small", "x": 0, "y": 0, "width": 2, "height": 2},
    {"name": "large", "x": 0, "y": 0, "width": 20, "height": 20},
    {"name": "trimmed", "x": 10, "y": 20, "width": 10, "height": 30, "rotated": true,
     "frameX": -4, "frameY": -2, "frameWidth": 40, "frameHeight": 20}]})";

/// One bone "b" with one slot "s", which shows the small picture or the large one.
constexpr std::string_view ONE_SLOT = R"("bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}],
    "skin": [{"slot": [{"name": "s", "display": [{"name": "small"}, {"name": "large"}]}]}])";

// The members go in after a comma, so they must not be empty; further armatures in others must
// begin with a comma of their own. At a frame rate of 10, a duration of 10 lasts one second.
Armature Load(std::string_view members, std::string_view version = "5.5", std::string_view others = "") {
    const std::string json = fmt::format(
        R"({{"version": "{}", "frameRate": 10, "armature": [{{"name": "main", {}}} {}]}})", version, members, others);
    return {dragonbones::ReadDocument(json, dragonbones::ReadAtlas(ATLAS, "main_tex.json"), "main_ske.json"), "main"};
}

Armature LoadAnimations(std::string_view animations, std::string_view version = "5.5") {
    return Load(fmt::format(R"({}, "animation": [{}])", ONE_SLOT, animations), version);
}

// Vertices 0 and 1 are the two upper corners of the first quad. The result is 2 for the small
// picture, 20 for the large one and 0 when nothing is drawn.
float ShownWidth(Armature& armature) {
    return Drawn(armature).Vertices().empty() ? 0.0f : VertexOf(armature, 1).x - VertexOf(armature, 0).x;
}

TEST(DragonBones, DrawsATrimmedTurnedImageUprightAboutItsPivot) {
    Armature armature = Load(R"("bone": [{"name": "b", "transform": {"y": -100}}],
        "slot": [{"name": "s", "parent": "b", "blendMode": "add", "color": {"aM": 50, "rO": 255}}],
        "skin": [{"slot": [{"name": "s", "display": [{"name": "x", "path": "trimmed", "pivot": {"x": 0, "y": 1}}]}]}])");
    armature.SetAlpha(0.5f);
    const TriangleList drawn = Drawn(armature);
    // The pivot is the lower left corner of the frame, and the bone stands at 100 once y points
    // up. The frame's top is then at 120 and the trim takes off 2, which gives (4, 118). The
    // opposite corner lies 30 further right and 10 lower.
    EXPECT_THAT(drawn.Vertices()[0].position, IsAt(4, 118));
    EXPECT_THAT(drawn.Vertices()[2].position, IsAt(34, 108));
    // Texture coordinates run upwards, so the page's y of 20 reads as 80 and 50 reads as 50.
    EXPECT_THAT(drawn.Vertices()[0].uv * 100.0f, IsAt(20, 80));
    EXPECT_THAT(drawn.Vertices()[2].uv * 100.0f, IsAt(10, 50));
    // The slot's 50 percent times the armature's alpha of 0.5.
    EXPECT_FLOAT_EQ(drawn.Vertices()[0].color.a, 0.25f);
    EXPECT_EQ(drawn.Runs()[0].look, (TriangleList::Look{.blend = SlotBlend::ADD, .offset = {1, 0, 0, 0}}));
}

TEST(DragonBones, BonesSkewInheritAndReach) {
    const Armature armature =
        Load(R"("bone": [{"name": "root", "transform": {"skX": 90, "skY": 90, "scX": 2, "scY": 2}},
        {"name": "skewed", "transform": {"skX": 30}},
        {"name": "level", "parent": "root", "inheritRotation": 0},
        {"name": "unscaled", "parent": "root", "inheritScale": false},
        {"name": "upper", "length": 10}, {"name": "lower", "parent": "upper", "length": 10, "transform": {"x": 10}},
        {"name": "goal", "transform": {"x": 12}}], "ik": [{"name": "k", "bone": "lower", "target": "goal", "chain": 1}])");
    EXPECT_THAT(armature.BoneFrame("skewed").yAxis, IsAt(-0.5f, 0.866f));
    // The root is turned by 90 degrees and doubled. This bone drops the turn but keeps the
    // doubling; the next one keeps the turn and drops the doubling.
    EXPECT_THAT(armature.BoneFrame("level").xAxis, IsAt(2, 0));
    EXPECT_THAT(armature.BoneFrame("unscaled").xAxis, IsAt(0, 1));
    // Two bones of 10 span a distance of 12, so the knee stands over the midpoint at 6, and the
    // square root of 100 - 36 puts it 8 off the line. The sign is the default bend.
    EXPECT_THAT(armature.BoneFrame("lower").origin, IsAt(6, -8));
    EXPECT_THAT(armature.BoneFrame("lower").MapPoint({10, 0}), IsAt(12, 0));
}

TEST(DragonBones, ReadsFlagsAsExportersWriteThem) {
    // A limb of two bones of 10 reaching for a goal at 12: the knee bends up or down by the flag.
    const std::pair<const char*, float> cases[] = {{"true", -8}, {"1", -8}, {"\"true\"", -8}, {"null", -8},
                                                   {"false", 8}, {"0", 8},  {"\"false\"", 8}};
    // null bends the knee like true, the same way as when the flag is left out.
    for (const auto& [flag, kneeY] : cases) {
        const Armature armature = Load(fmt::format(R"("bone": [{{"name": "upper", "length": 10}},
            {{"name": "lower", "parent": "upper", "length": 10, "transform": {{"x": 10}}}},
            {{"name": "goal", "transform": {{"x": 12}}}}],
            "ik": [{{"name": "k", "bone": "lower", "target": "goal", "chain": 1, "bendPositive": {}}}])",
                                                   flag));
        EXPECT_THAT(armature.BoneFrame("lower").origin, IsAt(6, kneeY)) << flag;
    }
}

TEST(DragonBones, AReadingErrorNamesTheFileAndTheMember) {
    // The path leads to the member, or to the object around it when a reference inside it has no
    // match, as with the slot whose parent is unknown. The last fragment leaves its list open, so
    // parsing fails before there is any path to name.
    const std::pair<const char*, const char*> cases[] = {
        {R"("bone": [{"name": "a"}, {"name": "b"}], "ik": [{"name": "k", "bone": "b", "target": "a", "bendPositive": "no"}])",
         "main_ske.json, at armature[0].ik[0].bendPositive: expected true or false"},
        {R"("bone": [{"name": "a", "length": "long"}])",
         "main_ske.json, at armature[0].bone[0].length: expected a number but found text"},
        {R"("bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}], "skin": [{"slot": [{"name": "s",
            "display": [{"type": "mesh", "name": "small", "vertices": [0,0, 1,0, 0,1], "uvs": [0,0, 1,0, 0,1],
            "triangles": [0, 1, 9]}]}]}])",
         "main_ske.json, at armature[0].skin[0].slot[0].display[0].triangles[2]: there is no vertex 9"},
        {R"("bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "arm"}])",
         "main_ske.json, at armature[0].slot[0]: there is no bone \"arm\""},
        {R"("bone": [)", "main_ske.json: invalid JSON"},
    };
    for (const auto& [members, message] : cases) {
        EXPECT_THAT(ErrorOf([&] { Load(members); }), HasSubstr(message));
    }
    EXPECT_THAT(
        ErrorOf([] { dragonbones::ReadAtlas(R"({"SubTexture": [{"name": "a", "rotated": []}]})", "a_tex.json"); }),
        HasSubstr("a_tex.json, at SubTexture[0].rotated: expected a boolean but found an array"));
}

TEST(DragonBones, ReadsTheKeysOfEveryVersion) {
    // The tip is the point one unit along the bone, so an unturned bone adds 1 to its x. Half way,
    // linear easing from 0 to 10 gives 5 + 1 = 6, a missing tweenEasing holds the first key and
    // gives 1, and -1 squares the progress: 0.25 of 10, plus 1, is 3.5. The curve stands at 0.9
    // there, giving 10. After the zero-length key, the value runs from 10 back towards the first
    // key's 0.
    const struct {
        const char* version;
        const char* keys;
        Vec2 tip;
    } cases[] = {
        {"5.5", R"("translateFrame": [{"duration": 10, "tweenEasing": 0}, {"x": 10}])", {6, 0}},
        {"5.5", R"("translateFrame": [{"duration": 10}, {"x": 10}])", {1, 0}},
        {"5.5", R"("translateFrame": [{"duration": 10, "tweenEasing": -1}, {"x": 10}])", {3.5f, 0}},
        {"5.5",
         R"("translateFrame": [{"duration": 10, "curve": [0,0, 0.5,0.9, 0.5,0.9, 0.5,0.9, 1,1]}, {"x": 10}])",
         {10, 0}},
        {"5.5", R"("translateFrame": [{"duration": 0}, {"duration": 10, "tweenEasing": 0, "x": 10}])", {6, 0}},
        {"5.5", R"("scaleFrame": [{"duration": 10, "tweenEasing": 0}, {"x": 3}])", {2, 0}},
        {"5.5", R"("rotateFrame": [{"duration": 10, "tweenEasing": 0, "rotate": 170}, {"rotate": -170}])", {-1, 0}},
        {"5.5",
         R"("rotateFrame": [{"duration": 10, "tweenEasing": 0, "rotate": 170, "clockwise": -1}, {"rotate": -170}])",
         {1, 0}},
        {"5.0",
         R"("frame": [{"duration": 10, "tweenEasing": 0}, {"transform": {"x": 10, "skX": 120, "skY": 120}}])",
         {5.5f, 0.866f}},
        {"4.5",
         R"("frame": [{"duration": 10, "tweenEasing": null, "transform": {"y": 3}}, {"transform": {"x": 10}}])",
         {1, 3}},
    };
    for (const auto& [version, keys, tip] : cases) {
        Armature armature = LoadAnimations(
            fmt::format(R"({{"name": "go", "duration": 10, "bone": [{{"name": "b", {}}}]}})", keys), version);
        // Zero passes means endless repeats. 2.5 seconds are two full passes of one second and
        // half of a third.
        armature.Play("go", {.times = 0});
        armature.Advance(2.5f);
        // Turning from 170 to -170 takes the short way through 180, so the tip is at -1; with
        // clockwise at -1 it goes round through 0 instead. In version 5.0 a single key moves and
        // turns the bone together: x 5 and 60 degrees put the tip at (5.5, 0.866).
        EXPECT_THAT(armature.BoneFrame("b").MapPoint({1, 0}), IsAt(tip.x, tip.y)) << keys;
    }
}

TEST(DragonBones, AWeightedMeshBendsFromItsBindingAndSharesItsDeforms) {
    // Each weight entry is a count followed by pairs of bone index and weight. A bonePose entry is
    // a bone index and the six numbers of its binding matrix. The second slot shares a mesh that
    // the skin lists only after it, so sharing must not depend on that order.
    Armature armature = Load(R"("bone": [{"name": "a"}, {"name": "b", "transform": {"x": 10, "skX": 90, "skY": 90}}],
        "slot": [{"name": "first", "parent": "a"}, {"name": "second", "parent": "a"}],
        "skin": [{"slot": [{"name": "second", "display": [{"type": "mesh", "name": "small", "share": "large"}]},
            {"name": "first", "display": [{"type": "mesh", "name": "large", "vertices": [0,0, 15,0, 0,5], "uvs": [0,0, 1,0, 0,1],
                "triangles": [0,1,2], "weights": [1, 0,1,  2, 0,0.5, 1,0.5,  1, 0,1], "slotPose": [1,0,0,1,5,0],
                "bonePose": [0, 1,0,0,1,0,0,  1, 1,0,0,1,10,0]}]}]}],
        "animation": [{"name": "go", "ffd": [{"name": "large", "slot": "first", "frame": [{"offset": 2, "vertices": [4]}]}]}])");
    // slotPose shifts the vertex from 15 to 20. Bone a leaves it at (20, 0); for b it lies 10
    // along the bone, which is now turned, so it lands on (10, 10). Halved and added they give
    // (15, 10 / 2), with y flipped for drawing.
    EXPECT_THAT(VertexOf(armature, 1), IsAt(15, -5));
    armature.Play("go");
    armature.Advance(0.0f);
    // Offset 2 is the x of vertex 1, which moves by 4 before the weights apply: (24, 0) and (10,
    // 14) average to (17, 7).
    EXPECT_THAT(VertexOf(armature, 1), IsAt(17, -7));
    // Vertex 4 is vertex 1 of the second slot's copy. The keys name only the first slot, yet the
    // shared mesh follows them.
    EXPECT_THAT(VertexOf(armature, 4), IsAt(17, -7));
}

TEST(DragonBones, AHigherLayerBlendsByWeightOnlyWhereItHasKeys) {
    Armature armature = LoadAnimations(R"(
        {"name": "body", "bone": [{"name": "b", "translateFrame": [{"x": 7}], "scaleFrame": [{"y": 9}]}]},
        {"name": "shut", "bone": [{"name": "b", "scaleFrame": [{"y": 1}]}]},
        {"name": "open", "bone": [{"name": "b", "scaleFrame": [{"y": 5}]}]})");
    // The three values are passes, layer and group. Different groups let both states live on layer
    // 1 together.
    const int shut = *armature.Play("shut", {0, 1, "low"});
    const int open = *armature.Play("open", {0, 1, "high"});
    armature.Play("body", {0});
    armature.FindState(shut)->SetWeight(0.75f);
    armature.FindState(open)->SetWeight(0.25f);
    armature.Advance(0.1f);
    // The weights add up to 1, so the 9 from the layer below is fully covered: 0.75 * 1 + 0.25 * 5
    // = 2. The x of 7 comes through because the upper layer has no translation keys.
    EXPECT_THAT(armature.BoneFrame("b").MapPoint({0, 1}), IsAt(7, 2));

    armature.FindState(shut)->SetWeight(0.0f);
    armature.Advance(0.1f);
    // Only 0.25 of the upper layer is left, so the lower one fills the rest: 0.25 * 5 + 0.75 * 9 =
    // 8.
    EXPECT_THAT(armature.BoneFrame("b").MapPoint({0, 1}), IsAt(7, 8));

    armature.Play("open", {0, 1, "low"});
    armature.Play("open", {0, 1, "high"});
    armature.Advance(0.1f);
    // Playing into group "low" replaced the state that was there, and its id no longer finds
    // anything.
    EXPECT_EQ(armature.FindState(shut), nullptr);
    EXPECT_THAT(armature.BoneFrame("b").MapPoint({0, 1}), IsAt(7, 5));
}

TEST(DragonBones, CompletesOnceAfterItsPassesAndNotWhenFadedOut) {
    Armature armature = LoadAnimations(R"(
        {"name": "nod", "duration": 10, "frame": [{"duration": 5}, {"events": [{"name": "dip"}]}],
         "bone": [{"name": "b", "translateFrame": [{"x": 10}]}]},
        {"name": "rest", "duration": 10, "fadeInTime": 4})");
    armature.Play("nod", {2});
    armature.Advance(1.9f);
    // The event sits half a second into each one-second pass, so 1.9 seconds meet it at 0.5 and
    // 1.5. Reading the events also empties the list for the next check.
    EXPECT_THAT(EventNames(armature), ElementsAre("dip", "dip"));
    armature.Advance(0.1f);
    armature.Advance(1.0f);
    // Completion is an event carrying the animation's name. The extra second past the end must not
    // add another.
    EXPECT_THAT(EventNames(armature), ElementsAre("nod"));

    armature.Play("nod", {1});
    armature.Play("rest", {0});
    armature.Advance(3.0f);
    // Three of the four seconds of fading have passed, leaving "nod" a quarter of its 10. Its only
    // pass would have ended by now, but a state being faded out reports neither events nor
    // completion.
    EXPECT_THAT(armature.BoneFrame("b").origin, IsAt(2.5f, 0));
    EXPECT_THAT(EventNames(armature), IsEmpty());
}

TEST(DragonBones, AChosenDisplayHoldsExceptWhereAnAnimationKeysIt) {
    Armature armature = LoadAnimations(R"({"name": "plain"},
        {"name": "blink", "duration": 10, "slot": [{"name": "s", "displayFrame": [{"duration": 5}, {"value": -1}]}]})");
    const auto widthAfter = [&](const char* animation, float seconds) {
        armature.Play(animation, {0});
        armature.Advance(seconds);
        return ShownWidth(armature);
    };
    armature.SetDisplayIndex(0, 1);
    EXPECT_EQ(widthAfter("plain", 0.1f), 20);
    // The first display key has no value and shows picture 0, overriding the chosen picture 1.
    EXPECT_EQ(widthAfter("blink", 0.1f), 2);
    armature.SetDisplayIndex(0, 1);
    // No animation is called "unknown", so "blink" keeps running. A choice made during a key holds
    // until the next key, which is at 0.5 seconds; the following step reaches 0.6 and hides the
    // slot.
    EXPECT_EQ(widthAfter("unknown", 0.1f), 20);
    EXPECT_EQ(widthAfter("unknown", 0.4f), 0);
    // Without display keys the chosen picture returns.
    EXPECT_EQ(widthAfter("plain", 0.1f), 20);
}

TEST(DragonBones, ANestedArmaturePlaysAtItsOwnRateInItsSlotsOrder) {
    Armature armature =
        Load(R"("bone": [{"name": "b", "transform": {"x": 100}}], "defaultActions": [["gotoAndPlay", "swap"]],
        "slot": [{"name": "inner", "parent": "b", "actions": [{"gotoAndPlay": "slide"}]}, {"name": "s", "parent": "b"}],
        "skin": [{"slot": [{"name": "inner", "display": [{"type": "armature", "name": "child"}]},
                           {"name": "s", "display": [{"name": "large"}]}]}],
        "animation": [{"name": "swap", "zOrder": {"frame": [{"zOrder": [0, 1]}]}}])",
             "5.0",
             fmt::format(R"(, {{"name": "child", "frameRate": 20, {}, "animation": [{{"name": "slide", "duration": 20,
            "bone": [{{"name": "b", "frame": [{{"duration": 20, "tweenEasing": 0}}, {{"transform": {{"x": 40}}}}]}}]}}]}})",
                         ONE_SLOT));
    // Nothing is played by hand: the default action starts "swap", and the action on the slot
    // starts "slide" in the child.
    armature.Advance(0.5f);
    // The draw order key moves slot 0 up by one, so the large picture is drawn first, centred on x
    // 100.
    EXPECT_THAT(VertexOf(armature, 0), IsAt(90, 10));
    // At 20 frames a second the child is half way, at x 20 of 40, so its 2 wide picture starts at
    // 100 + 20 - 1 = 119. At the parent's rate it would start at 109.
    EXPECT_THAT(VertexOf(armature, 4), IsAt(119, 1));
}

TEST(DragonBones, RefusesOtherVersionsAndBrokenData) {
    EXPECT_THAT(ErrorOf([] { Load(ONE_SLOT, "4.0"); }), HasSubstr("\"4.0\""));
    // Each display goes into the same one-slot armature. The first nests "main" inside itself, the
    // third mesh shares itself, and the last has a weight on bone 0 but no binding pose for it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "armature", "name": "main"})", "without end"},
        {R"({"type": "mesh", "name": "small", "vertices": [0,0], "uvs": []})",
         "main_ske.json, at armature[0].skin[0].slot[0].display[0]: the mesh \"small\" has 1 vertices but 0 uvs"},
        {R"({"type": "mesh", "name": "small", "share": "small"})", "to share"},
        {R"({"type": "mesh", "name": "small", "vertices": [0,0], "uvs": [0,0], "weights": [1,0,1], "slotPose": [1,0,0,1,0,0], "bonePose": []})",
         "not bound"},
    };
    for (const auto& broken : cases) {
        const std::string members = fmt::format(R"("bone": [{{"name": "b"}}], "slot": [{{"name": "s", "parent": "b"}}],
            "skin": [{{"slot": [{{"name": "s", "display": [{}]}}]}}])",
                                                broken.first);
        EXPECT_THAT(ErrorOf([&] { Load(members); }), HasSubstr(broken.second));
    }
}

}  // namespace
}  // namespace quillora::test
