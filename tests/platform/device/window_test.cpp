/*
 * Checks the window and its input with no person at the screen: SyntheticInput queues events, and
 * RunFrames or RunMainLoop takes them in. It also covers how the program ends when the window is
 * closed, a stop signal arrives or the main thread is stuck. The signal tests run in child
 * processes, judged by exit code and error output.
 */
#include "platform/device/window.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/codec/deflate.h"
#include "platform/core/error.h"
#include "platform/core/stop_signals.h"
#include "platform/device/main_loop.h"
#include "platform/device/synthetic_input.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using WindowTest = RuntimeTest;

TEST_F(WindowTest, InputLastsOneFrameAndHoldsUntilReleased) {
    SyntheticInput::PressPointer({100.5f, 20.5f});
    SyntheticInput::PressKey(Key::LeftShift);
    SyntheticInput::TurnWheel({0, -2});
    RunFrames();
    EXPECT_TRUE(Input::PointerDown() && Input::AnyDown() && Input::KeyDown(Key::LeftShift));
    EXPECT_FALSE(Input::PointerDown(MouseButton::Right));
    EXPECT_EQ(Input::PointerPosition(), Vec2(100.5f, 20.5f));
    EXPECT_EQ(Input::Wheel().y, -2.0f);

    RunFrames();
    EXPECT_FALSE(Input::PointerDown() || Input::AnyDown() || Input::Wheel().y != 0.0f);
    EXPECT_TRUE(Input::PointerHeld() && Input::ShiftHeld());

    SyntheticInput::ReleasePointer({0, 0});
    RunFrames();
    EXPECT_TRUE(Input::PointerUp() && !Input::PointerHeld());
}

TEST_F(WindowTest, MinimisingPausesAndClosingPausesBeforeItQuits) {
    std::vector<bool> pauses;
    runtime->onPause.Connect(Shared<Window>(), [&](bool paused) { pauses.push_back(paused); });
    // All three events are queued before the loop starts, and the close is what makes RunMainLoop
    // return.
    SyntheticInput::MinimizeWindow();
    SyntheticInput::RestoreWindow();
    SyntheticInput::CloseWindow();
    RunMainLoop();
    EXPECT_EQ(pauses, (std::vector{true, false, true}));
}

TEST_F(WindowTest, AStopSignalCutsLongWorkShortAndEndsTheLoopAsClosingDoes) {
    // In a process of its own, since the signal is the whole process's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test binary afresh for the child instead of only forking,
    // which matters once other threads are running.
    EXPECT_EXIT(
        {
            CatchStopSignals();
            bool paused = false;
            runtime->onPause.Connect(Shared<Window>(), [&](bool now) { paused = now; });
            const Bytes stream = Deflate(Bytes(8 << 20));
            std::raise(SIGTERM);
            bool gaveUp = false;
            try {
                // The stream is whole and its size fits the limit, so only the stop signal can
                // make Inflate throw.
                Inflate(stream, 8 << 20);
            } catch (const Error&) {
                gaveUp = true;
            }
            RunMainLoop();
            std::fprintf(stderr, "%s, %s\n", gaveUp ? "gave up" : "went on", paused ? "paused" : "not paused");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "gave up, paused");
}

TEST_F(WindowTest, WhatHoldsTheMainThreadPastAStopSignalDoesNotKeepTheProcess) {
    using namespace std::chrono;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto started = steady_clock::now();
    // The main thread sleeps for a minute and does not get back to the loop, so something apart
    // from the loop has to end the process. The exit code follows the shell's custom, 128 plus the
    // signal.
    EXPECT_EXIT(
        {
            CatchStopSignals();
            std::raise(SIGTERM);
            std::this_thread::sleep_for(minutes(1));
        },
        testing::ExitedWithCode(128 + SIGTERM), "did not end in time");
    // The child's start is most of it.
    EXPECT_LT(steady_clock::now() - started, seconds(20));

    // The expected code is built from SIGINT, so it is the second signal that ends the process and
    // not the first.
    EXPECT_EXIT(
        {
            CatchStopSignals();
            std::raise(SIGTERM);
            std::raise(SIGINT);
            std::this_thread::sleep_for(minutes(1));
        },
        testing::ExitedWithCode(128 + SIGINT), "")
        << "a second signal ends it at once";
}

TEST_F(WindowTest, ANewOrientationLockTurnsTheWindow) {
    Window& window = Shared<Window>();
    window.LockOrientation(Orientation::LandscapeLeft);
    EXPECT_EQ(window.Size(), Vec2(1280, 720));
    window.LockOrientation(Orientation::Portrait);
    EXPECT_EQ(window.DeviceOrientation(), Orientation::Portrait);

    // 1000 by 800 is wider than tall, yet the repeated Portrait lock leaves it so: the window
    // turns when the lock changes, not whenever it is set.
    window.Resize(1000, 800);
    window.LockOrientation(Orientation::Portrait);
    EXPECT_EQ(window.Size(), Vec2(1000, 800)) << "the user's own shape stays";
}

TEST_F(WindowTest, NoDisplayIsAnErrorAndNotAnInvisibleWindow) {
    // SDL_VIDEODRIVER goes too, since it could name a driver that needs no display.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        unsetenv(variable);
    }
    options.headless = false;
    Restart();
    // The window is made on this first request and not in Restart, so the error comes out here.
    EXPECT_THROW(Shared<Window>(), Error);
}

}  // namespace
}  // namespace quillora::test
