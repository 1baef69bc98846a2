#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/runtime.h"

namespace quillora::inline platform {

struct Fiber;

/// Something to `co_await`. It always takes until the next turn of its phase, and is then asked once a frame.
struct Wait {
    /// Absent means at the first asking.
    std::function<bool()> isOver;
    Phase phase = Phase::Routines;
    /// What the routine is seen to yield while it waits; see RoutineHandle::LastYield.
    std::optional<std::string> label;

    bool await_ready() const { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) {
        coroutine.promise().Suspend(coroutine, std::move(*this));
    }
    void await_resume() const {}
};

Wait NextFrame();
/// The next frame, asked to come as soon as the main loop allows: for a step that only waits its turn.
Wait SoonestFrame();
/// After this frame has been drawn.
Wait EndOfFrame();
Wait Seconds(double seconds);
Wait RealSeconds(double seconds);

/// Waits until the condition holds; costs no frame when it already does.
struct Until : Wait {
    explicit Until(std::function<bool()> condition) : Wait{std::move(condition), Phase::Routines, "condition"} {}
    bool await_ready() const { return isOver(); }
};

namespace detail {

struct PromiseBase {
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
            const std::coroutine_handle<> caller = coroutine.promise().caller;
            return caller ? caller : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
    /// `co_yield "failed"` waits one frame and leaves that text as the routine's last yield.
    Wait yield_value(std::string value);

    void Suspend(std::coroutine_handle<> coroutine, Wait wait) const;
    void Call(PromiseBase& callee, std::coroutine_handle<> self) const;

    Fiber* fiber = nullptr;
    std::coroutine_handle<> caller;
    std::exception_ptr error;
};

template <class T>
struct ResultPromise : PromiseBase {
    void return_value(T value) { result.emplace(std::move(value)); }
    T TakeResult() { return std::move(*result); }

    std::optional<T> result;
};

template <>
struct ResultPromise<void> : PromiseBase {
    void return_void() {}
    void TakeResult() {}
};

}  // namespace detail

/// A coroutine that answers a T or throws. It does nothing until it is awaited, or started by an owner. Awaiting one
/// that never waits costs no frame. It outlives the call that made it, so it takes its parameters by value.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::ResultPromise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept
        : m_coroutine(std::exchange(other.m_coroutine, nullptr)), m_captures(std::move(other.m_captures)) {}
    Task& operator=(Task&& other) noexcept {
        std::swap(m_coroutine, other.m_coroutine);
        std::swap(m_captures, other.m_captures);
        return *this;
    }
    ~Task() {
        if (m_coroutine) {
            m_coroutine.destroy();
        }
    }

    bool await_ready() const { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        caller.promise().Call(m_coroutine.promise(), caller);
        return m_coroutine;
    }
    T await_resume() {
        if (m_coroutine.promise().error) {
            std::rethrow_exception(m_coroutine.promise().error);
        }
        return m_coroutine.promise().TakeResult();
    }

private:
    friend class Scheduler;
    template <class Lambda>
    friend Task<> MakeRoutine(Lambda);

    explicit Task(std::coroutine_handle<promise_type> coroutine) : m_coroutine(coroutine) {}

    std::coroutine_handle<promise_type> m_coroutine;
    std::shared_ptr<void> m_captures;
};

using Routine = Task<>;

/// Turns a coroutine lambda into a routine that keeps the lambda's captures alive.
template <class Lambda>
Routine MakeRoutine(Lambda lambda) {
    const auto kept = std::make_shared<Lambda>(std::move(lambda));
    Routine routine = (*kept)();
    routine.m_captures = kept;
    return routine;
}

/// Refers to a routine or task that was started. Awaiting it waits for its end, however that comes.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<Fiber> fiber) : m_fiber(std::move(fiber)) {}

    bool IsRunning() const;
    /// A routine that stops itself goes on to its next wait.
    void Stop() const;
    /// What the routine itself last waited for: nothing for a frame or for no wait at all, the text of a `co_yield`,
    /// or a word for any other wait, a nested routine or an exception.
    std::optional<std::string> LastYield() const;

    Until operator co_await() const {
        return Until([*this] { return !IsRunning(); });
    }

private:
    std::shared_ptr<Fiber> m_fiber;
};

/// A result that arrives through a callback, to be awaited. Copies share one result, and the first one given holds.
template <class T = std::monostate>
class Completion {
public:
    /// The routine that awaits it goes on in the next frame, which then comes as soon as it may.
    void Resolve(T value = {}) const {
        if (!IsDone()) {
            m_state->value = std::move(value);
            Runtime::RequestFrame();
        }
    }
    void Reject(std::exception_ptr error) const {
        if (!IsDone()) {
            m_state->error = std::move(error);
            Runtime::RequestFrame();
        }
    }
    bool IsDone() const { return m_state->value || m_state->error; }

    bool await_ready() const { return IsDone(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) const {
        coroutine.promise().Suspend(coroutine, Until([*this] { return IsDone(); }));
    }
    T await_resume() const {
        if (m_state->error) {
            std::rethrow_exception(m_state->error);
        }
        return *m_state->value;
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

/// Runs the started routines and tasks. Components reach it through StartRoutine and StartTask.
class Scheduler : public System {
public:
    ~Scheduler() override { OnShutdown(); }

    /// Runs the routine up to its first wait. It ends with its owner; an exception ends it and is logged.
    RoutineHandle Start(const Tracked& owner, Routine routine);

    void OnPhase(Phase phase) override;
    void OnShutdown() override;

private:
    void Resume(Fiber& fiber);
    void FreeEnded();

    std::vector<std::shared_ptr<Fiber>> m_fibers;
};

}  // namespace quillora::inline platform
