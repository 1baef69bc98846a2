/*
 * Checks how coroutines run on the frame loop. Start runs a routine at once up to its first real
 * wait, and RunFrames then carries it on. A routine belongs to an owner and ends with it, together
 * with work it has sent to another thread. Game time moves in fixed steps, so waits can be counted
 * in frames.
 */
#include "platform/core/task.h"

#include <thread>

#include <gmock/gmock.h>

#include "platform/core/background.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

class Tasks : public RuntimeTest {
protected:
    // The captures of a coroutine lambda live in the lambda object and not in the coroutine's
    // frame, so the lambda is moved on to MakeRoutine and must not die when Start returns.
    template <class Lambda>
    RoutineHandle Start(Lambda lambda) {
        return Shared<Scheduler>().Start(*owner, MakeRoutine(std::move(lambda)));
    }

    std::unique_ptr<Tracked> owner = std::make_unique<Tracked>();
};

Task<int> Twice(int value) {
    co_return value * 2;
}

Task<int> FailLater() {
    co_await NextFrame();
    throw Error("no answer");
}

TEST_F(Tasks, NestedWorkThatNeverWaitsCostsNoFrameAndNoStack) {
    int sum = 0;
    const RoutineHandle routine = Start([&]() -> Routine {
        for (int i = 0; i < 200000; ++i) {
            sum += co_await Twice(1);
        }
    });
    // No frame has run, so all 200,000 awaits finished inside Start. Had they resumed one on top
    // of another, the stack would have run out.
    EXPECT_EQ(sum, 400000);
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(Tasks, ScaledWaitsFreezeWhileRealOnesGoOn) {
    const RoutineHandle scaled = Start([]() -> Routine { co_await Seconds(0.5); });
    const RoutineHandle real = Start([]() -> Routine { co_await RealSeconds(0.5); });
    Clock::SetTimeScale(0);
    // A step is 1/60 s, so half a second is 30 frames. The scaled wait stands still at scale 0 and
    // then needs 15 frames at scale 2: 15 * 2 / 60 = 0.5.
    RunFrames(29);
    EXPECT_TRUE(real.IsRunning());
    RunFrames();
    EXPECT_FALSE(real.IsRunning());
    EXPECT_TRUE(scaled.IsRunning());
    Clock::SetTimeScale(2);
    RunFrames(15);
    EXPECT_FALSE(scaled.IsRunning());
}

TEST_F(Tasks, AnExceptionReachesTheCallerOrElseTheLog) {
    std::string caught;
    Start([&]() -> Routine {
        try {
            co_await FailLater();
        } catch (const Error& error) {
            caught = error.what();
        }
        co_await FailLater();
    });
    // The first failure arrives in this frame and is caught. The second call starts in the same
    // frame, so it fails in the next one, outside the try block.
    RunFrames();
    EXPECT_EQ(caught, "no answer");
    EXPECT_EQ(log.TakeErrors(), "");
    RunFrames();
    EXPECT_EQ(log.TakeErrors(), "no answer\n");
}

TEST_F(Tasks, ARoutineEndsWithItsOwnerAndLetsGoOfWhatItHeld) {
    const Completion<int> reply;
    auto held = std::make_shared<int>(0);
    Start([held, reply]() -> Routine { *held = co_await reply; });
    owner.reset();
    reply.Resolve(5);
    RunFrames();
    EXPECT_EQ(*held, 0);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(Tasks, AResultOrAReplyThatArrivesBringsTheNextFrameForward) {
    using std::chrono::steady_clock;
    const auto now = [] { return steady_clock::now(); };
    const auto late = [&] { return now() + std::chrono::seconds(30); };
    Runtime& runtime = Runtime::Current();
    // Whatever the fixture's own frames asked for is taken first.
    runtime.SleepUntilFrame(now(), now());
    EXPECT_FALSE(runtime.SleepUntilFrame(now() + std::chrono::milliseconds(1), now())) << "nothing was asked for";

    // Nobody is sleeping yet, so the request has to be remembered until SleepUntilFrame takes it.
    Completion<int>().Resolve(1);
    EXPECT_TRUE(runtime.SleepUntilFrame(late(), now())) << "a result resolved before the sleep";
    const std::jthread reply([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Runtime::RequestFrame();
    });
    EXPECT_TRUE(runtime.SleepUntilFrame(late(), now())) << "a request from another thread during the sleep";
    EXPECT_FALSE(runtime.SleepUntilFrame(now() + std::chrono::milliseconds(1), now())) << "each request ends one";
}

TEST_F(Tasks, WorkOffTheMainThreadBringsBackItsAnswerOrItsErrorInTheNextFrameAtAFixedStep) {
    std::optional<int> answer;
    std::string caught;
    Start([&]() -> Routine {
        answer = co_await OffMainThread<int>([](std::stop_token) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return 42;
        });
        try {
            co_await OffMainThread<int>([](std::stop_token) -> int { throw Error("no answer"); });
        } catch (const std::exception& error) {
            caught = error.what();
        }
    });
    EXPECT_FALSE(answer);
    // A step is about 17 ms and the work takes 50, yet one frame is enough: at a fixed step the
    // frame waits for the answer.
    RunFrames();
    EXPECT_EQ(answer, 42);
    RunFrames();
    EXPECT_EQ(caught, "no answer");
}

TEST_F(Tasks, WorkOffTheMainThreadIsAskedToStopAndAwaitedWhenItsOwnerEnds) {
    std::atomic<bool> stopped = false;
    std::atomic<bool> begun = false;
    Start([&]() -> Routine {
        co_await OffMainThread<int>([&](std::stop_token stop) {
            begun = true;
            while (!stop.stop_requested()) {
                std::this_thread::yield();
            }
            stopped = true;
            return 0;
        });
    });
    // The work must be under way before its owner ends, or it might never run. It writes to this
    // test's locals, so it must not outlive them either.
    while (!begun) {
        std::this_thread::yield();
    }
    owner.reset();
    RunFrames();
    EXPECT_TRUE(stopped) << "the work was left running past its owner";
}

}  // namespace
}  // namespace quillora::test
