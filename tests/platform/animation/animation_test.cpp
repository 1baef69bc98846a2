/*
 * Checks everything that moves with time: value tweens, punches and shakes, clips played by an
 * Animator, and the curves that give a value for a time. The tests let a known time pass with
 * RunSeconds or RunFrames and compare the state with what that time should give.
 */
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/scene/probe.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using Animation = RuntimeTest;

TEST_F(Animation, AValueTweenTakesItsTimeAndCompletesUnlessStopped) {
    Object& object = Object::Create("o");
    float value = -1;
    int completions = 0;
    const Action count = [&] { ++completions; };
    // 400 units at 800 a second take half a second, after a delay of another half. At 0.75 seconds
    // the value is therefore 200, and at 1 second it arrives.
    TweenValue(object, 0, 400, [&](float v) { value = v; },
               {.speed = 800, .delay = 0.5f, .ease = Ease::Linear, .onComplete = count});
    TweenValue(object, 0, 1, nullptr, {.name = "typing", .onComplete = count});
    TweenValue(object, 0, 1, nullptr, {.seconds = 0, .onComplete = count});
    RunSeconds(0.25);
    // During the delay the setter is not called, not even with the start value 0. The one
    // completion so far is that of the tween with zero seconds.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(completions, 1);
    StopTweens(object, "typing");
    RunSeconds(0.5);
    EXPECT_NEAR(value, 200, 0.1);
    RunSeconds(1);
    EXPECT_EQ(value, 400);
    // The zero-length tween and the delayed one. The tween stopped by name never reports
    // completion.
    EXPECT_EQ(completions, 2);
}

TEST_F(Animation, OverlappingPunchesAndShakesEndAtRest) {
    Object& object = Object::Create("o");
    object.SetLocalPosition({3, 4, 0});
    // Each round starts while the earlier punches and shakes still run. If one took the displaced
    // state for its rest, the error would remain at the end.
    for (int i = 0; i < 20; ++i) {
        PunchScale(object, {0.2f, 0.3f, 0});
        ShakePosition(object, Vec3(1));
        RunFrames(3);
        EXPECT_GT(object.LocalScale().x, 1.0f);
        // A single punch adds up to 0.2, so staying below 1.2 shows that overlapping punches do
        // not pile up.
        EXPECT_LT(object.LocalScale().x, 1.2f);
    }
    RunSeconds(1);
    EXPECT_EQ(object.LocalScale(), Vec3(1));
    EXPECT_EQ(object.LocalPosition(), Vec3(3, 4, 0));
}

TEST_F(Animation, AClipPlaysOnActivationAndFiresEachEventOnce) {
    AddResource("Win.xml", R"(<Clip><Track path="Star" property="localPosition.x" keys="0 0, 1 10"/>
        <Track property="Probe.color.a" keys="0 1, 1 0"/>
        <Event time="0" method="Note" argument="begins"/><Event time="1" method="Rate" argument="5"/></Clip>)");
    AddResource(
        "Effect.xml",
        R"(<Object active="false"><Probe/><Animator clips="Win" playOnEnable="true"/><Object name="Star"/></Object>)");
    const Handle<Object> effect = Instantiate("Effect");
    effect->SetActive(true);
    // Drops what was noted up to here, so the final text holds only what happens while time runs,
    // including the event at time 0.
    Probe::TakeNotes();
    RunSeconds(0.5);
    EXPECT_NEAR(effect->Find("Star")->LocalPosition().x, 5, 1e-3);
    EXPECT_NEAR(effect->GetComponent<Probe>()->color.a, 0.5, 1e-3);
    RunSeconds(1);
    EXPECT_FALSE(effect->GetComponent<Animator>()->IsPlaying());
    EXPECT_EQ(Probe::TakeNotes(), "Effect start, Effect begins, Effect rated 5");
}

TEST(Curves, PassSmoothlyThroughTheirKeys) {
    Curve curve;
    curve.AddKey(2, 4);
    curve.AddKey(0, 0);
    // The result is the key's index in order of time, not of adding: time 1 falls between 0 and 2.
    // A second key at the same time is refused.
    EXPECT_EQ(curve.AddKey(1, 2), 1u);
    EXPECT_FALSE(curve.AddKey(1, 7));
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
    EXPECT_EQ(curve.Evaluate(9), 4);
}

TEST_F(Animation, AnAngleThatTurnsByItsTangentGoesTheShortWayThroughZero) {
    // Plain evaluation passes through 180, halfway between 350 and 10. EvaluateTurn follows the
    // rising tangent and treats the end as 370, which gives 360 at half time and 365 at three
    // quarters.
    Curve angle{.keys = {{.time = 0, .value = 350, .outTangent = 20}, {.time = 1, .value = 10, .inTangent = 20}}};
    EXPECT_FLOAT_EQ(angle.Evaluate(0.5f), 180);
    EXPECT_FLOAT_EQ(angle.EvaluateTurn(0.5f), 360);
    EXPECT_FLOAT_EQ(angle.EvaluateTurn(0.75f), 365);
    EXPECT_FLOAT_EQ(angle.EvaluateTurn(2), 10) << "past the end it holds the stored key";
    // The same downwards: the falling tangent turns 350 into -10, so the middle is 0.
    Curve down{.keys = {{.time = 0, .value = 10, .outTangent = -20}, {.time = 1, .value = 350, .inTangent = -20}}};
    EXPECT_FLOAT_EQ(down.EvaluateTurn(0.5f), 0);

    Object& object = Object::Create("o");
    Object& bone = Object::Create("a/b", object);
    auto clip = std::make_shared<Clip>();
    clip->bindings.push_back({{"a/b"}, "localEulerAngles.y", angle, true});
    object.AddComponent<Animator>().Play(clip);
    RunSeconds(0.5);
    // Halfway the turn stands at 360 degrees, which is no rotation at all; the plain value of 180
    // would fail here.
    EXPECT_LT(glm::angle(bone.LocalRotation()), glm::radians(2.0f)) << "a name may hold a slash";
}

}  // namespace
}  // namespace quillora::test
