/*
 * Follows Probe components through activation, destruction, routines and a change of parent. Most
 * tests set objects up, let frames or seconds run, then compare the notes that the probes wrote,
 * in order. The notes lie in one shared list that TakeNotes empties, so a call whose result is
 * dropped serves to discard what came before.
 */
#include "platform/animation/tween.h"
#include "platform/core/error.h"
#include "platform/net/http.h"
#include "platform/scene/probe.h"
#include "support/http_server.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using Objects = RuntimeTest;

TEST_F(Objects, HooksFollowActivationAndDestruction) {
    Object& parent = Object::Create("p");
    const Handle<Probe> probe = Object::Create("c", parent).AddComponent<Probe>();
    RunFrames();
    parent.SetActive(false);
    parent.SetActive(true);
    RunFrames();
    EXPECT_EQ(Probe::TakeNotes(), "c create, c enable, c start, c disable, c enable");

    // Runs while the parent is being destroyed. No note from "late" appears below: a component
    // added there gets no hooks.
    probe->onDestroy = [&] { Object::Create("late", parent).AddComponent<Probe>(); };
    Destroy(parent);
    // Destroy works in two steps: the handle is false at once, but the hooks run and the component
    // goes only with the next frame, so Owner still answers until then.
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe->Owner().Name(), "c");
    EXPECT_EQ(Probe::TakeNotes(), "");
    RunFrames();
    EXPECT_EQ(Probe::TakeNotes(), "c disable, c destroy");
    EXPECT_THROW(probe->Owner(), Error);
}

TEST_F(Objects, DeactivationStopsRoutinesButNotTasksOrTweens) {
    Probe& probe = Object::Create("o").AddComponent<Probe>();
    // The text is taken by value because the coroutine reads it after its wait, when the caller's
    // temporary is gone. The captures stay in the lambda, which therefore has to outlive both
    // runs.
    const auto noteLater = [&](std::string what) -> Routine {
        co_await Seconds(0.1);
        probe.Note(what);
    };
    probe.StartRoutine(noteLater("routine"));
    probe.StartTask(noteLater("task"));
    TweenScaleTo(probe, Vec3(2), {.seconds = 0.2f, .onComplete = [&] { probe.Note("tween"); }});
    probe.Owner().SetActive(false);
    Probe::TakeNotes();
    RunSeconds(1);
    EXPECT_EQ(Probe::TakeNotes(), "o task, o tween");
}

TEST_F(Objects, NothingReachesAnObjectThatDestroyedItselfFromARoutine) {
    HttpServer server([](const HttpServer::Request&) { return HttpServer::Reply{.body = "late", .stall = true}; });
    Probe& probe = Object::Create("o").AddComponent<Probe>();
    const Completion<> reply;
    Signal<> signal;
    signal.Connect(probe, [&] { probe.Note("signal"); });
    const Action callback = probe.Guard([&] { probe.Note("callback"); });
    TweenValue(probe, 0, 1, [&](float value) { probe.weight = value; });
    probe.StartTask([&]() -> Routine {
        co_await reply;
        probe.Note("task");
    });
    // A client that outlives the object hands it the reply, as a server's answer reaches a closed dialog.
    Probe& client = Object::Create("client").AddComponent<Probe>();
    const Action answer = probe.Guard([&] { probe.Note("reply"); });
    bool answered = false;
    client.StartTask([&]() -> Routine {
        const WebRequest request({server.Url("/late")});
        co_await Until([&] { return request.IsDone(); });
        client.Note(request.Response().Text());
        answer();
        answered = true;
    });
    probe.StartRoutine([&]() -> Routine {
        co_await NextFrame();
        Probe::TakeNotes();
        DestroyImmediate(probe.Owner());
        // The step under way runs on to its next wait, which never resumes.
        probe.Note("finishes its step");
        co_await NextFrame();
        probe.Note("routine");
    });
    RunFrames(2);
    reply.Resolve();
    signal.Emit();
    callback();
    // The server has held its reply until now, so it reaches the client only after the probe is
    // gone.
    server.Release("/late");
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    RunSeconds(2);
    EXPECT_EQ(Probe::TakeNotes(), "o disable, o destroy, o finishes its step, client late");
}

TEST_F(Objects, AnExceptionEndsOnlyItsOwnHook) {
    int updates = 0;
    Object::Create("a").AddComponent<Probe>().onUpdate = [] { throw Error("broken"); };
    Object::Create("b").AddComponent<Probe>().onUpdate = [&] { ++updates; };
    RunFrames(2);
    EXPECT_EQ(updates, 2);
    // One error a frame: the hook that threw is called again in the next.
    EXPECT_EQ(log.TakeErrors(), "broken\nbroken\n");
}

TEST_F(Objects, WorldPlacementIsFreshAndCanSurviveANewParent) {
    Object& arm = Object::Create("arm");
    Object& hand = Object::Create("hand", arm);
    hand.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(hand.Position(), Vec3(1, 0, 0));
    arm.SetLocalEulerAngles({0, 0, 90});
    arm.SetLocalScale(Vec3(2));
    // Scale first, then turn: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0).
    EXPECT_LT(glm::distance(hand.Position(), Vec3(0, 2, 0)), 1e-5f);

    // A point off the hand's origin, here (-2, 4, 2), also shows a change of turn or scale.
    const Vec3 fingertip = hand.TransformPoint({1, 1, 1});
    Object& other = Object::Create("other");
    other.SetLocalPosition({5, 5, 5});
    other.SetLocalEulerAngles({30, 40, 50});
    hand.SetParent(other, Keep::World);
    EXPECT_LT(glm::distance(hand.TransformPoint({1, 1, 1}), fingertip), 1e-4f);
    // The hand is a child of "other" by now, so this would close a loop.
    EXPECT_THROW(other.SetParent(hand), Error);
}

}  // namespace
}  // namespace quillora::test
