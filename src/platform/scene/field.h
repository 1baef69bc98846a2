#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/math.h"
#include "platform/core/text.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"

// How each kind of field is read from a template's text, and copied into a clone. To give another type a text form,
// declare `void ReadField(Type& value, std::string_view text, const FieldContext&)` beside it.
namespace quillora::inline platform {

struct FieldContext {
    /// The component whose field is being read.
    Component& component;
    /// The top of the tree that is being built.
    Object& root;
};

/// From each object and component of a tree to its copy.
using CloneMap = std::unordered_map<const Tracked*, Tracked*>;

void ReadField(bool& value, std::string_view text, const FieldContext&);
void ReadField(int& value, std::string_view text, const FieldContext&);
void ReadField(float& value, std::string_view text, const FieldContext&);
void ReadField(double& value, std::string_view text, const FieldContext&);
void ReadField(std::string& value, std::string_view text, const FieldContext&);
/// Numbers between blanks; a single one stands for all.
void ReadField(Vec2& value, std::string_view text, const FieldContext&);
void ReadField(Vec3& value, std::string_view text, const FieldContext&);
void ReadField(Vec4& value, std::string_view text, const FieldContext&);
/// A colour, optionally followed by a factor for its alpha: "#102040 0.5".
void ReadField(Color& value, std::string_view text, const FieldContext&);

/// Up to four numbers between blanks. One number stands for all; others that are left out come from `fallback`.
Vec4 ParseNumbers(std::string_view text, size_t least, size_t most, Vec4 fallback = Vec4(0.0f));
/// The place of `text` among the names, ignoring case.
int ParseChoice(std::string_view text, const std::vector<std::string_view>& names);

/// "." is the component's own object. A name is looked for below that object first, and then below each of its
/// ancestors in the tree being built. A path of children may follow: "List/Content".
Object& ResolveReference(std::string_view text, const FieldContext& context);

/// Calls what a binding names. "Close" goes to the nearest component at or above the sender that has such a method,
/// "GameManager.Next" to the nearest of that class or else the first in the scenes. The method gets the control's
/// `value` if it takes one; "Rate(3)" gives a fixed argument instead, and "Pick(this)" the sender's object.
void CallBinding(Component& sender, std::string_view binding, const Argument& value);

template <class T>
void ReadField(Handle<T>& value, std::string_view text, const FieldContext& context) {
    if (text.empty()) {
        value = nullptr;
    } else if constexpr (std::is_same_v<T, Object>) {
        value = ResolveReference(text, context);
    } else {
        value = ResolveReference(text, context).template GetComponent<T>();
        if (!value) {
            throw Error("'{}' lacks the component that is wanted here", text);
        }
    }
}

/// A built-in resource, by path.
template <class T>
void ReadField(std::shared_ptr<T>& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : Resources::Load<T>(std::string(text));
    if (!value && !text.empty()) {
        throw Error("the resource '{}' did not load", text);
    }
}

template <class T>
void ReadField(std::optional<T>& value, std::string_view text, const FieldContext& context) {
    ReadField(value.emplace(), text, context);
}

/// Items between commas.
template <class T>
void ReadField(std::vector<T>& values, std::string_view text, const FieldContext& context) {
    values.clear();
    if (!Trim(text).empty()) {
        for (const std::string& item : Split(text, ',')) {
            ReadField(values.emplace_back(), Trim(item), context);
        }
    }
}

/// A binding; see CallBinding.
template <class... Args>
void ReadField(Signal<Args...>& signal, std::string_view text, const FieldContext& context) {
    if (text.empty()) {
        return;
    }
    const auto call = [sender = Handle(context.component), binding = std::string(text)]([[maybe_unused]] Args... args) {
        if constexpr (sizeof...(Args) == 1 && std::is_constructible_v<Argument, Args...>) {
            CallBinding(*sender, binding, Argument(args...));
        } else {
            CallBinding(*sender, binding, {});
        }
    };
    signal.Bind(context.component, call, std::string(text));
}

template <class T>
void CopyField(T& to, const T& from, const CloneMap&, Component&) {
    to = from;
}

template <class T>
void CopyField(Handle<T>& to, const Handle<T>& from, const CloneMap& copies, Component&) {
    const auto copy = copies.find(from.Get());
    to = copy == copies.end() ? from : Handle<T>(static_cast<T*>(copy->second));
}

template <class T>
void CopyField(std::vector<Handle<T>>& to, const std::vector<Handle<T>>& from, const CloneMap& copies,
               Component& owner) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        CopyField(to[i], from[i], copies, owner);
    }
}

template <class... Args>
void CopyField(Signal<Args...>& to, const Signal<Args...>& from, const CloneMap&, Component& owner) {
    ReadField(to, from.BindingText(), {owner, owner.Owner()});
}

}  // namespace quillora::inline platform
