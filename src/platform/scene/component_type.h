#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/field.h"

namespace quillora::inline platform {

/// What templates, clips and calls by name know of a component class. It is filled through ComponentType.
struct ComponentClass {
    struct Field {
        std::string_view name;
        std::function<void(std::string_view text, const FieldContext&)> read;
        std::function<void(Component& to, const Component& from, const CloneMap&)> copy;
        /// Sets one number of the field; absent unless it is a float, vector or colour.
        std::function<void(Component&, int channel, float value)> animate;
    };
    struct Method {
        std::string_view name;
        /// Answers false, calling nothing, when the argument does not fit.
        std::function<bool(Component&, const Argument&)> call;
    };

    /// Null when it is not registered.
    static const ComponentClass* Named(std::string_view name);
    static const ComponentClass* Of(const Component& component);
    static bool Register(ComponentClass type);

    /// These take in the base classes.
    const ComponentClass* Base() const;
    bool IsA(std::string_view className) const;
    const Field* FindField(std::string_view fieldName) const;
    bool Call(Component& component, std::string_view method, const Argument& argument) const;

    std::string_view name;
    std::type_index type;
    std::type_index baseType;
    /// Null for an abstract class.
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<Field> fields;
    std::vector<Method> methods;
};

namespace detail {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

/// The argument as a parameter of type T. Texts from bindings and clip events are parsed.
template <class T>
std::optional<T> Convert(const Argument& argument) {
    const auto* text = std::get_if<std::string>(&argument);
    if constexpr (IsHandle<T>::value && !std::is_same_v<T, Handle<Object>>) {
        const auto* object = std::get_if<Handle<Object>>(&argument);
        return object ? std::optional((*object)->GetComponent<typename IsHandle<T>::Target>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        return text ? std::optional<T>(*text) : std::nullopt;
    } else if (const auto* exact = std::get_if<T>(&argument)) {
        return *exact;
    } else if constexpr (std::is_same_v<T, bool>) {
        return text ? ParseBool(*text) : std::nullopt;
    } else if constexpr (std::is_same_v<T, int>) {
        return text ? ParseInt(*text) : std::nullopt;
    } else if constexpr (std::is_same_v<T, float>) {
        return text ? ParseFloat(*text) : std::nullopt;
    } else {
        return std::nullopt;
    }
}

template <class T>
concept Animatable = std::same_as<T, float> || std::same_as<T, Color> || std::same_as<T, Vec2> ||
                     std::same_as<T, Vec3> || std::same_as<T, Vec4>;

template <Animatable T>
void SetChannel(T& target, int channel, float value) {
    if constexpr (std::is_same_v<T, float>) {
        target = value;
    } else if constexpr (std::is_same_v<T, Color>) {
        target.*std::array{&Color::r, &Color::g, &Color::b, &Color::a}.at(channel) = value;
    } else if (channel < T::length()) {
        target[channel] = value;
    }
}

}  // namespace detail

/// The table in which a component class lists what templates may set and what may be called by name:
///
///     void Toast::Describe(ComponentType<Toast>& type) {
///         type.Field("m_label", &Toast::m_label).Method("Close", &Toast::Close);
///     }
///     REGISTER_COMPONENT(Toast, Component);
///
/// `Describe` is a public static member, and may be left out. See field.h for the kinds of field.
template <class T>
class ComponentType {
public:
    template <class Base>
    static bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Base, T>);
        ComponentType builder({name, typeid(T), typeid(Base)});
        if constexpr (std::is_default_constructible_v<T>) {
            builder.m_class.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        if constexpr (requires { T::Describe(builder); }) {
            T::Describe(builder);
        }
        return ComponentClass::Register(std::move(builder.m_class));
    }

    template <class Value, class Class>
    ComponentType& Field(std::string_view name, Value Class::*member) {
        ComponentClass::Field& field = AddMember(name, member);
        field.read = [member](std::string_view text, const FieldContext& context) {
            ReadField(Self(context.component).*member, text, context);
        };
        if constexpr (detail::Animatable<Value>) {
            field.animate = [member](Component& component, int channel, float value) {
                detail::SetChannel(Self(component).*member, channel, value);
            };
        }
        return *this;
    }

    /// An enumeration whose values count from 0, with their names in that order.
    template <class Value, class Class>
    ComponentType& Enum(std::string_view name, Value Class::*member, std::vector<std::string_view> names) {
        AddMember(name, member).read = [member, names](std::string_view text, const FieldContext& context) {
            Self(context.component).*member = static_cast<Value>(ParseChoice(text, names));
        };
        return *this;
    }

    /// A field behind a getter and a setter. Templates and clones call the setter before OnCreate.
    template <class Getter, class Setter>
    ComponentType& Property(std::string_view name, Getter get, Setter set) {
        using Value = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        const auto edit = [get, set](Component& component, auto change) {
            Value value = std::invoke(get, Self(component));
            change(value);
            std::invoke(set, Self(component), std::move(value));
        };
        ComponentClass::Field& field = m_class.fields.emplace_back(ComponentClass::Field{name});
        field.read = [edit](std::string_view text, const FieldContext& context) {
            edit(context.component, [&](Value& value) { ReadField(value, text, context); });
        };
        field.copy = [edit, get](Component& to, const Component& from, const CloneMap& copies) {
            const Value source = std::invoke(get, static_cast<const T&>(from));
            edit(to, [&](Value& value) { CopyField(value, source, copies, to); });
        };
        if constexpr (detail::Animatable<Value>) {
            field.animate = [edit](Component& component, int channel, float number) {
                edit(component, [&](Value& value) { detail::SetChannel(value, channel, number); });
            };
        }
        return *this;
    }

    /// A method with no parameter, or with one of bool, int, float, text or a handle. One that answers a Routine is
    /// started as a task. A name may be listed once for each kind of parameter.
    template <class Result, class Class, class... Param>
        requires(sizeof...(Param) <= 1)
    ComponentType& Method(std::string_view name, Result (Class::*method)(Param...)) {
        return AddMethod<std::decay_t<Param>...>(name,
                                                 [method](T& self, auto... args) { return (self.*method)(args...); });
    }

    template <class Result, class Class, class... Param>
        requires(sizeof...(Param) <= 1)
    ComponentType& Method(std::string_view name, Result (Class::*method)(Param...) const) {
        return AddMethod<std::decay_t<Param>...>(name,
                                                 [method](T& self, auto... args) { return (self.*method)(args...); });
    }

    template <class Result, class... Param>
        requires(sizeof...(Param) <= 1)
    ComponentType& Method(std::string_view name, Result (*function)(Param...)) {
        return AddMethod<std::decay_t<Param>...>(name, [function](T&, auto... args) { return function(args...); });
    }

private:
    explicit ComponentType(ComponentClass type) : m_class(std::move(type)) {}

    static T& Self(Component& component) { return static_cast<T&>(component); }

    template <class Value, class Class>
    ComponentClass::Field& AddMember(std::string_view name, Value Class::*member) {
        const auto copy = [member](Component& to, const Component& from, const CloneMap& copies) {
            CopyField(Self(to).*member, static_cast<const T&>(from).*member, copies, to);
        };
        return m_class.fields.emplace_back(ComponentClass::Field{.name = name, .copy = copy});
    }

    template <class... Param, class Call>
    ComponentType& AddMethod(std::string_view name, Call call) {
        const auto run = [call](Component& component, auto... args) {
            if constexpr (std::is_same_v<decltype(call(Self(component), args...)), Routine>) {
                component.StartTask(call(Self(component), args...));
            } else {
                call(Self(component), args...);
            }
            return true;
        };
        m_class.methods.push_back({name, [run](Component& component, const Argument& argument) {
                                       if constexpr (sizeof...(Param) == 0) {
                                           return std::holds_alternative<std::monostate>(argument) && run(component);
                                       } else {
                                           const auto value = detail::Convert<Param...>(argument);
                                           return value && run(component, *value);
                                       }
                                   }});
        return *this;
    }

    ComponentClass m_class;
};

}  // namespace quillora::inline platform

/// Makes a component class known by name. `Base` is its nearest registered base class, or Component.
#define REGISTER_COMPONENT(Class, Base) \
    [[maybe_unused]] static const bool REGISTERED_##Class = ::quillora::ComponentType<Class>::Register<Base>(#Class)
