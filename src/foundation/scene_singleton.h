#pragma once

#include "platform/scene/world.h"

namespace quillora::inline foundation {

/// The base of every manager: a static way to the one component of class T in the loaded scenes.
template <class T, class Base = Component>
class SceneSingleton : public Base {
public:
    /// Searches on first use, and again once the one found is destroyed. It never creates one.
    static Handle<T> Instance() {
        Handle<T>& instance = Shared<Slot>().instance;
        if (!instance) {
            instance = FindComponent<T>();
        }
        return instance;
    }

    /// Does not search: it is false until Instance has been read and has found something.
    static bool IsInstantiated() { return static_cast<bool>(Shared<Slot>().instance); }

protected:
    /// For the OnCreate of long-lived managers: destroys this component, and answers true, when another is the one.
    bool RemoveIfDuplicate() {
        const Handle<T> instance = Instance();
        if (instance && instance.Get() != this) {
            Destroy(*this);
        }
        return !this->IsAlive();
    }

private:
    struct Slot {
        Handle<T> instance;
    };
};

}  // namespace quillora::inline foundation
