#include "platform/codec/value_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/codec/base64.h"
#include "platform/codec/json.h"
#include "platform/codec/msg_pack.h"
#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

constexpr size_t LONGEST_KEY_IN_PATH = 40;

constexpr std::array KIND_NAMES{"null", "a boolean", "an integer", "a decimal", "text", "bytes", "an array", "a map"};

std::string FormatDecimal(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::string text = fmt::format("{:.15G}", value);
    return text.find_first_of(".E") == std::string::npos ? text + ".0" : text;
}

/// A key as a path shows it: cut short, though not inside a character, when it is very long.
std::string_view KeyInPath(std::string_view key) {
    if (key.size() <= LONGEST_KEY_IN_PATH) {
        return key;
    }
    size_t end = LONGEST_KEY_IN_PATH;
    while (end > 0 && (static_cast<unsigned char>(key[end]) & 0xC0) == 0x80) {
        --end;
    }
    return key.substr(0, end);
}

}  // namespace

template <class Self>
template <class T>
const T& ValueTree<Self>::Get(std::string_view wanted) const {
    if (const T* value = std::get_if<T>(&m_value)) {
        return *value;
    }
    throw ValueError(static_cast<const Self*>(this),
                     fmt::format("expected {} but found {}", wanted, KIND_NAMES[m_value.index()]));
}

template <class Self>
Self ValueTree<Self>::Array(Items items) {
    Self value;
    value.m_value = std::move(items);
    return value;
}

template <class Self>
Self ValueTree<Self>::Map(Members members) {
    Self value;
    value.m_value = std::move(members);
    return value;
}

template <class Self>
Self ValueTree<Self>::Binary(Bytes bytes) {
    Self value;
    value.m_value = std::move(bytes);
    return value;
}

template <class Self>
bool ValueTree<Self>::IsInt32() const {
    return IsInteger() && std::in_range<int32_t>(AsInt64());
}

template <class Self>
bool ValueTree<Self>::AsBool() const {
    return Get<bool>("a boolean");
}

template <class Self>
int32_t ValueTree<Self>::AsInt32() const {
    const int64_t value = AsInt64();
    if (!std::in_range<int32_t>(value)) {
        throw ValueError(static_cast<const Self*>(this), fmt::format("{} does not fit a 32-bit integer", value));
    }
    return static_cast<int32_t>(value);
}

template <class Self>
int64_t ValueTree<Self>::AsInt64() const {
    return Get<int64_t>("an integer");
}

template <class Self>
double ValueTree<Self>::AsDouble() const {
    return IsInteger() ? static_cast<double>(AsInt64()) : Get<double>("a number");
}

template <class Self>
const std::string& ValueTree<Self>::AsString() const {
    return Get<std::string>("text");
}

template <class Self>
std::optional<std::string> ValueTree<Self>::AsOptionalString() const {
    return IsNull() ? std::nullopt : std::optional(AsString());
}

template <class Self>
const Bytes& ValueTree<Self>::AsBinary() const {
    return Get<Bytes>("bytes");
}

template <class Self>
auto ValueTree<Self>::AsArray() const -> const Items& {
    return Get<Items>("an array");
}

template <class Self>
auto ValueTree<Self>::AsArray() -> Items& {
    return const_cast<Items&>(std::as_const(*this).AsArray());
}

template <class Self>
auto ValueTree<Self>::AsMap() const -> const Members& {
    return Get<Members>("a map");
}

template <class Self>
auto ValueTree<Self>::AsMap() -> Members& {
    return const_cast<Members&>(std::as_const(*this).AsMap());
}

template <class Self>
const Self* ValueTree<Self>::Find(std::string_view key) const {
    if (IsMap()) {
        for (const auto& [name, value] : AsMap()) {
            if (name == key) {
                return &value;
            }
        }
    }
    return nullptr;
}

template <class Self>
Self* ValueTree<Self>::Find(std::string_view key) {
    return const_cast<Self*>(std::as_const(*this).Find(key));
}

template <class Self>
const Self* ValueTree<Self>::FindValue(std::string_view key) const {
    const Self* member = Find(key);
    return member && !member->IsNull() ? member : nullptr;
}

template <class Self>
const Self& ValueTree<Self>::At(std::string_view key) const {
    if (const Self* member = Find(key)) {
        return *member;
    }
    throw ValueError(static_cast<const Self*>(this),
                     fmt::format("expected a member \"{}\" in {}", key, KIND_NAMES[m_value.index()]));
}

template <class Self>
const Self& ValueTree<Self>::At(size_t index) const {
    const Items& items = AsArray();
    if (index >= items.size()) {
        throw ValueError(static_cast<const Self*>(this),
                         fmt::format("expected an item {} in an array of {}", index, items.size()));
    }
    return items[index];
}

template <class Self>
size_t ValueTree<Self>::Size() const {
    if (IsArray()) {
        return AsArray().size();
    }
    return IsMap() ? AsMap().size() : 0;
}

template <class Self>
bool ValueTree<Self>::GetBool(std::string_view key, bool fallback) const {
    const Self* member = FindValue(key);
    return member ? member->AsBool() : fallback;
}

template <class Self>
int32_t ValueTree<Self>::GetInt32(std::string_view key, int32_t fallback) const {
    const Self* member = FindValue(key);
    return member ? member->AsInt32() : fallback;
}

template <class Self>
double ValueTree<Self>::GetDouble(std::string_view key, double fallback) const {
    const Self* member = FindValue(key);
    return member ? member->AsDouble() : fallback;
}

template <class Self>
float ValueTree<Self>::GetFloat(std::string_view key, float fallback) const {
    return static_cast<float>(GetDouble(key, fallback));
}

template <class Self>
std::string ValueTree<Self>::GetString(std::string_view key, std::string_view fallback) const {
    const Self* member = FindValue(key);
    return member ? member->AsString() : std::string(fallback);
}

template <class Self>
auto ValueTree<Self>::GetArray(std::string_view key) const -> const Items& {
    static const Items NO_ITEMS;
    const Self* member = FindValue(key);
    return member ? member->AsArray() : NO_ITEMS;
}

template <class Self>
Self& ValueTree<Self>::Set(std::string_view key, Self value) {
    if (IsNull()) {
        m_value = Members();
    }
    if (Self* member = Find(key)) {
        *member = std::move(value);
    } else {
        AsMap().emplace_back(std::string(key), std::move(value));
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self& ValueTree<Self>::Add(Self item) {
    if (IsNull()) {
        m_value = Items();
    }
    AsArray().push_back(std::move(item));
    return static_cast<Self&>(*this);
}

template <class Self>
bool ValueTree<Self>::Remove(std::string_view key) {
    return IsMap() && std::erase_if(AsMap(), [key](const Member& member) { return member.first == key; }) > 0;
}

template <class Self>
bool ValueTree<Self>::Equals(const ValueTree& other) const {
    return m_value == other.m_value;
}

template <class Self>
std::optional<std::string> ValueTree<Self>::PathTo(const void* value) const {
    std::string path;
    return FindPath(value, path) ? std::optional(std::move(path)) : std::nullopt;
}

template <class Self>
bool ValueTree<Self>::FindPath(const void* value, std::string& path) const {
    if (static_cast<const Self*>(this) == value) {
        return true;
    }
    const size_t mark = path.size();
    if (IsArray()) {
        const Items& items = AsArray();
        for (size_t i = 0; i < items.size(); ++i) {
            path += fmt::format("[{}]", i);
            if (items[i].FindPath(value, path)) {
                return true;
            }
            path.resize(mark);
        }
    } else if (IsMap()) {
        for (const auto& [name, member] : AsMap()) {
            path += mark == 0 ? "" : ".";
            path += KeyInPath(name);
            if (member.FindPath(value, path)) {
                return true;
            }
            path.resize(mark);
        }
    }
    return false;
}

template <class Self>
std::string ValueTree<Self>::ToJson() const {
    std::string out;
    WriteJson(out);
    return out;
}

template <class Self>
std::string ValueTree<Self>::ToText() const {
    return IsString() ? AsString() : ToJson();
}

template <class Self>
void ValueTree<Self>::WriteJson(std::string& out) const {
    std::string_view separator;
    if (IsNull()) {
        out += "null";
    } else if (IsBool()) {
        out += AsBool() ? "true" : "false";
    } else if (IsInteger()) {
        out += std::to_string(AsInt64());
    } else if (IsDouble()) {
        out += FormatDecimal(AsDouble());
    } else if (IsString() || IsBinary()) {
        out += '"' + (IsString() ? Json::Escape(AsString()) : Base64Encode(AsBinary())) + '"';
    } else if (IsArray()) {
        out += '[';
        for (const Self& item : AsArray()) {
            out += std::exchange(separator, ",");
            item.WriteJson(out);
        }
        out += ']';
    } else {
        out += '{';
        for (const auto& [name, value] : AsMap()) {
            out += std::exchange(separator, ",");
            out += '"' + Json::Escape(name) + "\":";
            value.WriteJson(out);
        }
        out += '}';
    }
}

template class ValueTree<Json>;
template class ValueTree<MsgPack>;

}  // namespace quillora::inline platform
