/*
 * Hands each entry to the spdlog printer and to the subscribed hooks, which run on the thread that
 * subscribed them. Publish queues the entry for every live subscriber under one mutex, then
 * DeliverPending runs the hooks of the calling thread; entries for other threads wait until those
 * threads deliver. The per-thread t_inHook keeps what a hook logs from being queued again.
 */
#include "platform/core/log.h"

#include <mutex>
#include <thread>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

struct Subscriber {
    // Weak, so that dropping the Subscription ends the hook; a later Publish erases the slot.
    std::weak_ptr<Log::Hook> hook;
    std::thread::id thread;
    std::vector<LogEntry> pending;
};

struct LogState {
    LogState() {
        printer.set_pattern("%T.%e %^%l%$ %v");
        printer.set_level(spdlog::level::warn);
    }

    spdlog::logger printer{"quillora", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    std::mutex mutex;
    std::vector<Subscriber> subscribers;
};

LogState& State() {
    static LogState state;
    return state;
}

// Aligned to eight bytes: the linker puts a thread-local block aligned to one byte just before the writable segment
// it belongs to, and where that segment starts a page, the program cannot start ("cannot apply additional memory
// protection after relocation"). Aligned, the block lies at the segment's start.
alignas(8) thread_local bool t_inHook = false;

spdlog::level::level_enum LevelOf(LogKind kind) {
    // Indexed by LogKind, so the order must match that enum; Error and Exception both print as
    // err.
    constexpr spdlog::level::level_enum LEVELS[] = {spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                                                    spdlog::level::err, spdlog::level::err};
    return LEVELS[static_cast<int>(kind)];
}

void Publish(const LogEntry& entry) {
    LogState& state = State();
    state.printer.log(LevelOf(entry.kind), entry.message);
    if (t_inHook) {
        return;
    }
    {
        const std::scoped_lock lock(state.mutex);
        std::erase_if(state.subscribers, [](const Subscriber& subscriber) { return subscriber.hook.expired(); });
        for (Subscriber& subscriber : state.subscribers) {
            subscriber.pending.push_back(entry);
        }
    }
    // The lock is released by now, since DeliverPending takes the same non-recursive mutex.
    Log::DeliverPending();
}

}  // namespace

void Log::Exception(const std::exception& error) {
    Publish({LogKind::Exception, error.what(), StackTrace(error)});
}

void Log::Write(LogKind kind, std::string message) {
    Publish({kind, std::move(message), kind >= LogKind::Error ? StackTrace() : ""});
}

Log::Subscription Log::Subscribe(Hook hook) {
    auto subscription = std::make_shared<Hook>(std::move(hook));
    const std::scoped_lock lock(State().mutex);
    State().subscribers.push_back({subscription, std::this_thread::get_id(), {}});
    return subscription;
}

void Log::DeliverPending() {
    std::vector<std::pair<std::weak_ptr<Hook>, std::vector<LogEntry>>> due;
    {
        const std::scoped_lock lock(State().mutex);
        for (Subscriber& subscriber : State().subscribers) {
            if (subscriber.thread == std::this_thread::get_id() && !subscriber.pending.empty()) {
                // Taking the queue out under the lock lets the hooks run without it, so one may
                // call Subscribe without a deadlock.
                due.emplace_back(subscriber.hook, std::exchange(subscriber.pending, {}));
            }
        }
    }
    t_inHook = true;
    for (const auto& delivery : due) {
        for (const LogEntry& entry : delivery.second) {
            // Locked anew for each entry: a hook that drops its Subscription midway gets no more
            // of the batch, yet stays alive through its current call.
            if (const auto hook = delivery.first.lock()) {
                CatchAndLog([&] { (*hook)(entry); });
            }
        }
    }
    t_inHook = false;
}

void Log::PrintFrom(LogKind kind) {
    State().printer.set_level(LevelOf(kind));
}

}  // namespace quillora::inline platform
