#pragma once

// Work that would hold a frame too long, run on a thread of its own while the frames go on. The work touches only what
// it was handed: no scene object and no process-wide state of the app.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "platform/core/runtime.h"
#include "platform/core/task.h"

namespace quillora::inline platform {

/// Completes with what `work` answers, or raises what it raised. Each frame only asks whether it is done; at a fixed
/// step the next frame waits for it. When the task
/// ends early with its owner, the work is asked to stop through its token and waited for, so nothing it was handed
/// is gone while it runs; long work looks at the token between its steps.
template <class T>
Task<T> OffMainThread(std::function<T(std::stop_token)> work) {
    struct Outcome {
        std::atomic<bool> done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    std::jthread worker([outcome, work = std::move(work)](std::stop_token stop) {
        try {
            outcome->value.emplace(work(stop));
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->done.store(true, std::memory_order_release);
        Runtime::RequestFrame();
    });
    if (Runtime::Options().fixedStep) {
        // There the wall clock follows the frames, so the answer comes in the next frame whatever the work takes,
        // and a run goes alike every time.
        co_await NextFrame();
    } else {
        co_await Until([outcome] { return outcome->done.load(std::memory_order_acquire); });
    }
    worker.join();
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    co_return std::move(*outcome->value);
}

}  // namespace quillora::inline platform
