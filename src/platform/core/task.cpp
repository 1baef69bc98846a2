/*
 * Runs coroutines in step with the main loop. Scheduler::Start puts a routine into a fiber and
 * runs it to its first wait; the promise stores each wait in the fiber, and OnPhase asks it until
 * it is over, then resumes the coroutine that suspended. Nested tasks share their caller's fiber,
 * so a fiber holds one wait at a time. Ending a fiber only marks it, and FreeEnded destroys its
 * coroutines later.
 */
#include "platform/core/task.h"

#include "platform/core/clock.h"

namespace quillora::inline platform {

/// One started routine, with whatever it is awaiting inside.
struct Fiber {
    bool IsRunning() const { return !ended && owner; }

    Handle<const Tracked> owner;
    std::optional<Routine> root;
    // The coroutine that suspended last, perhaps deep inside `root`. Resuming `root` instead would
    // wake a caller whose callee has not finished.
    std::coroutine_handle<> innermost;
    Wait wait;
    std::optional<std::string> lastYield;
    bool ended = false;
};

namespace {

// Sums of frame times fall a hair short of round figures.
constexpr double TIME_TOLERANCE = 1e-6;

Wait WaitOnClock(double (*now)(), double seconds) {
    // With the clock at 10 and 0.5 seconds to wait, `end` is 10.499999, so a reading of 10.4999999
    // passes. The frame test keeps a wait of zero seconds from ending in the frame that made it.
    return {[now, frame = Clock::FrameCount(), end = now() + seconds - TIME_TOLERANCE] {
                return Clock::FrameCount() > frame && now() >= end;
            },
            Phase::Routines, "seconds"};
}

}  // namespace

Wait NextFrame() {
    return {[frame = Clock::FrameCount()] { return Clock::FrameCount() > frame; }};
}

Wait SoonestFrame() {
    Runtime::RequestFrame();
    return NextFrame();
}

Wait EndOfFrame() {
    return {nullptr, Phase::EndOfFrame, "end of frame"};
}

Wait Seconds(double seconds) {
    return WaitOnClock(Clock::Time, seconds);
}

Wait RealSeconds(double seconds) {
    return WaitOnClock(Clock::RealTime, seconds);
}

Wait detail::PromiseBase::yield_value(std::string value) {
    Wait wait = NextFrame();
    wait.label = std::move(value);
    return wait;
}

void detail::PromiseBase::Suspend(std::coroutine_handle<> coroutine, Wait wait) const {
    // Only the outermost coroutine has no caller, so waits inside a nested task leave the last
    // yield at "routine".
    if (!caller) {
        fiber->lastYield = wait.label;
    }
    fiber->innermost = coroutine;
    fiber->wait = std::move(wait);
}

void detail::PromiseBase::Call(PromiseBase& callee, std::coroutine_handle<> self) const {
    if (!caller) {
        fiber->lastYield = "routine";
    }
    callee.fiber = fiber;
    callee.caller = self;
}

bool RoutineHandle::IsRunning() const {
    return m_fiber && m_fiber->IsRunning();
}

void RoutineHandle::Stop() const {
    if (m_fiber) {
        m_fiber->ended = true;
    }
}

std::optional<std::string> RoutineHandle::LastYield() const {
    return m_fiber ? m_fiber->lastYield : std::nullopt;
}

RoutineHandle Scheduler::Start(const Tracked& owner, Routine routine) {
    if (!owner.IsAlive()) {
        return {};
    }
    const auto fiber = std::make_shared<Fiber>();
    fiber->owner = &owner;
    fiber->innermost = routine.m_coroutine;
    routine.m_coroutine.promise().fiber = fiber.get();
    fiber->root = std::move(routine);
    m_fibers.push_back(fiber);
    Resume(*fiber);
    return RoutineHandle(fiber);
}

void Scheduler::OnPhase(Phase phase) {
    if (phase == Phase::Destruction) {
        FreeEnded();
    }
    if (phase != Phase::Routines && phase != Phase::EndOfFrame) {
        return;
    }
    // Routines that start meanwhile have had their turn.
    for (size_t i = 0, count = m_fibers.size(); i < count; ++i) {
        // Refers to the fiber, not to the vector's slot, so it stays valid when a resumed routine
        // starts another and the vector grows.
        Fiber& fiber = *m_fibers[i];
        if (!fiber.IsRunning() || fiber.wait.phase != phase) {
            continue;
        }
        bool isOver = true;
        if (!CatchAndLog([&] { isOver = !fiber.wait.isOver || fiber.wait.isOver(); })) {
            fiber.ended = true;
        } else if (isOver) {
            Resume(fiber);
        }
    }
    FreeEnded();
}

void Scheduler::OnShutdown() {
    while (!m_fibers.empty()) {
        for (const auto& fiber : m_fibers) {
            fiber->ended = true;
        }
        FreeEnded();
    }
}

void Scheduler::Resume(Fiber& fiber) {
    fiber.innermost.resume();
    if (fiber.root->m_coroutine.done()) {
        fiber.ended = true;
        // The promise kept the routine's exception; await_resume throws it again here, where it
        // can be logged.
        if (!CatchAndLog([&] { fiber.root->await_resume(); })) {
            fiber.lastYield = "exception";
        }
    }
}

// Only ever called between routines, so no coroutine is freed while it runs.
void Scheduler::FreeEnded() {
    // Fibers leave the list before their coroutines are destroyed, because destructors of locals
    // may start routines and so change the list. A handle can keep a fiber alive, hence the
    // explicit reset of its root and wait.
    std::vector<std::shared_ptr<Fiber>> ended;
    std::erase_if(m_fibers, [&](const auto& fiber) {
        if (!fiber->IsRunning()) {
            ended.push_back(fiber);
        }
        return !fiber->IsRunning();
    });
    for (const auto& fiber : ended) {
        fiber->root.reset();
        fiber->wait = {};
    }
}

}  // namespace quillora::inline platform
