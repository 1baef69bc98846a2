#include "platform/device/main_loop.h"

#include <chrono>
#include <thread>

#include "platform/device/window.h"

namespace quillora::inline platform {

void RunMainLoop() {
    using namespace std::chrono;
    constexpr auto FRAME = microseconds(16'667);
    constexpr auto MINIMIZED_FRAME = milliseconds(100);

    Runtime& runtime = Runtime::Current();
    const Window& window = Shared<Window>();
    auto due = steady_clock::now();
    while (!runtime.QuitRequested()) {
        runtime.Frame();
        // A late frame is not made up for with a burst of early ones.
        due = std::max(due + (window.IsMinimized() ? MINIMIZED_FRAME : FRAME), steady_clock::now());
        std::this_thread::sleep_until(due);
    }
}

}  // namespace quillora::inline platform
