/*
 * Gives a Param's text by trying the stored types one after another, and adds entries whose key
 * must not exist yet.
 */
#include "ui/params.h"

#include "platform/core/text.h"

namespace quillora::ui {

std::string Param::ToText() const {
    if (const auto* text = As<std::string>()) {
        return *text;
    }
    if (const auto* flag = As<bool>()) {
        return *flag ? "True" : "False";
    }
    if (const auto* whole = As<int>()) {
        return std::to_string(*whole);
    }
    if (const auto* single = As<float>()) {
        return FormatNumber(*single);
    }
    if (const auto* number = As<double>()) {
        return FormatNumber(*number);
    }
    // A value of another type, such as a callback, gives the implementation-defined name of its
    // type, not its content.
    return IsNull() ? "" : m_value.type().name();
}

void Params::Add(const std::string& key, Param value) const {
    if (!_dictionary->emplace(key, std::move(value)).second) {
        throw Error("the parameter '{}' is already given", key);
    }
}

}  // namespace quillora::ui
