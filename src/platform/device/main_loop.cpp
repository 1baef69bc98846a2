#include "platform/device/main_loop.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/log.h"
#include "platform/device/window.h"

namespace quillora::inline platform {

void RunMainLoop() {
    using namespace std::chrono;
    constexpr auto FRAME = microseconds(16'667);
    constexpr auto MINIMIZED_FRAME = milliseconds(100);

    Runtime& runtime = Runtime::Current();
    const Window& window = Shared<Window>();
    const auto started = steady_clock::now();
    auto due = started;
    bool first = true;
    while (!runtime.QuitRequested()) {
        runtime.Frame();
        if (std::exchange(first, false)) {
            Log::Info("The first frame is on the screen after {} ms",
                      duration_cast<milliseconds>(steady_clock::now() - started).count());
        }
        // A late frame is not made up for with a burst of early ones.
        due = std::max(due + (window.IsMinimized() ? MINIMIZED_FRAME : FRAME), steady_clock::now());
        std::this_thread::sleep_until(due);
    }
}

}  // namespace quillora::inline platform
