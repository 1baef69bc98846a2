#pragma once

#include "platform/scene/component.h"

namespace quillora::inline foundation {

/// Runs a routine whose caller waits for it and then learns whether it succeeded. The routine fails by making its last
/// wait anything but a plain frame, as a rule `co_yield "failed"`; one that succeeds after other waits therefore ends
/// with `co_await NextFrame()`.
class RoutineWithData {
public:
    RoutineWithData(Component& owner, platform::Routine target) : Routine(owner.StartRoutine(std::move(target))) {}

    std::optional<std::string> result() const { return Routine.LastYield(); }
    bool IsSuccess() const { return !result(); }

    /// Await this for the end.
    RoutineHandle Routine;
};

}  // namespace quillora::inline foundation
