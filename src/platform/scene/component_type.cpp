/*
 * Keeps the table of component classes and uses it to find fields, call methods by name and clone
 * object trees. Register fills two maps, one by C++ type and one by name, and lookups that miss in
 * a class go on to its base. Clone works in three passes: it builds the whole tree, copies the
 * fields, then wakes the copy.
 */
#include "platform/scene/component_type.h"

#include <cstdio>
#include <cstdlib>

namespace quillora::inline platform {
namespace {

/// Filled before main starts, and constant from then on.
struct Registry {
    // Owns the entries. The name map points into it, which works because an unordered_map does not
    // move its elements when it grows.
    std::unordered_map<std::type_index, ComponentClass> byType;
    std::unordered_map<std::string_view, const ComponentClass*> byName;
};

// A local static is built on first use, so classes can register during static initialisation in
// whichever order their source files run.
Registry& Classes() {
    static Registry registry;
    return registry;
}

const ComponentClass* FindClass(std::type_index type) {
    const auto found = Classes().byType.find(type);
    return found == Classes().byType.end() ? nullptr : &found->second;
}

using ComponentPairs = std::vector<std::pair<Component*, const Component*>>;

Object& CopyTree(const Object& source, Handle<Object> parent, CloneMap& copies, ComponentPairs& components) {
    // Taken first: the copy may be placed inside the tree that is being copied.
    const std::vector<Handle<Object>> children = source.Children();
    Object& copy = Object::Create(source.Name(), parent);
    copies[&source] = &copy;
    // Marks the copy itself as done. If A is cloned into its own child B, the copy of A becomes a
    // child of B before B is copied, and without this mark the recursion would not end.
    copies[&copy] = &copy;
    copy.SetActive(source.IsActiveSelf());
    copy.SetLayer(source.Layer());
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    for (int i = 0; i < source.ComponentCount(); ++i) {
        const Component& component = source.ComponentAt(i);
        // Components that are unregistered or have no create function are left out of the copy.
        if (const ComponentClass* type = ComponentClass::Of(component); type && type->create) {
            Component& added = copy.Attach(type->create());
            added.SetEnabled(component.IsEnabled());
            copies[&component] = &added;
            components.emplace_back(&added, &component);
        }
    }
    for (const Handle<Object>& child : children) {
        if (!copies.contains(child.Get())) {
            CopyTree(*child, copy, copies, components);
        }
    }
    return copy;
}

}  // namespace

const ComponentClass* ComponentClass::Named(std::string_view name) {
    const auto found = Classes().byName.find(name);
    return found == Classes().byName.end() ? nullptr : found->second;
}

const ComponentClass* ComponentClass::Of(const Component& component) {
    return FindClass(typeid(component));
}

bool ComponentClass::Register(ComponentClass type) {
    const ComponentClass& stored = Classes().byType.emplace(type.type, std::move(type)).first->second;
    // Registering the same class twice ends here too, as the first map then returns the existing
    // entry.
    if (!Classes().byName.emplace(stored.name, &stored).second) {
        fmt::print(stderr, "Two component classes are named {}\n", stored.name);
        std::abort();
    }
    return true;
}

const ComponentClass* ComponentClass::Base() const {
    return FindClass(baseType);
}

bool ComponentClass::IsA(std::string_view className) const {
    return name == className || (Base() && Base()->IsA(className));
}

const ComponentClass::Field* ComponentClass::FindField(std::string_view fieldName) const {
    const auto found = std::ranges::find(fields, fieldName, &Field::name);
    if (found != fields.end()) {
        return &*found;
    }
    return Base() ? Base()->FindField(fieldName) : nullptr;
}

// A candidate that rejects the argument does not end the search, so one name may serve several
// parameter types. Table order decides between them: the text "5" goes to an int version listed
// before a text one.
bool ComponentClass::Call(Component& component, std::string_view method, const Argument& argument) const {
    for (const Method& candidate : methods) {
        if (candidate.name == method && candidate.call(component, argument)) {
            return true;
        }
    }
    return Base() && Base()->Call(component, method, argument);
}

Object& Object::Clone(Handle<Object> parent) const {
    CloneMap copies;
    ComponentPairs components;
    Object& copy = CopyTree(*this, parent, copies, components);
    // Waits until the whole tree exists, so that a field can be pointed at a copy created later
    // than its own component.
    for (const auto& [to, from] : components) {
        for (const ComponentClass* type = ComponentClass::Of(*from); type; type = type->Base()) {
            for (const ComponentClass::Field& field : type->fields) {
                field.copy(*to, *from, copies);
            }
        }
    }
    copy.Awaken();
    return copy;
}

}  // namespace quillora::inline platform
