#include "platform/device/main_loop.h"

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/window.h"
#include "platform/render/render_system.h"

namespace quillora::inline platform {

void RunMainLoop() {
    using namespace std::chrono;
    constexpr auto FRAME = microseconds(16'667);
    constexpr auto MINIMIZED_FRAME = milliseconds(100);

    Runtime& runtime = Runtime::Current();
    const Window& window = Shared<Window>();
    const RenderSystem& render = Shared<RenderSystem>();
    const auto started = steady_clock::now();
    auto due = started;
    bool first = true;
    while (!runtime.QuitRequested()) {
        runtime.Frame();
        if (first && render.FramesDrawn() > 0) {
            first = false;
            Log::Info("The first frame is on the screen after {} ms",
                      duration_cast<milliseconds>(steady_clock::now() - started).count());
        }
        // A late frame is not made up for with a burst of early ones.
        due = std::max(due + (window.IsMinimized() ? MINIMIZED_FRAME : FRAME), steady_clock::now());
        std::this_thread::sleep_until(due);
    }
}

}  // namespace quillora::inline platform
