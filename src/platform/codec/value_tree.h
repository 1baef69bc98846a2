#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/error.h"

namespace quillora::inline platform {

/// An Error about one value of a tree, raised by its accessors. Whoever holds the whole tree can say where that
/// value stands in it (`ValueTree::PathTo`), which the value itself does not know.
class ValueError : public Error {
public:
    ValueError(const void* value, const std::string& message) : Error(message), m_value(value) {}

    const void* Value() const { return m_value; }

private:
    const void* m_value;
};

/// The object model that Json and MsgPack share: null, booleans, numbers, text, bytes, arrays and maps that keep
/// their members in order. Accessors are strict: asking for the wrong kind raises a ValueError that names both kinds.
template <class Self>
class ValueTree {
public:
    using Items = std::vector<Self>;
    using Member = std::pair<std::string, Self>;
    using Members = std::vector<Member>;

    /// Documents nested deeper than this are refused, so that walking a value cannot exhaust the stack.
    static constexpr size_t MAX_DEPTH = 256;

    ValueTree() = default;
    ValueTree(std::nullptr_t) {}
    template <std::same_as<bool> T>
    ValueTree(T value) : m_value(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    ValueTree(T value) : m_value(static_cast<int64_t>(value)) {}
    ValueTree(float value) : m_value(static_cast<double>(value)) {}
    ValueTree(double value) : m_value(value) {}
    ValueTree(const char* text) : m_value(std::string(text)) {}
    ValueTree(std::string_view text) : m_value(std::string(text)) {}
    ValueTree(std::string text) : m_value(std::move(text)) {}
    /// An absent value becomes null.
    template <class T>
    ValueTree(const std::optional<T>& value) : ValueTree(value ? ValueTree(*value) : ValueTree()) {}

    static Self Array(Items items = {});
    /// For example `Json::Map({{"x", 1}, {"name", "Mio"}})`. The keys must differ.
    static Self Map(Members members = {});
    static Self Binary(Bytes bytes);

    bool IsNull() const { return Holds<std::monostate>(); }
    bool IsBool() const { return Holds<bool>(); }
    /// A whole number of any width; 1.0 is not one.
    bool IsInteger() const { return Holds<int64_t>(); }
    bool IsInt32() const;
    bool IsDouble() const { return Holds<double>(); }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return Holds<std::string>(); }
    bool IsBinary() const { return Holds<Bytes>(); }
    bool IsArray() const { return Holds<Items>(); }
    bool IsMap() const { return Holds<Members>(); }

    bool AsBool() const;
    /// Also raises when the integer does not fit.
    int32_t AsInt32() const;
    int64_t AsInt64() const;
    /// Integers are accepted for decimals.
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    const std::string& AsString() const;
    /// Null gives nothing; any other kind but text raises.
    std::optional<std::string> AsOptionalString() const;
    const Bytes& AsBinary() const;
    const Items& AsArray() const;
    Items& AsArray();
    const Members& AsMap() const;
    Members& AsMap();

    /// The member of that name; nothing when it is missing or this is not a map.
    const Self* Find(std::string_view key) const;
    Self* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// Raise when the member or item is missing.
    const Self& At(std::string_view key) const;
    const Self& At(size_t index) const;
    /// The number of items or members; 0 for every other kind.
    size_t Size() const;

    /// A member, or the fallback when it is missing or null. A member of another kind raises.
    bool GetBool(std::string_view key, bool fallback = false) const;
    int32_t GetInt32(std::string_view key, int32_t fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0.0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// The items of a member; none when it is missing or null.
    const Items& GetArray(std::string_view key) const;

    /// Where `value` stands below this value, as in `armature[0].ik[1].bendPositive`; nothing when it is not part of
    /// this tree. Very long keys are cut short.
    std::optional<std::string> PathTo(const void* value) const;

    /// Replaces the member in place, or appends it. Null first becomes a map.
    Self& Set(std::string_view key, Self value);
    /// Appends an item. Null first becomes an array.
    Self& Add(Self item);
    bool Remove(std::string_view key);

    /// Compact JSON text. Decimals get 15 significant digits and always read back as decimals ("1.0"); characters
    /// outside printable ASCII become \u escapes; bytes become Base64 text; NaN and infinity become null.
    std::string ToJson() const;
    /// Text as it is, and any other kind as its JSON form.
    std::string ToText() const;

    friend bool operator==(const Self& left, const Self& right) { return left.Equals(right); }

private:
    template <class T>
    bool Holds() const {
        return std::holds_alternative<T>(m_value);
    }
    template <class T>
    const T& Get(std::string_view wanted) const;
    const Self* FindValue(std::string_view key) const;
    bool Equals(const ValueTree& other) const;
    bool FindPath(const void* value, std::string& path) const;
    void WriteJson(std::string& out) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Items, Members> m_value;
};

}  // namespace quillora::inline platform
