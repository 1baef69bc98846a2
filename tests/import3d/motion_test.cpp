/*
 * Turns motion and pose files, built in memory, into animation curves and checks them at two
 * levels: the bare keys and tangents, and the pose and picture after a clip has played on the leg
 * model. Motion and PoseFile write the bytes, VmdLoader reads them into a VMDAnimation, and
 * CreateAnimationClip binds its curves to the objects of a given model. The playing tests
 * therefore load the model before they call Play. File times are counted in frames, 30 to the
 * second.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "import3d/limb.h"
#include "import3d/vmd_loader.h"
#include "platform/animation/animator.h"
#include "platform/codec/charset.h"
#include "platform/core/text.h"
#include "support/expect_error.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using import3d::MMDModel;
using import3d::VMDAnimation;
using import3d::VmdLoader;
using testing::HasSubstr;

constexpr float FRAME = 1.0f / 30;

/// The exact value at `x` of the easing with handles (x1, y1) and (x2, y2), by bisection of its parameter.
float EasedAt(float x, Vec2 a, Vec2 b) {
    // One coordinate of a cubic Bezier curve that runs from 0 to 1; the same formula serves x and
    // y with different handles.
    const auto cubic = [](float s, float p1, float p2) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    // Bisection works because the handles' x lie between 0 and 1, so x does not fall as the
    // parameter grows. Forty halvings exhaust the precision of a float.
    float low = 0, high = 1;
    for (int i = 0; i < 40; ++i) {
        const float middle = (low + high) / 2;
        (cubic(middle, a.x, b.x) < x ? low : high) = middle;
    }
    return cubic(low, a.y, b.y);
}

// Leaves the tangents out, so whole curves can be compared as lists of time and value.
std::vector<std::pair<float, float>> Keys(const Curve& curve) {
    std::vector<std::pair<float, float>> keys;
    for (const Keyframe& key : curve.keys) {
        keys.emplace_back(key.time, key.value);
    }
    return keys;
}

// Moves along x alone; y and z stay 0. The rotation is a quaternion with w last, as the seven
// numbers of posRot hold it. The easing belongs to the stretch that ends at this frame, not the
// one that begins there.
VmdLoader::VMDFrame Frame(std::uint32_t frame, float x, Vec4 rotation = {0, 0, 0, 1},
                          std::array<std::uint8_t, 64> easing = Motion::StraightEasing()) {
    return {frame, frame * FRAME, {x, 0, 0, rotation.x, rotation.y, rotation.z, rotation.w}, easing};
}

class MotionPlay : public LimbTest {
protected:
    std::shared_ptr<VMDAnimation> Read(const Motion& motion) {
        return VmdLoader::LoadVmd(motion.Write(), "motion.vmd");
    }
    // Adds a new Animator at each call, so a test calls it once, after Load has set `model`.
    void Play(const VMDAnimation& animation) const {
        model->AddComponent<Animator>().Play(animation.CreateAnimationClip(model));
    }
    Object& Bone(const std::string& path) const { return *model->Find(path); }
    Pixel At(const Bitmap& screen, Vec3 point) const {
        const glm::ivec2 pixel = OnScreen(point);
        return screen.At(pixel.x, pixel.y);
    }
    // `moved` is the shift that the morphs give the foot at that moment. The caller has to work it
    // out from the morph's weight, as bones alone do not account for it.
    Vec3 FootCentre(const MMDModel& loaded, Vec3 moved) const {
        return glm::mix(Skinned(loaded, limb, Limb::FOOT, moved), Skinned(loaded, limb, Limb::FOOT + 2, moved), 0.5f);
    }

    // Each bone hangs below a pivot object of its own, so a path names both.
    static constexpr const char* HIP = "腰__pivot/腰";
    static constexpr const char* KNEE = "腰__pivot/腰/ひざ__pivot/ひざ";
    static constexpr const char* ANKLE = "腰__pivot/腰/ひざ__pivot/ひざ/足首__pivot/足首";
    Limb limb;
};

TEST_F(MotionPlay, AMotionWithShiftJisNamesPlaysEasedMovesAMorphAChainSwitchAndATurnThroughZero) {
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);
    Motion motion;
    auto eased = Motion::StraightEasing();
    // Channel 0 is x. The handles are (76, 0) and (114, 51) on a scale of 127, which makes the
    // move start very slowly.
    Motion::SetEasing(eased, 0, 76, 0, 114, 51);
    // At frame 15 the hip also drops by 1. Moved by x alone it would be 10.05 from the foot's goal
    // at the origin, too far for a leg of length 10; at (1, 9, 0) it is 9.06 away and the foot can
    // stay put.
    motion.bones = {
        {"腰", 0},
        {"腰", 15, {1, -1, 0}},
        {"腰", 30},
        {"腰", 60, {3, 0, 0}, {0, 0, 0, 1}, eased},
        {"ひざ", 0},
        {"足首", 0, {}, Motion::TurnAboutY(350)},
        {"足首", 30, {}, Motion::TurnAboutY(10)},
    };
    motion.morphs = {{"動く", 0, 0}, {"動く", 30, 1}};
    // Switching off at frame 30 lets the second half of the motion move the whole leg with the
    // hip.
    motion.chains = {{0, {{"足ＩＫ", true}}}, {30, {{"足ＩＫ", false}}}};
    const auto animation = Read(motion);
    ASSERT_TRUE(animation);
    Play(*animation);

    // Half a second is frame 15: on the hip's second key, and halfway through the morph and the
    // ankle's turn.
    RunSeconds(0.5);
    Bitmap screen = Screenshot("motion_half_second");
    EXPECT_NEAR(Bone(HIP).LocalPosition().x, 1, 1e-4);
    EXPECT_NEAR(loaded->Morphs()[1].Value(), 0.5f, 1e-5);
    EXPECT_LT(model->Find("ikstate/足ＩＫ")->LocalPosition().x, 0.5f) << "the chain works";
    EXPECT_LT(glm::length(Bone(ANKLE).Position()), 0.05f) << "the working chain holds the foot at its goal";
    // Halfway from 350 to 10 the short way is 0 degrees. The long way would be at 180, with the
    // foot slid to the opposite side, which the checks on foot.x and on the mirrored point would
    // catch.
    EXPECT_LT(glm::angle(Bone(ANKLE).LocalRotation()), glm::radians(2.0f)) << "350 to 10 degrees passes through 0";
    const Vec3 foot = FootCentre(*loaded, {Limb::SLIDE / 2, 0, 0});
    EXPECT_GT(foot.x, 2) << "the half-slid foot is not turned round to the other side";
    EXPECT_THAT(At(screen, foot), testing::Not(IsColor("#000000", 40)));
    EXPECT_THAT(At(screen, {Limb::SLIDE / 2, -1, 0}), testing::Not(IsColor("#000000", 40)));
    EXPECT_THAT(At(screen, {-Limb::SLIDE / 2, -1, 0}), IsColor("#000000"));

    // Now at 1.5 seconds, frame 45, halfway through the eased stretch from frame 30 to 60.
    RunSeconds(1);
    screen = Screenshot("motion_one_and_a_half_seconds");
    EXPECT_EQ(model->Find("ikstate/足ＩＫ")->LocalPosition().x, 1) << "the chain was switched off at frame 30";
    const float hipX = Bone(HIP).LocalPosition().x;
    // The easing gives about 0.125 at half time, so the hip is near 0.37. The tolerance leaves
    // room for the loader's curve being made of samples.
    EXPECT_NEAR(hipX, 3 * EasedAt(0.5f, Vec2(76, 0) / 127.0f, Vec2(114, 51) / 127.0f), 0.05f);
    EXPECT_LT(hipX, 1) << "eased, far from the straight line's 1.5";
    EXPECT_NEAR(Bone(ANKLE).Position().x, hipX, 1e-3) << "the free leg hangs straight";
    EXPECT_THAT(At(screen, {hipX - 0.5f, 7.5f, 0}), IsColor("#FF0000", 4));
    // Two units left of the hip, beyond the thigh's edge, so the thigh is shown to be no wider
    // than it should be.
    EXPECT_THAT(At(screen, {-0.5f + hipX - 1.5f, 7.5f, 0}), IsColor("#000000"));
}

TEST_F(MotionPlay, APoseFileHoldsAStillPose) {
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);
    // The pose sets the knee, and a working chain would solve it again.
    model->Find("ikstate/足ＩＫ")->SetLocalPosition({1, 0, 0});
    const Quat bend = glm::angleAxis(glm::radians(40.0f), Vec3(0, 0, 1));
    WriteFile("pose.vpd",
              PoseFile({{"腰", {{2, 0, 0}, {0, 0, 0, 1}}}, {"ひざ", {{}, {bend.x, bend.y, bend.z, bend.w}}}}));
    const auto pose = VmdLoader::Load(PathOf("pose.vpd"));
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->Name(), PathOf("pose.vpd"));
    Play(*pose);
    RunFrames(2);
    // Kept from the second frame to compare with the same point two seconds later, which shows
    // that the pose stands still.
    const Vec3 shin = glm::mix(Skinned(*loaded, limb, 4), Skinned(*loaded, limb, 6), 0.5f);
    // A quarter of the way across, since the middle of the shin lies on the seam between its red
    // and green halves.
    const Vec3 shinLeft = glm::mix(glm::mix(Skinned(*loaded, limb, 4), Skinned(*loaded, limb, 5), 0.25f),
                                   glm::mix(Skinned(*loaded, limb, 7), Skinned(*loaded, limb, 6), 0.25f), 0.5f);
    EXPECT_THAT(At(Screenshot("pose"), shinLeft), IsColor("#FF0000", 4));
    EXPECT_THAT(At(CaptureScreen(), {-0.5f, 2.5f, 0}), IsColor("#000000")) << "the shin is bent away from rest";
    RunSeconds(2);
    EXPECT_EQ(Bone("腰__pivot/腰").LocalPosition(), Vec3(2, 0, 0));
    // Taken without its sign, because a quaternion and its negative are the same rotation; near 1
    // means that the two agree.
    EXPECT_GT(std::abs(glm::dot(Bone(KNEE).LocalRotation(), bend)), 1 - 1e-6f);
    EXPECT_LT(glm::distance(glm::mix(Skinned(*loaded, limb, 4), Skinned(*loaded, limb, 6), 0.5f), shin), 1e-4f);
}

TEST(MotionCurves, EasedSegmentsAreSampledAndStraightOnesKeepTheirTwoKeys) {
    auto eased = Motion::StraightEasing();
    Motion::SetEasing(eased, 0, 64, 0, 64, 127);
    // The second case has the easing on the later frame and is sampled. The third has it on the
    // first frame, where no stretch ends, so the curve stays straight.
    const std::vector<std::pair<std::vector<VmdLoader::VMDFrame>, size_t>> cases = {
        {{Frame(0, 2), Frame(30, 5)}, 2},
        {{Frame(0, 2), Frame(30, 5, {0, 0, 0, 1}, eased)}, 9},
        {{Frame(0, 2, {0, 0, 0, 1}, eased), Frame(30, 5)}, 2},
    };
    for (const auto& [frames, count] : cases) {
        const Curve x = VmdLoader::FramesToBoneCurves(frames).posX;
        ASSERT_EQ(x.keys.size(), count);
        EXPECT_EQ(x.keys.front().time, 0);
        EXPECT_EQ(x.keys.back().time, 30 * FRAME);
        if (count == 2) {
            // From 2 to 5 in one second is a slope of 3 at both ends, which makes the
            // interpolation between the keys a straight line.
            EXPECT_FLOAT_EQ(x.keys[0].outTangent, 3);
            EXPECT_FLOAT_EQ(x.keys[1].inTangent, 3);
            EXPECT_EQ(x.keys[0].tangentMode, VmdLoader::LINEAR_TANGENTS);
        } else {
            EXPECT_NEAR(x.Evaluate(0.5f), 3.5f, 0.03f) << "a symmetric easing is halfway at half time";
            EXPECT_LT(x.Evaluate(0.2f), 2 + 3 * 0.2f) << "and slow at first";
        }
    }
    // A bone with a single frame gets a second key a sixtieth of a millisecond later, so that its
    // curve still has a stretch to play. Rotations are kept as three Euler angles, hence the empty
    // w.
    const VMDAnimation::BoneCurves lone = VmdLoader::FramesToBoneCurves({Frame(12, 4)});
    ASSERT_EQ(lone.posX.keys.size(), 2u);
    EXPECT_NEAR(lone.posX.keys[1].time - lone.posX.keys[0].time, 1 / 60000.0f, 1e-7);
    EXPECT_EQ(lone.posX.keys[0].outTangent, 0);
    EXPECT_EQ(lone.rotY.keys.size(), 2u);
    EXPECT_TRUE(lone.rotW.keys.empty());
}

TEST(MotionCurves, RotationTangentsTakeTheShortWayAndKeysAtOneTimeGetNoSlope) {
    // From 350 to 10 degrees in one second is a slope of +20, not -340. At exactly 180 both ways
    // are equally long, and the expected choice is the negative one.
    for (const auto& [from, to, slope] :
         {std::tuple(350.0f, 10.0f, 20.0f), {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, -180.0f}}) {
        const Curve y =
            VmdLoader::FramesToBoneCurves({Frame(0, 0, Motion::TurnAboutY(from)), Frame(30, 0, Motion::TurnAboutY(to))})
                .rotY;
        ASSERT_EQ(y.keys.size(), 2u);
        EXPECT_NEAR(y.keys[0].value, from, 1e-3);
        EXPECT_NEAR(y.keys[1].value, to, 1e-3) << "the keys are kept as they are";
        EXPECT_NEAR(y.keys[0].outTangent, slope, 1e-2) << from << " to " << to;
    }
    // Frames listed out of order, two of them at one time. A slope between those two would divide
    // by a span of zero, so the tangents are checked to be finite.
    const auto animation = VmdLoader::LoadVmd(Motion{.bones = {{"腰", 30, {1, 0, 0}}, {"腰", 30, {2, 0, 0}}, {"腰", 0}},
                                                     .morphs = {{"動く", 30, 1}, {"動く", 0, 0}, {"動く", 0, 0.5f}}}
                                                  .Write(),
                                              "same.vmd");
    for (const Curve* curve : {&animation->m_boneCurves["腰"].posX, &animation->m_morphCurves["動く"]}) {
        ASSERT_EQ(curve->keys.size(), 3u);
        for (const Keyframe& key : curve->keys) {
            EXPECT_TRUE(std::isfinite(key.inTangent) && std::isfinite(key.outTangent));
        }
        EXPECT_EQ(curve->keys[0].time, 0) << "sorted by time, in the file's order where times agree";
        EXPECT_TRUE(std::isfinite(curve->Evaluate(0.5f)));
    }
    // Of the two keys at frame 30, the one listed first comes first.
    EXPECT_EQ(animation->m_boneCurves["腰"].posX.keys[1].value, 1);
    const auto lone = VmdLoader::LoadVmd(Motion{.morphs = {{"動く", 9, 1}}}.Write(), "lone.vmd");
    EXPECT_EQ(lone->m_morphCurves["動く"].keys.size(), 1u) << "a lone morph key is not doubled";
    // The stretch starts from the later of the two keys at time 0: from 0.5 to 1, halfway 0.75.
    EXPECT_FLOAT_EQ(animation->m_morphCurves["動く"].Evaluate(0.5f), 0.75f);
}

TEST(MotionCurves, ChainSwitchesAreSortedAndHeldUntilJustBeforeTheirFrame) {
    // In the curves 0 means on and 1 means off. The switches are listed out of order, and the one
    // at frame 120 repeats the state set at frame 90.
    Motion motion{.chains = {{90, {{"足ＩＫ", true}, {"右足ＩＫ", false}}},
                             {60, {{"足ＩＫ", false}}},
                             {120, {{"足ＩＫ", true}}},
                             {0, {{"右足ＩＫ", false}}}}};
    // Keys are joined by interpolation, so without a key holding the old state just before the
    // switch, the chain's state would drift over the whole stretch and cross one half too early.
    const float lead = 0.0033333336f;
    const auto read = [](const Motion& file) { return VmdLoader::LoadVmd(file.Write(), "chains.vmd"); };
    const auto animation = read(motion);
    // The switches at 60 and 90 change the state and get a holding key each. The one at 120, 4
    // seconds, changes nothing and gets its own key alone. The key at 0 says on, the state before
    // the first switch.
    EXPECT_EQ(Keys(animation->m_ikCurves["足ＩＫ"]),
              (std::vector<std::pair<float, float>>{
                  {0, 0}, {60 * FRAME - lead, 0}, {60 * FRAME, 1}, {90 * FRAME - lead, 1}, {90 * FRAME, 0}, {4, 0}}));
    EXPECT_EQ(Keys(animation->m_ikCurves["右足ＩＫ"]), (std::vector<std::pair<float, float>>{{0, 1}, {90 * FRAME, 1}}))
        << "off from frame 0, with no key before it";

    // The chains come after the shadow keys in the file, so they are found only if that section is
    // passed over correctly, even when its count is negative.
    for (const int shadows : {-3, 0, 2}) {
        motion.shadowKeys = shadows;
        EXPECT_EQ(read(motion)->m_ikCurves.size(), 2u) << shadows << " shadow keys";
    }
    // A motion that ends before the chain section is still valid and just has no chain curves.
    motion.withChains = false;
    EXPECT_TRUE(read(motion)->m_ikCurves.empty());
    const Bytes cut = Motion{.bones = {{"腰", 0}}}.Write();
    // A file that breaks off inside its data throws an error with its name, while one of 20 bytes
    // gives a null result without throwing.
    EXPECT_THAT(ErrorOf([&] { VmdLoader::LoadVmd(ByteView(cut).first(120), "cut.vmd"); }), HasSubstr("cut.vmd"));
    EXPECT_FALSE(VmdLoader::LoadVmd(ByteView(cut).first(20), "short.vmd"));
}

TEST(PoseFiles, AreReadUntilABlockBreaksOffAndRefuseBadNumbers) {
    const auto bones = [](const std::shared_ptr<VMDAnimation>& pose) {
        std::vector<std::string> names;
        for (const auto& [name, curves] : pose->m_boneCurves) {
            names.push_back(name);
        }
        return names;
    };
    const Bytes good = PoseFile({{"腰", {{1, 2, 3}, {0, 0, 0, 1}}}, {"ソ", {{0, 0, 0}, {0, 0.6f, 0, 0.8f}}}});
    const auto pose = VmdLoader::LoadVpd(good, "pose.vpd");
    // The bones come in the file's order; sorted by their UTF-8 bytes, ソ would be first.
    EXPECT_EQ(bones(pose), std::vector<std::string>({"腰", "ソ"}))
        << "a trail byte that looks like a brace is no brace";
    // A pose has no length, so its value holds at a time far past its keys.
    EXPECT_FLOAT_EQ(pose->m_boneCurves["腰"].posZ.Evaluate(5), 3);
    EXPECT_NEAR(pose->m_boneCurves["ソ"].rotY.Evaluate(0), glm::degrees(2 * std::atan2(0.6f, 0.8f)), 1e-3);

    // Bare line feeds do not end a line for this reader, so it finds no bones, yet still returns a
    // pose.
    EXPECT_TRUE(bones(VmdLoader::LoadVpd(PoseFile({{"腰", {}}}, false), "lf.vpd")).empty());
    // Bone1 has two position numbers where three are needed, so reading stops there and keeps the
    // bone before it.
    std::string text = R"(Vocaloid Pose Data file
a.osm;
2;
Bone0{腰
  1,2,3;
  0,0,0,1;
}
Bone1{足
  1,2;
  0,0,0,1;
})";
    // The raw string holds bare line feeds, which the reader would not take as line ends.
    text = ReplaceAll(text, "\n", "\r\n");
    EXPECT_EQ(bones(VmdLoader::LoadVpd(EncodeText(text, Charset::CODE_PAGE_932), "short.vpd")),
              std::vector<std::string>({"腰"}));
    EXPECT_THAT(ErrorOf([&] {
                    VmdLoader::LoadVpd(EncodeText(ReplaceAll(text, "1,2;", "x,2,3;"), Charset::CODE_PAGE_932), "x.vpd");
                }),
                HasSubstr("x.vpd"));
    EXPECT_THAT(ErrorOf([&] {
                    // The second block is completed as well as renamed. Left short, it would end
                    // the reading quietly before the repeated name could raise an error.
                    const std::string twice = ReplaceAll(ReplaceAll(text, "{足", "{腰"), "1,2;", "1,2,3;");
                    VmdLoader::LoadVpd(EncodeText(twice, Charset::CODE_PAGE_932), "twice.vpd");
                }),
                HasSubstr("twice"));
    EXPECT_FALSE(VmdLoader::LoadVpd(AsBytes("Vocaloid Pose Data file\r\nno semicolons"), "none.vpd"));
}

TEST_F(MotionPlay, CurvesBindOnlyToObjectsThatTheModelHas) {
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);
    VMDAnimation animation("bind.vmd");
    // Even with x alone given, a bone yields six curves, three for position and three for Euler
    // angles, and so six bindings. The names that the model lacks yield none.
    animation.m_boneCurves["ひざ"] = VmdLoader::FramesToBoneCurves({Frame(0, 1)});
    animation.m_boneCurves["無い"] = VmdLoader::FramesToBoneCurves({Frame(0, 1)});
    animation.m_morphCurves["動く"].AddKey(0, 1);
    animation.m_morphCurves["無い"].AddKey(0, 1);
    animation.m_ikCurves["足ＩＫ"].AddKey(0, 1);
    const auto clip = animation.CreateAnimationClip(model);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "bind.vmd");
    std::vector<std::string> bound;
    for (const Clip::Binding& binding : clip->bindings) {
        bound.push_back(Join(binding.path, "/") + " " + binding.property);
    }
    const std::string knee = KNEE;
    EXPECT_THAT(bound, testing::UnorderedElementsAre(knee + " localPosition.x", knee + " localPosition.y",
                                                     knee + " localPosition.z", knee + " localEulerAngles.x",
                                                     knee + " localEulerAngles.y", knee + " localEulerAngles.z",
                                                     "morphs/動く localPosition.x", "ikstate/足ＩＫ localPosition.x"));
    EXPECT_FALSE(animation.CreateAnimationClip(nullptr));

    Object& plain = Object::Create("plain");
    // Here `morphs` hangs below ひざ rather than directly below the root, so the morph curve finds
    // no target and the bone's six bindings are what remains.
    Object::Create("morphs", Object::Create("ひざ", plain));
    EXPECT_EQ(animation.CreateAnimationClip(plain)->bindings.size(), 6u) << "a deeper morphs is just an object";
}

TEST(MotionCurves, OneChannelBecomesAPlainCurveInListOrderAndNegativeAnglesTurnUp) {
    // Unsorted on purpose: the plain curve keeps the frames as listed, with level tangents.
    const std::vector<VmdLoader::VMDFrame> frames = {{.time = 1.0f, .posRot = {0.0f, 5.0f}},
                                                     {.time = 0.5f, .posRot = {0.0f, -2.0f}}};
    const Curve curve = VmdLoader::FramesToCurve(frames, 1);
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[0].time, 1.0f);
    EXPECT_EQ(curve.keys[0].value, 5.0f);
    EXPECT_EQ(curve.keys[1].value, -2.0f);
    EXPECT_EQ(curve.keys[1].inTangent, 0.0f);
    // A frame holds seven numbers, so 6 is the last valid channel.
    EXPECT_THROW(VmdLoader::FramesToCurve(frames, 7), std::out_of_range);

    EXPECT_EQ(VmdLoader::Mod360(-30.0f), 330.0f);
    EXPECT_EQ(VmdLoader::Mod360(30.0f), 30.0f);
    EXPECT_EQ(VmdLoader::Mod360(0.0f), 0.0f);
}

}  // namespace
}  // namespace quillora::test
