#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/component_type.h"
#include "platform/scene/object.h"

// Helpers for the tree of objects. A search by name takes in the root itself, and goes in hierarchy order.
namespace quillora::inline foundation::inline QuilloraMethodExtensions {

inline Handle<Object> Child(Object& root, std::string_view name, bool includeInactive = true) {
    return root.FindByName(name, includeInactive ? Search::IncludeInactive : Search::ActiveOnly);
}

/// The first T whose object has that name.
template <class T>
Handle<T> Child(Object& root, std::string_view name, bool includeInactive = true) {
    for (const Handle<T>& component :
         root.GetComponentsInChildren<T>(includeInactive ? Search::IncludeInactive : Search::ActiveOnly)) {
        if (component->Owner().Name() == name) {
            return component;
        }
    }
    return {};
}

/// Looks the named child (or its T) up only while the caller's slot is empty, so a bound field wins.
template <class T>
Handle<T> ChildCache(Object& root, Handle<T>& slot, std::string_view name) {
    if (!slot) {
        if constexpr (std::is_same_v<T, Object>) {
            slot = Child(root, name);
        } else {
            slot = Child<T>(root, name);
        }
    }
    return slot;
}

/// The T of the object at "child/grandchild".
template <class T>
Handle<T> Find(const Object& root, std::string_view path) {
    const Handle<Object> found = root.Find(path);
    return found ? found->GetComponent<T>() : nullptr;
}

/// Looks the component up only while the caller's slot is empty.
template <class T>
Handle<T> GetComponentCache(const Object& object, Handle<T>& slot) {
    if (!slot) {
        slot = object.GetComponent<T>();
    }
    return slot;
}

template <class T>
T& GetComponentCreateIfMissing(Object& object) {
    return object.GetOrAddComponent<T>();
}

void ChangeLayerDeep(Object& object, int layer);

/// Makes `child` the last child of `parent`: unrotated, on the parent's layer, and placed by its anchors if it has any.
Object& AddChild(Object& parent, Object& child, Vec3 localPosition = Vec3(0.0f), Vec3 localScale = Vec3(1.0f));

/// A new child, which has a rectangle when its parent has one.
Object& AddChildObject(Object& parent, std::string name, Vec3 localPosition = Vec3(0.0f), Vec3 localScale = Vec3(1.0f));

template <class T>
T& AddChildObjectComponent(Object& parent, std::string name, Vec3 localPosition = Vec3(0.0f),
                           Vec3 localScale = Vec3(1.0f)) {
    return AddChildObject(parent, std::move(name), localPosition, localScale).GetOrAddComponent<T>();
}

/// The first T on or below `root`, or else one on a new child. Without a name, the child is named after the class.
template <class T>
T& GetCompoentInChildrenCreateIfMissing(Object& root, std::string name = {}) {
    if (const Handle<T> existing = root.GetComponentInChildren<T>()) {
        return *existing;
    }
    T& added = AddChildObjectComponent<T>(root, name);
    if (const ComponentClass* type = ComponentClass::Of(added); type && name.empty()) {
        added.Owner().SetName(std::string(type->name));
    }
    return added;
}

/// Deactivates and destroys every child; the object has none from this call on.
void DestroyChildren(Object& object);
/// The app is always playing, never being edited, so this is DestroyChildren.
inline void DestroyChildrenInEditorOrPlayer(Object& object) {
    DestroyChildren(object);
}
/// Destroys every child immediately, from the last to the first.
void Clear(Object& object);

/// Calls a method by name in a routine of the component: after `delay` scaled seconds, or at once without a delay.
void InvokeWithParams(Component& component, std::string methodName, float delay, Argument argument = {});

}  // namespace quillora::inline foundation::inline QuilloraMethodExtensions
