/*
 * Loads a small leg model, poses it by hand, by morph or through its IK chain, then checks drawn
 * pixels against computed vertex positions. Points are given in world units and OnScreen turns
 * them into pixels, so a test can sample the very place where Skinned puts a vertex. Poses are set
 * on scene objects, so RunFrames has to stand between a change and the capture that judges it.
 */
#include "import3d/limb.h"
#include "platform/core/error.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using import3d::MMDModel;

/// The shoe's material: its lit colour darkened by its toon ramp of 200 a channel.
const Pixel SHOE = Pixel::FromColor({0.22f * 200 / 255, 0.44f * 200 / 255, 200.0f / 255});
const Pixel RED{255, 0, 0, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BLACK{0, 0, 0, 255};

class ModelDrawing : public LimbTest {
protected:
    Pixel At(const Bitmap& screen, Vec3 point) const {
        const glm::ivec2 pixel = OnScreen(point);
        return screen.At(pixel.x, pixel.y);
    }
    /// Not the chain's state object of the same name.
    Object& Bone(std::string_view name) const {
        for (const Handle<Object>& object : model->Subtree()) {
            // The name is compared first, so the parent is asked for only on an object that
            // already carries the wanted name.
            if (object->Name() == name && object->Parent()->Name() == std::string(name) + "__pivot") {
                return *object;
            }
        }
        throw Error("no bone {}", name);
    }
    // An x of 1 on the state object means off. A test that turns the knee by hand needs this,
    // since a working chain would solve the knee anew and overwrite the turn.
    void SwitchChainOff() const { model->Find("ikstate/足ＩＫ")->SetLocalPosition({1, 0, 0}); }

    Limb limb;
};

TEST_F(ModelDrawing, TwoMaterialsDrawWithTheirTexturesAndOnlyTheTwoSidedOneShowsFromBehind) {
    ASSERT_TRUE(Load(limb));
    RunFrames(1);
    Bitmap screen = Screenshot("limb_front");
    EXPECT_THAT(At(screen, {-0.5f, 7.5f, 0}), IsColor(RED, 4)) << "the thigh's texture, left half";
    EXPECT_THAT(At(screen, {0.5f, 2.5f, 0}), IsColor(GREEN, 4)) << "the shin's, right half";
    EXPECT_THAT(At(screen, {0, -1, 0}), IsColor(SHOE, 4));
    EXPECT_THAT(At(screen, {3, 5, 0}), IsColor(BLACK));

    // The shoe's sample lies on the axis of this half turn, so the same point still falls on the
    // shoe afterwards.
    model->GetComponent<MMDModel>()->SetRot(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    RunFrames(1);
    screen = Screenshot("limb_behind");
    EXPECT_THAT(At(screen, {-0.5f, 7.5f, 0}), IsColor(BLACK)) << "one-sided faces are culled from behind";
    EXPECT_THAT(At(screen, {0.5f, 2.5f, 0}), IsColor(BLACK));
    EXPECT_THAT(At(screen, {0, -1, 0}), IsColor(SHOE, 4)) << "the two-sided shoe still shows";
}

TEST_F(ModelDrawing, TurningTheKneeMovesItsVerticesToWhereTheFormulaPutsThem) {
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);
    const Quat turn = glm::angleAxis(glm::radians(70.0f), Vec3(0, 0, 1));
    SwitchChainOff();
    Bone("ひざ").SetLocalRotation(turn);
    RunFrames(1);
    const Bitmap screen = Screenshot("limb_knee_turned");

    // The ankle follows the knee, so a vertex fully on the ankle turns about the knee as one piece with the shin.
    const Vec3 knee(0, 5, 0);
    for (const int vertex : {5, 7, Limb::FOOT + 2}) {
        const Vec3 expected = knee + turn * (limb.vertices[vertex].position - knee);
        EXPECT_LT(glm::distance(Skinned(*loaded, limb, vertex), expected), 1e-4f) << "vertex " << vertex;
    }
    // Half the weight stays at rest and half turns about the knee. For 70 degrees that is (-0.5,
    // 5, 0) + (-0.171, -0.470, 0), about (-0.671, 4.530, 0).
    EXPECT_LT(glm::distance(Skinned(*loaded, limb, 3), Vec3(-0.5f, 5, 0) + turn * Vec3(-0.5f, 0, 0)), 1e-4f)
        << "a vertex shared half and half between hip and knee";
    // Blends the shin's four skinned corners, so a sample keeps its place on the texture however
    // the shin is turned: `across` below 0.5 is the red half, above it the green one.
    const auto shin = [&](float across, float down) {
        const Vec3 top = glm::mix(Skinned(*loaded, limb, 4), Skinned(*loaded, limb, 5), across);
        const Vec3 bottom = glm::mix(Skinned(*loaded, limb, 7), Skinned(*loaded, limb, 6), across);
        return glm::mix(top, bottom, down);
    };
    EXPECT_THAT(At(screen, shin(0.25f, 0.5f)), IsColor(RED, 4));
    EXPECT_THAT(At(screen, shin(0.75f, 0.3f)), IsColor(GREEN, 4));
    // These two corners are the ends of the diagonal that the foot's two triangles share, so their
    // midpoint is its centre.
    const Vec3 foot = glm::mix(Skinned(*loaded, limb, Limb::FOOT), Skinned(*loaded, limb, Limb::FOOT + 2), 0.5f);
    EXPECT_THAT(At(screen, foot), IsColor(SHOE, 4));
    EXPECT_THAT(At(screen, {0, 2.5f, 0}), IsColor(BLACK)) << "nothing is left where the shin hung";
    EXPECT_THAT(At(screen, {-0.5f, 8, 0}), IsColor(RED, 4)) << "the thigh stays";
}

TEST_F(ModelDrawing, AMorphAtHalfWeightMovesOnlyItsVerticesHalfWay) {
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->SetMorph("", 1));
    EXPECT_FALSE(loaded->SetMorph("なし", 1));
    ASSERT_TRUE(loaded->SetMorph("動く", 0.5f));
    RunFrames(1);
    Bitmap screen = Screenshot("limb_morph_half");
    EXPECT_EQ(loaded->m_vmorphCount.x, 1);
    EXPECT_THAT(At(screen, {Limb::SLIDE / 2, -1, 0}), IsColor(SHOE, 4));
    // Holds only while half the slide is more than half the foot's width; a shorter SLIDE would
    // leave the foot over this point.
    EXPECT_THAT(At(screen, {0, -1, 0}), IsColor(BLACK));
    EXPECT_THAT(At(screen, {Limb::SLIDE, -1, 0}), IsColor(BLACK));
    EXPECT_THAT(At(screen, {0.5f, 2.5f, 0}), IsColor(GREEN, 4)) << "the shin is not in the morph";

    loaded->SetMorph("動く", 1);
    RunFrames(1);
    screen = CaptureScreen();
    EXPECT_THAT(At(screen, {Limb::SLIDE, -1, 0}), IsColor(SHOE, 4));
    EXPECT_THAT(At(screen, {Limb::SLIDE / 2, -1, 0}), IsColor(BLACK));
}

TEST_F(ModelDrawing, MovingTheLegGoalBringsTheFootThereWithTheKneeBendingOnlyAboutX) {
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);
    const auto foot = [&] {
        return glm::mix(Skinned(*loaded, limb, Limb::FOOT), Skinned(*loaded, limb, Limb::FOOT + 2), 0.5f);
    };
    // The goal is about 7.28 from the hip at (0, 10, 0), while thigh and shin are 5 long each, so
    // the knee has to bend by about 87 degrees to reach it.
    const Vec3 goal(0, 3, 2);
    Bone("足ＩＫ").SetLocalPosition(goal);
    RunFrames(10);
    Screenshot("limb_leg_goal");
    EXPECT_LT(glm::distance(Bone("足首").Position(), goal), 0.05f);
    const Quat knee = Bone("ひざ").LocalRotation();
    EXPECT_GT(glm::angle(knee), glm::radians(20.0f));
    EXPECT_NEAR(knee.y, 0, 1e-5);
    EXPECT_NEAR(knee.z, 0, 1e-5);
    // A quaternion and its negative are the same rotation, so the sign of x alone says nothing;
    // the product x * w is negative for a turn about -X in either form.
    EXPECT_LT(knee.x * knee.w, 0) << "it bends backwards, inside its limits";
    // The foot's centre lies 1 below the ankle, which may itself be 0.05 off the goal.
    EXPECT_LT(glm::distance(foot(), goal), 1.1f);
    EXPECT_THAT(At(CaptureScreen(), foot()), IsColor(SHOE, 6)) << "the foot hangs from the goal";
    EXPECT_THAT(At(CaptureScreen(), {0, -1, 0}), IsColor(BLACK));

    SwitchChainOff();
    Bone("足ＩＫ").SetLocalPosition({0, 1, -2});
    RunFrames(10);
    // The goal has moved on, but the joints keep the rotations last solved for the old one.
    EXPECT_LT(glm::distance(Bone("足首").Position(), goal), 0.05f) << "a switched-off chain leaves the foot";
    EXPECT_THAT(At(CaptureScreen(), foot()), IsColor(SHOE, 6));
}

}  // namespace
}  // namespace quillora::test
