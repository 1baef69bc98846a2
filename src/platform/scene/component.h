#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/core/task.h"

namespace quillora::inline platform {

class Object;
template <class T>
class ComponentType;

/// What a method that is called by name can be given.
using Argument = std::variant<std::monostate, bool, int, float, std::string, Handle<Object>>;

/// A behaviour of an object. Subclasses override the hooks they need; an exception ends only that one hook.
class Component : public Tracked {
public:
    /// Stays valid after destruction, until the end of the frame.
    Object& Owner() const { return *m_owner; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active along with all its ancestors.
    bool IsActiveAndEnabled() const;

    /// Runs a routine at once, up to its first wait. It stops when the object is deactivated, and does not start on an
    /// inactive one.
    RoutineHandle StartRoutine(Routine routine);
    /// The same, but it goes on while the object is inactive.
    RoutineHandle StartTask(Routine task);
    void StopAllRoutines() { m_routineOwner.reset(); }

    /// For coroutine lambdas, whose captures then live as long as they run.
    RoutineHandle StartRoutine(std::invocable auto lambda) { return StartRoutine(MakeRoutine(std::move(lambda))); }
    RoutineHandle StartTask(std::invocable auto lambda) { return StartTask(MakeRoutine(std::move(lambda))); }

    /// Runs `action` after some scaled time, on a later frame at the earliest, whether or not the object is active.
    RoutineHandle After(double seconds, Action action);

    /// Calls a method of this class's table, or of a base's. A miss is logged as a warning and answers false.
    bool Invoke(std::string_view method, const Argument& argument = {});
    /// Invoke without the warning.
    bool TryInvoke(std::string_view method, const Argument& argument = {});
    void InvokeLater(std::string method, double seconds = 0.0);

protected:
    /// Once, active or not, when every object of its template or scene exists and has its fields.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first update.
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    /// The app went to the background, or came back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Not called when the whole app ends: what must always be released belongs in a member's destructor.
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class World;

    /// Runs OnEnable or OnDisable when the state they last reported no longer holds.
    void SyncRunning();

    Object* m_owner = nullptr;
    std::unique_ptr<Tracked> m_routineOwner;
    bool m_enabled = true;
    bool m_created = false;
    bool m_running = false;
    bool m_started = false;
};

}  // namespace quillora::inline platform
