/*
 * Switches a component on and off, starts its timed work and calls its methods by name. SetEnabled
 * and SyncRunning keep the enable and disable hooks in step with the real state. Routines belong
 * to a separate m_routineOwner and tasks to the component itself, which is why dropping that owner
 * ends the routines alone.
 */
#include "platform/scene/component.h"

#include "platform/scene/component_type.h"
#include "platform/scene/world.h"

namespace quillora::inline platform {

void Component::SetEnabled(bool enabled) {
    if (std::exchange(m_enabled, enabled) != enabled && IsAlive()) {
        Shared<World>().NoteChange();
        SyncRunning();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && IsAlive() && m_owner->IsActive();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !m_owner->IsActive()) {
        Log::Debug("A routine was not started on the inactive object {}", m_owner->Name());
        return {};
    }
    if (!m_routineOwner) {
        m_routineOwner = std::make_unique<Tracked>();
    }
    return Shared<Scheduler>().Start(*m_routineOwner, std::move(routine));
}

RoutineHandle Component::StartTask(Routine task) {
    return Shared<Scheduler>().Start(*this, std::move(task));
}

RoutineHandle Component::After(double seconds, Action action) {
    return StartTask([seconds, action = std::move(action)]() -> Routine {
        co_await Seconds(seconds);
        CallIfSet(action);
    });
}

bool Component::Invoke(std::string_view method, const Argument& argument) {
    const bool found = TryInvoke(method, argument);
    if (!found) {
        Log::Warning("{} has no method '{}' that takes this argument", m_owner->Name(), method);
    }
    return found;
}

bool Component::TryInvoke(std::string_view method, const Argument& argument) {
    const ComponentClass* type = ComponentClass::Of(*this);
    return type && IsAlive() && type->Call(*this, method, argument);
}

// Passes no argument, so a method that needs one is not found and the warning is logged.
void Component::InvokeLater(std::string method, double seconds) {
    After(seconds, [this, method = std::move(method)] { Invoke(method); });
}

void Component::SyncRunning() {
    // Disabling the component alone leaves its routines running; this tests the object.
    if (!m_owner->IsActive()) {
        StopAllRoutines();
    }
    const bool running = m_created && IsActiveAndEnabled();
    // The new state is stored before the hook runs, so a hook that calls SetEnabled compares
    // against it. Until m_created is set, neither hook runs.
    if (std::exchange(m_running, running) != running) {
        CatchAndLog([&] { running ? OnEnable() : OnDisable(); });
    }
}

}  // namespace quillora::inline platform
