#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

namespace quillora::inline platform {

enum class LogKind { Debug, Info, Warning, Error, Exception };

struct LogEntry {
    LogKind kind;
    std::string message;
    /// Filled for errors and exceptions.
    std::string trace;
};

/// The program's log. Any thread may write to it. The app reports every error and exception to the server, so
/// something that is expected to happen is at most a warning.
class Log {
public:
    using Hook = std::function<void(const LogEntry&)>;
    /// Keeps a hook installed for as long as it is held.
    using Subscription = std::shared_ptr<Hook>;

    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogKind::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogKind::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogKind::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogKind::Error, fmt::format(format, std::forward<Args>(args)...));
    }
    static void Exception(const std::exception& error);
    static void Write(LogKind kind, std::string message);

    /// The hook runs on the subscriber's thread: at once for that thread's own entries, and at its next
    /// DeliverPending for those of other threads. What a hook itself logs is printed but reaches no hook.
    [[nodiscard]] static Subscription Subscribe(Hook hook);
    static void DeliverPending();

    /// Entries below this kind reach the hooks but are not printed. The default is Warning.
    static void PrintFrom(LogKind kind);
};

/// Runs `action`; an exception ends only that action and is logged. Answers whether it ran to its end.
template <class Action>
bool CatchAndLog(Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

}  // namespace quillora::inline platform
