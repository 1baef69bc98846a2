/*
 * Drives a loaded model's per-frame work, its morphs, IK chains and inherited transforms, mostly
 * by setting values and calling one update directly, so that exact numbers can be compared. The
 * fixture loads a plain leg first; a test that needs another model edits `limb` and loads again
 * under a new file name. Results are read from the bones' local transforms and from the buffers
 * meant for the shader.
 */
#include "import3d/limb.h"

namespace quillora::test {
namespace {

using import3d::MMDModel;

class ModelRuntime : public LimbTest {
protected:
    void SetUp() override {
        loaded = Load(limb);
        ASSERT_TRUE(loaded);
    }
    Object& Bone(const std::string& path) const { return *model->Find(path); }

    Limb limb;
    Handle<MMDModel> loaded;
};

TEST(ModelAngles, AHingeAngleIsReflectedBackIntoItsLimits) {
    // Past a limit the angle is mirrored at it: 2 * -0.01 - 0.2 = -0.22, and below, 2 * -3.14 +
    // 3.5 = -2.78. For 9 the mirror gives -9.02, beyond the lower limit, so the result is the
    // limit first crossed, -0.01.
    EXPECT_FLOAT_EQ(MMDModel::RestrictAngle(0.2f, -3.14f, -0.01f), -0.22f);
    EXPECT_FLOAT_EQ(MMDModel::RestrictAngle(-3.5f, -3.14f, -0.01f), -2.78f);
    EXPECT_FLOAT_EQ(MMDModel::RestrictAngle(-1, -3.14f, -0.01f), -1);
    EXPECT_FLOAT_EQ(MMDModel::RestrictAngle(9, -3.14f, -0.01f), -0.01f) << "reflected past the other end";
    // A vector too short to have a useful direction gives the X axis instead of a division by
    // nearly zero.
    EXPECT_EQ(MMDModel::Normalize(Vec3(1e-7f)), Vec3(1, 0, 0));
}

TEST_F(ModelRuntime, OnlyTheFirstSixteenMorphsOfWeightAtLeastAThousandthArePassed) {
    for (int i = 0; i < 20; ++i) {
        // The leg has nine morphs of its own, so m0 to m19 take the indices 9 to 28.
        limb.morphs.push_back({fmt::format("m{}", i), 1, {{0, Vec3(1)}}});
    }
    loaded = Load(limb, "many.pmx");
    ASSERT_TRUE(loaded);
    const std::vector<MMDModel::Morph>& morphs = loaded->Morphs();
    morphs[1].SetValue(0.0009f);
    // m0 gets a negative weight, which does not count, and m1 to m19 get 1.001 to 19.001. The
    // sixteen passed are thus m1 to m16, and m17 to m19 find no room.
    for (int i = 0; i < 20; ++i) {
        morphs[9 + i].SetValue(i == 0 ? -0.5f : 0.001f + i);
    }
    loaded->UpdateMorphs();
    EXPECT_EQ(loaded->m_vmorphCount.x, 16);
    EXPECT_EQ(loaded->m_vmorphBuf[0], Vec4(1.001f, morphs[10].offset, 0, 0)) << "m1 comes first";
    EXPECT_EQ(loaded->m_vmorphBuf[15].x, 16.001f);
    EXPECT_EQ(loaded->m_materials[0]->GetVectorArray("_VMorphs")[15].x, 16.001f);

    morphs[10].SetValue(0);
    loaded->UpdateMorphs();
    // With m1 gone, 18 morphs are still active, so m2 to m17 move up and the count stays full.
    EXPECT_EQ(loaded->m_vmorphCount.x, 16);
    for (int i = 1; i < 20; ++i) {
        morphs[9 + i].SetValue(0);
    }
    loaded->UpdateMorphs();
    EXPECT_EQ(loaded->m_vmorphCount.x, 0);
    // Entry 3 was last written for m5, in the update before; the shader has to go by the count.
    EXPECT_EQ(loaded->m_vmorphBuf[3].x, 5.001f) << "what lies past the count stays as it was";
}

TEST_F(ModelRuntime, SetMorphReachesOnlyTheFirstOfTwoMorphsWithOneName) {
    limb.morphs.push_back({"動く", 1, {{0, Vec3(1)}}});
    loaded = Load(limb, "twice.pmx");
    ASSERT_TRUE(loaded->SetMorph("動く", 0.7f));
    EXPECT_EQ(loaded->Morphs()[1].Value(), 0.7f);
    EXPECT_EQ(loaded->Morphs()[9].Value(), 0);
}

TEST_F(ModelRuntime, AChainWorksWhileItsStateIsBelowOneHalf) {
    Bone("足ＩＫ__pivot/足ＩＫ").SetLocalPosition({0, 3, 2});
    Object& state = *model->Find("ikstate/足ＩＫ");
    Object& knee = Bone("腰__pivot/腰/ひざ__pivot/ひざ");
    // One half itself already means off. This case comes first because a solve would leave the
    // knee turned.
    state.SetLocalPosition({0.5f, 0, 0});
    loaded->UpdateIK();
    EXPECT_EQ(knee.LocalRotation(), Quat(1, 0, 0, 0));
    state.SetLocalPosition({0.49f, 0, 0});
    loaded->UpdateIK();
    EXPECT_NE(knee.LocalRotation(), Quat(1, 0, 0, 0));
}

TEST_F(ModelRuntime, AModelWithoutMaterialsIsPosedAllTheSame) {
    limb.materials.clear();
    loaded = Load(limb, "bare.pmx");
    ASSERT_TRUE(loaded);
    Bone("足ＩＫ__pivot/足ＩＫ").SetLocalPosition({0, 3, 2});
    Bone("腰__pivot/腰").SetLocalPosition({1, 0, 0});
    RunFrames(1);
    EXPECT_NE(Bone("腰__pivot/腰/ひざ__pivot/ひざ").LocalRotation(), Quat(1, 0, 0, 0));
    EXPECT_NE(loaded->m_bonePos[0], Vec4(0)) << "the moved hip's slot is filled";
}

TEST_F(ModelRuntime, EachStepOfAChainTurnsALinkByAtMostFourTimesItsLimitTimesTheStep) {
    MMDModel::IK& chain = loaded->m_iks[0];
    chain.fact = 0.03f;
    // Without the knee the leg is one stiff piece, 10 long, that turns about the hip.
    chain.links = {chain.links[1]};
    Object& hip = *chain.links[0].target;
    // The place the ankle reaches when the leg swings by exactly 0.5 radians about the hip at (0,
    // 10, 0).
    Bone("足ＩＫ__pivot/足ＩＫ").SetLocalPosition({0, 10 - 10 * std::cos(0.5f), 10 * std::sin(0.5f)});
    // Step n may turn by 4 * 0.03 * n: 0.12, then 0.12 + 0.24 = 0.36. Three steps could reach 0.72
    // but stop at the goal's 0.5.
    for (const auto& [steps, turned] : {std::pair(1, 0.12f), {2, 0.36f}, {3, 0.5f}}) {
        // The solver goes on from the current pose, so each round has to start from rest.
        hip.SetLocalRotation(Quat(1, 0, 0, 0));
        chain.iterations = steps;
        loaded->UpdateIK();
        EXPECT_NEAR(glm::angle(hip.LocalRotation()), turned, 1e-4) << steps << " steps";
    }
}

TEST_F(ModelRuntime, AnInheritingBoneTakesItsShareOfTheSourcesMove) {
    // Off, so that the solver leaves the knee's hand-set rotation alone.
    model->Find("ikstate/足ＩＫ")->SetLocalPosition({1, 0, 0});
    Object& knee = Bone("腰__pivot/腰/ひざ__pivot/ひざ");
    Object& twist = Bone("腰__pivot/腰/捩れ__pivot/捩れ");
    knee.SetLocalRotation(glm::angleAxis(1.0f, Vec3(0, 0, 1)));
    knee.SetLocalPosition({2, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(glm::angle(twist.LocalRotation()), 0.5f, 1e-5);
    EXPECT_NEAR(glm::axis(twist.LocalRotation()).z, 1, 1e-5);
    EXPECT_EQ(twist.LocalPosition(), Vec3(1, 0, 0));

    // The angle is read without a sign here, so the reversed direction shows in the axis.
    loaded->m_inheritTransforms[0].k = -1;
    RunFrames(1);
    EXPECT_NEAR(glm::angle(twist.LocalRotation()), 1, 1e-5);
    EXPECT_NEAR(glm::axis(twist.LocalRotation()).z, -1, 1e-5) << "a negative share turns the other way";
    EXPECT_EQ(loaded->m_bonePos.size(), 4u);
}

}  // namespace
}  // namespace quillora::test
