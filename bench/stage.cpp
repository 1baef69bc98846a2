// What the story costs while the player reads: the sample's first line, whose stage moves by itself, drawn in a real
// window of 720 x 1280 as the program draws it; alone, and under the in-game menu, whose blurred backdrop must cost
// what a still picture does.
#include <cstdlib>

#include "bench/support/figures.h"
#include "bench/support/real_time.h"
#include "driver/app_driver.h"
#include "driver/story_steps.h"
#include "episode/game_manager.h"
#include "platform/core/error.h"
#include "platform/core/task.h"
#include "platform/device/main_loop.h"
#include "platform/device/synthetic_input.h"
#include "platform/render/draw_cost.h"
#include "platform/render/render_system.h"
#include "support/controls.h"
#include "support/pixels.h"

namespace quillora::bench {
namespace {

constexpr double WARM_UP_SECONDS = 2.0;
constexpr double MEASURED_SECONDS = 5.0;

struct Share {
    double cpuPercent = 0.0;
    double framesDrawnPerSecond = 0.0;
    /// What the picture on the screen asked of the graphics device when it was drawn.
    DrawCost frame;
};

/// The process's processor time over the real time that passes, and the frames that reached the screen meanwhile.
Task<Share> MeasureShare() {
    const RenderSystem& render = Shared<RenderSystem>();
    co_await RealSeconds(WARM_UP_SECONDS);
    const double cpu = CpuSeconds();
    const double wall = WallSeconds();
    const std::int64_t frames = render.FramesDrawn();
    co_await RealSeconds(MEASURED_SECONDS);
    const double seconds = WallSeconds() - wall;
    co_return Share{100.0 * (CpuSeconds() - cpu) / seconds,
                    static_cast<double>(render.FramesDrawn() - frames) / seconds, CostOf(render.Shown())};
}

}  // namespace

void Measure() {
    const test::TemporaryFolder folder;
    {
        test::AppDriver first(folder.Root());
        test::StartAsANewPlayer(first);
    }

    // The program as a player has it: a window, the real clock and the graphics driver's own threads.
    test::AppDriver app(folder.Root());
    app.options.runtime.headless = false;
    app.options.runtime.fixedStep.reset();
    unsetenv("LP_NUM_THREADS");
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    app.Start();

    Share stage;
    Share dialog;
    PlayOnTheRealClock(app, [&]() -> Routine {
        // The story resumes at its first line; the stage's own animation goes on while the player reads.
        co_await Shown("BtnOnMenu");
        stage = co_await MeasureShare();
        test::Screenshot("stage");
        co_await Click("BtnOnMenu");
        co_await Shown("BtnRestart");
        dialog = co_await MeasureShare();
        test::Screenshot("stage_under_menu");
    });

    Report("stage_cpu_percent", stage.cpuPercent, "%");
    Report("stage_frames_drawn_per_second", stage.framesDrawnPerSecond, "frames");
    Report("stage_passes_per_frame", stage.frame.passes, "passes");
    Report("stage_pixels_filled_per_frame", static_cast<double>(stage.frame.pixels), "pixels");
    Report("stage_under_dialog_cpu_percent", dialog.cpuPercent, "%");
    Report("stage_under_dialog_frames_drawn_per_second", dialog.framesDrawnPerSecond, "frames");
}

}  // namespace quillora::bench
