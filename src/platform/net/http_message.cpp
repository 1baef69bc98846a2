/*
 * Keeps header fields as a list of name and value pairs, and reads announced body lengths. Changes
 * to single fields go through Set, which holds each name once whatever its case, so Get can stop
 * at its first match.
 */
#include "platform/net/http_message.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

std::string WithoutControlCharacters(std::string_view text) {
    std::string result(text);
    std::erase_if(result, IsControlCharacter);
    return result;
}

}  // namespace

std::optional<size_t> ReadContentLength(std::string_view value) {
    value = Trim(value);
    if (value.empty() || !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    size_t length = 0;
    for (const char digit : value) {
        const auto add = static_cast<size_t>(digit - '0');
        // Asks whether length * 10 + add would pass SIZE_MAX without computing it, as the sum
        // would wrap round to a small number. With a 64-bit size_t, 1844674407370955161 followed
        // by 5 still fits; followed by 6 it does not.
        if (length > (SIZE_MAX - add) / 10) {
            return SIZE_MAX;
        }
        length = length * 10 + add;
    }
    return length;
}

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) {
    for (const auto& [name, value] : fields) {
        Set(name, value);
    }
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    Field field{WithoutControlCharacters(name), WithoutControlCharacters(value)};
    for (Field& existing : m_fields) {
        // The cleaned name is compared, so stray control characters cannot make a second entry.
        // The spelling that was stored first stays.
        if (EqualsIgnoreCase(existing.first, field.first)) {
            existing.second = std::move(field.second);
            return;
        }
    }
    m_fields.push_back(std::move(field));
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& [fieldName, value] : m_fields) {
        if (EqualsIgnoreCase(fieldName, name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace quillora::inline platform
