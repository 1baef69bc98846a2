#include "platform/core/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

// Process-wide, as signals are. A handler may only touch a lock-free atomic and make calls that are safe in one, such
// as write and _exit.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
int g_wake[2] = {-1, -1};

void OnStopSignal(int number) {
    int first = 0;
    if (!g_signal.compare_exchange_strong(first, number)) {
        _exit(128 + number);
    }
    const char byte = 0;
    // When this fails the flag still stands; only the limit on the time that the process may go on is lost.
    [[maybe_unused]] const ssize_t written = write(g_wake[1], &byte, 1);
}

void EndWhenTheGraceIsOver() {
    char byte = 0;
    while (read(g_wake[0], &byte, 1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(STOP_GRACE_MILLISECONDS));
    constexpr std::string_view MESSAGE = "The program did not end in time after a stop signal, and ends now.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, MESSAGE.data(), MESSAGE.size());
    _exit(128 + g_signal.load());
}

}  // namespace

void CatchStopSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(g_wake, O_CLOEXEC) != 0) {
            throw Error("cannot watch for stop signals: {}", std::strerror(errno));
        }
        std::thread(EndWhenTheGraceIsOver).detach();
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // Calls that the signal interrupts on other threads go on instead of failing.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    });
}

bool StopSignalled() {
    return g_signal.load(std::memory_order_relaxed) != 0;
}

}  // namespace quillora::inline platform
