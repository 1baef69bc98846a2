#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/json.h"
#include "platform/core/math.h"

/// Records to and from JSON. A record has `Json ToJson() const` and `static T FromJson(const Json&)`, which throws
/// when the value does not fit; vectors, lists and plain values are known here.
namespace quillora::inline foundation::JsonHelper {

template <class T>
Json ToTree(const T& data) {
    if constexpr (std::is_constructible_v<Json, T>) {
        return Json(data);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return Json::Map({{"x", data.x}, {"y", data.y}});
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return Json::Map({{"x", data.x}, {"y", data.y}, {"z", data.z}});
    } else if constexpr (requires { data.begin(); }) {
        Json list = Json::Array();
        for (const auto& item : data) {
            list.Add(ToTree(item));
        }
        return list;
    } else {
        return data.ToJson();
    }
}

template <class T>
T FromTree(const Json& tree) {
    if constexpr (std::is_same_v<T, bool>) {
        return tree.AsBool();
    } else if constexpr (std::is_same_v<T, int>) {
        return tree.AsInt32();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(tree.AsDouble());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return tree.AsString();
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        return T(Vec3(tree.GetFloat("x"), tree.GetFloat("y"), tree.GetFloat("z")));
    } else if constexpr (requires(T list) { list.begin(); }) {
        T list;
        for (const Json& item : tree.AsArray()) {
            list.push_back(FromTree<typename T::value_type>(item));
        }
        return list;
    } else {
        return T::FromJson(tree);
    }
}

template <class T>
std::string ToJson(const T& data) {
    return ToTree(data).ToJson();
}

/// Nothing when the text is not JSON.
inline std::optional<Json> FromJson(std::string_view json) {
    return Json::TryParse(json);
}

/// Nothing when the text is not JSON or does not fit T.
template <class T>
std::optional<T> FromJson(std::string_view json) {
    try {
        return FromTree<T>(Json::Parse(json));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Throws when the text is not a list of T.
template <class T>
std::vector<T> ListFromJson(std::string_view json) {
    return FromTree<std::vector<T>>(Json::Parse(json));
}

}  // namespace quillora::inline foundation::JsonHelper
