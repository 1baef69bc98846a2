/*
 * Parses the texts of templates into field values, finds the objects they refer to and carries out
 * bindings such as "Shop.Open(3)". The ReadField overloads share Require, which turns a failed
 * parse into an Error that quotes the text. ResolveReference and CallBinding both search outward
 * from the component's own object, so the nearest match wins.
 */
#include "platform/scene/field.h"

#include "platform/scene/component_type.h"
#include "platform/scene/world.h"

namespace quillora::inline platform {
namespace {

template <class T>
T Require(std::optional<T> value, std::string_view text, std::string_view kind) {
    if (!value) {
        throw Error("'{}' is not {}", text, kind);
    }
    return *value;
}

/// The components that a binding may reach, nearest first.
std::vector<Handle<Component>> Receivers(const Component& sender, std::string_view className) {
    std::vector<Handle<Component>> receivers;
    for (Handle<Object> object = sender.Owner(); object; object = object->Parent()) {
        for (int i = 0; i < object->ComponentCount(); ++i) {
            receivers.emplace_back(object->ComponentAt(i));
        }
    }
    // With a class name, components from everywhere join behind the near ones, and those of other
    // classes are then removed. Near ones may appear twice, which does no harm: the caller stops
    // at the first that answers.
    if (!className.empty()) {
        const std::vector<Handle<Component>> everywhere = FindComponents<Component>();
        receivers.insert(receivers.end(), everywhere.begin(), everywhere.end());
        std::erase_if(receivers, [&](const Handle<Component>& component) {
            const ComponentClass* type = ComponentClass::Of(*component);
            return !type || !type->IsA(className);
        });
    }
    return receivers;
}

}  // namespace

void ReadField(bool& value, std::string_view text, const FieldContext&) {
    value = Require(ParseBool(text), text, "true or false");
}

void ReadField(int& value, std::string_view text, const FieldContext&) {
    value = Require(ParseInt(text), text, "a whole number");
}

void ReadField(float& value, std::string_view text, const FieldContext&) {
    value = Require(ParseFloat(text), text, "a number");
}

void ReadField(double& value, std::string_view text, const FieldContext&) {
    value = Require(ParseDouble(text), text, "a number");
}

void ReadField(std::string& value, std::string_view text, const FieldContext&) {
    value = text;
}

void ReadField(Vec2& value, std::string_view text, const FieldContext&) {
    value = ParseNumbers(text, 2, 2);
}

void ReadField(Vec3& value, std::string_view text, const FieldContext&) {
    value = ParseNumbers(text, 2, 3);
}

void ReadField(Vec4& value, std::string_view text, const FieldContext&) {
    value = ParseNumbers(text, 4, 4);
}

void ReadField(Color& value, std::string_view text, const FieldContext&) {
    const size_t blank = text.find(' ');
    value = Require(Color::Parse(text.substr(0, blank)), text, "a colour");
    // An optional second word scales the alpha the colour already has: alpha 0.5 followed by 0.5
    // gives 0.25.
    if (blank != std::string_view::npos) {
        value.a *= Require(ParseFloat(text.substr(blank)), text, "a colour");
    }
}

// A single number fills all components, whatever `least` says: "2" read as a Vec3 is (2, 2, 2).
// With fewer words than `most`, the rest keep their value from `fallback`, so "1 2" sets x and y
// and leaves z. `most` must not exceed 4, the size of the result.
Vec4 ParseNumbers(std::string_view text, size_t least, size_t most, Vec4 fallback) {
    const std::vector<std::string> words = SplitWords(text);
    if (words.size() == 1) {
        return Vec4(Require(ParseFloat(text), text, "a number"));
    }
    if (words.size() < least || words.size() > most) {
        throw Error("'{}' is not {} numbers", text, most);
    }
    for (int i = 0; i < std::ssize(words); ++i) {
        fallback[i] = Require(ParseFloat(words[i]), words[i], "a number");
    }
    return fallback;
}

// The answer is the position in `names`, ignoring case: "right" among Left and Right is 1. The
// list must therefore follow the order of the values it stands for.
int ParseChoice(std::string_view text, const std::vector<std::string_view>& names) {
    const auto found = std::ranges::find_if(names, [&](std::string_view name) { return EqualsIgnoreCase(name, text); });
    if (found == names.end()) {
        throw Error("'{}' is not one of {}", text, fmt::to_string(fmt::join(names, ", ")));
    }
    return static_cast<int>(found - names.begin());
}

Object& ResolveReference(std::string_view text, const FieldContext& context) {
    if (text == ".") {
        return context.component.Owner();
    }
    const size_t slash = text.find('/');
    // For "Panel/Title", looks up Panel by name and then follows Title from there. If the rest of
    // the path fails, the result is null and the search moves to the next scope.
    const auto findBelow = [&](Object& scope) {
        const Handle<Object> named = scope.FindByName(text.substr(0, slash));
        return named && slash != std::string_view::npos ? named->Find(text.substr(slash + 1)) : named;
    };
    // Stops at the edge of the context's tree, so names outside it are not picked up on the way.
    for (Handle<Object> scope = context.component.Owner(); scope && scope->IsWithin(context.root);
         scope = scope->Parent()) {
        if (const Handle<Object> found = findBelow(*scope)) {
            return *found;
        }
    }
    // A scene's root is nobody's Parent.
    if (const Handle<Object> found = findBelow(context.root)) {
        return *found;
    }
    throw Error("there is no object '{}'", text);
}

void CallBinding(Component& sender, std::string_view binding, const Argument& value) {
    std::string_view method = binding.substr(0, binding.find('('));
    // Without parentheses, each receiver is offered the sent value first and then a call with no
    // argument.
    std::vector<Argument> arguments{value, Argument()};
    if (method.size() < binding.size() && binding.ends_with(')')) {
        const std::string text(binding.substr(method.size() + 1, binding.size() - method.size() - 2));
        // Parentheses replace the sent value: "Close()" passes nothing, "Show(this)" the sender's
        // object, and other contents go as text for the method's parameter to parse.
        arguments = {text == "this" ? Argument(Handle(sender.Owner())) : text.empty() ? Argument() : Argument(text)};
    }
    std::string_view className;
    // Searched after the argument is cut off, so the dot in "Fade(0.5)" is not taken for a class
    // separator.
    if (const size_t dot = method.find('.'); dot != std::string_view::npos) {
        className = method.substr(0, dot);
        method.remove_prefix(dot + 1);
    }
    for (const Handle<Component>& receiver : Receivers(sender, className)) {
        for (const Argument& argument : arguments) {
            if (receiver->TryInvoke(method, argument)) {
                return;
            }
        }
    }
    Log::Error("Nothing answers '{}' of {}", binding, sender.Owner().Name());
}

}  // namespace quillora::inline platform
