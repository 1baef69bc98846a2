#pragma once

// Steps of a player for benchmarks that run the app on the real clock, where the test driver's own steps, which count
// frames, do not apply.

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "bench/support/figures.h"
#include "driver/app_driver.h"
#include "episode/game_manager.h"
#include "platform/core/error.h"
#include "platform/core/task.h"
#include "platform/device/main_loop.h"
#include "platform/device/synthetic_input.h"
#include "support/controls.h"

namespace quillora::bench {

constexpr double SHOWN_PATIENCE_SECONDS = 30.0;

/// Runs frames until `done` holds, asking it once a frame, on the real clock. Raises an Error that begins with `what`
/// once `patience` seconds have passed.
inline Task<> RealUntil(std::function<bool()> done, std::string what, double patience = SHOWN_PATIENCE_SECONDS) {
    const double until = WallSeconds() + patience;
    while (!done()) {
        if (WallSeconds() > until) {
            throw Error("{} in {} s", what, patience);
        }
        co_await NextFrame();
    }
}

/// Waits for the named control to show, on the real clock.
inline Task<Handle<Object>> Shown(std::string_view name, double patience = SHOWN_PATIENCE_SECONDS) {
    co_await RealUntil([name] { return test::FindShownControl(name) != nullptr; }, fmt::format("{} did not show", name),
                       patience);
    co_return test::FindShownControl(name);
}

/// How long a person looks at a control that has just shown before clicking it: a dialog that opens takes no clicks
/// until it has settled.
constexpr double LOOK_SECONDS = 0.5;

/// A press and a release where the control is drawn, a frame apart, as a person clicks.
inline Routine Click(std::string_view name) {
    co_await Shown(name);
    co_await RealSeconds(LOOK_SECONDS);
    const Handle<Object> control = co_await Shown(name);
    const Vec2 at = *test::ScreenCenterOf(*control);
    SyntheticInput::MovePointer(at);
    SyntheticInput::PressPointer(at);
    co_await NextFrame();
    SyntheticInput::ReleasePointer(at);
    co_await NextFrame();
}

/// Runs the app's main loop on the real clock while `steps` go, as a task of the play manager, then stops the app.
/// What the steps raise is raised here, once the app has stopped.
inline void PlayOnTheRealClock(test::AppDriver& app, const std::function<Routine()>& steps) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (!game) {
        throw Error("the app has no play manager");
    }
    std::string failure;
    game->StartTask([&]() -> Routine {
        try {
            co_await steps();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        Runtime::Current().Quit();
    });
    RunMainLoop();
    app.Stop();
    if (!failure.empty()) {
        throw Error("{}", failure);
    }
}

}  // namespace quillora::bench
