// What a player waits for on leaving the story for the home screen: from the press of Home in the story to the menu's
// Play button drawn whole and taking the pointer, on a warm cache, in the player's time (60 frames a second) and on
// the wall clock.
#include <chrono>

#include "bench/support/figures.h"
#include "driver/app_driver.h"
#include "driver/story_steps.h"
#include "platform/core/error.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/pointer_router.h"
#include "support/controls.h"

namespace quillora::bench {
namespace {

constexpr int RUNS = 3;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double BOUND_SECONDS = 1.0;

/// Whether a click on the Play button would reach it now: it is drawn at full strength and is what the pointer finds.
bool PlayTakesClicks() {
    const Handle<Object> play = test::FindShownControl("BtnPlay");
    if (!play || CanvasGroup::AlphaOf(*play) < 0.999f || !CanvasGroup::AllowsInteraction(*play)) {
        return false;
    }
    const Handle<Graphic> hit = Shared<PointerRouter>().Raycast(*test::ScreenCenterOf(*play));
    for (Handle<Object> at = hit ? Handle<Object>(hit->Owner()) : nullptr; at; at = at->Parent()) {
        if (at == play) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Measure() {
    test::AppDriver app;
    test::StartAsANewPlayer(app);

    double worstFrames = 0;
    double worstWall = 0;
    for (int run = 0; run < RUNS; ++run) {
        // Each run is a new start of the app on the cache that the first one filled, which goes straight back to the
        // story: the first Home of a run is the one that a player meets.
        app.Restart();
        if (!app.RunUntil([&] { return app.IsShown("BtnOnHome"); }, 30.0)) {
            throw Error("the story did not come back after a restart");
        }
        app.RunSeconds(1.0);
        app.Click("BtnOnHome");
        const auto pressed = std::chrono::steady_clock::now();
        int frames = 0;
        if (!app.RunUntil([&] { return ++frames, PlayTakesClicks(); }, 30.0)) {
            throw Error("the home menu did not take clicks within 30 s");
        }
        worstFrames = std::max(worstFrames, static_cast<double>(frames));
        worstWall =
            std::max(worstWall, std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count());
    }
    Report("home_to_usable_s", worstFrames * FRAME_SECONDS, "s");
    Report("home_to_usable_wall_s", worstWall, "s");
    if (worstFrames * FRAME_SECONDS > BOUND_SECONDS) {
        throw Error("the home menu took {:.2f} s to take clicks", worstFrames * FRAME_SECONDS);
    }
}

}  // namespace quillora::bench
