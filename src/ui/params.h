#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "foundation/read_only_dictionary.h"
#include "platform/core/signal.h"

namespace quillora::ui {

class Params;

using TextCallback = std::function<void(const std::string&)>;
using TextPredicate = std::function<bool(const std::string&)>;
using IndexCallback = std::function<void(int)>;
using ResultCallback = std::function<void(const Params&)>;

/// One value handed to a UI element: null, or a value of any type. Every kind of text is stored as a std::string, and
/// a callable as Action or as the one of the four kinds above that fits it. An empty callback, optional or pointer is
/// null.
class Param {
public:
    Param() = default;
    Param(std::nullptr_t) {}
    Param(std::nullopt_t) {}

    template <class T>
        requires(!std::same_as<T, Param>)
    Param(T value) {
        if constexpr (requires { value.has_value(); }) {
            *this = value ? Param(*value) : Param();
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            m_value = std::string(value);
        } else if constexpr (std::is_invocable_v<T&>) {
            StoreIfSet(Action(std::move(value)));
        } else if constexpr (std::is_invocable_r_v<bool, T&, std::string>) {
            StoreIfSet(TextPredicate(std::move(value)));
        } else if constexpr (std::is_invocable_v<T&, std::string>) {
            StoreIfSet(TextCallback(std::move(value)));
        } else if constexpr (std::is_invocable_v<T&, int>) {
            StoreIfSet(IndexCallback(std::move(value)));
        } else if constexpr (std::is_invocable_v<T&, const Params&>) {
            StoreIfSet(ResultCallback(std::move(value)));
        } else if constexpr (requires { value.get(); }) {
            StoreIfSet(std::move(value));
        } else {
            m_value = std::move(value);
        }
    }

    bool IsNull() const { return !m_value.has_value(); }
    /// Null unless the value is exactly a T.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&m_value);
    }
    /// Empty for null.
    std::string ToText() const;

private:
    void StoreIfSet(auto value) {
        if (value) {
            m_value = std::move(value);
        }
    }

    std::any m_value;
};

/// An element's parameters, for reading. A key that is present with null differs from a missing one.
class ParamView : public ReadOnlyDictionary<std::string, Param> {
public:
    /// The value, or the fallback when the key is missing, null or of another type.
    template <class T>
    T Get(const std::string& key, T fallback = {}) const {
        const Param* param = TryGetValue(key);
        const T* value = param ? param->As<T>() : nullptr;
        return value ? *value : fallback;
    }

    /// The text form of any value; empty when it is missing or null.
    std::string Text(const std::string& key) const { return ContainsKey(key) ? Item(key).ToText() : ""; }
};

/// The parameters that a UI element is shown with. Copies share one dictionary, so what the opener adds later reaches
/// the element, and the result callback sees it too.
class Params : public ParamView {
public:
    Params() = default;
    Params(std::initializer_list<Pair> entries) { _dictionary->insert(entries); }

    void Set(const std::string& key, Param value) const { _dictionary->insert_or_assign(key, std::move(value)); }
    /// Throws when the key is already present.
    void Add(const std::string& key, Param value) const;
    void Remove(const std::string& key) const { _dictionary->erase(key); }
};

}  // namespace quillora::ui
