#include "platform/device/main_loop.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/core/stop_signals.h"
#include "platform/device/window.h"
#include "platform/render/render_system.h"

namespace quillora::inline platform {

void RunMainLoop() {
    using namespace std::chrono;
    constexpr auto FRAME = microseconds(16'667);
    constexpr auto MINIMIZED_FRAME = milliseconds(100);
    constexpr auto SHORTEST_FRAME = milliseconds(5);

    Runtime& runtime = Runtime::Current();
    const Window& window = Shared<Window>();
    const RenderSystem& render = Shared<RenderSystem>();
    const auto started = steady_clock::now();
    auto due = started;
    bool first = true;
    while (!runtime.QuitRequested()) {
        if (StopSignalled()) {
            runtime.Close();
            break;
        }
        const auto begun = steady_clock::now();
        runtime.Frame();
        if (first && render.FramesDrawn() > 0) {
            first = false;
            Log::Info("The first frame is on the screen after {} ms",
                      duration_cast<milliseconds>(steady_clock::now() - started).count());
        }
        // A late frame is not made up for with a burst of early ones.
        const bool minimized = window.IsMinimized();
        due = std::max(due + (minimized ? MINIMIZED_FRAME : FRAME), steady_clock::now());
        // A reply that a routine waits for brings the next frame forward, so that a chain of requests (signing in,
        // starting a chapter) does not wait out a whole frame at each step. Hidden, the app keeps its slow pace.
        if (runtime.SleepUntilFrame(due, minimized ? due : begun + SHORTEST_FRAME)) {
            due = steady_clock::now();
        }
    }
}

}  // namespace quillora::inline platform
