#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quillora::inline foundation {

inline namespace QuilloraMethodExtensions {

/// Throws for an absent text.
std::string FirstCharToUpper(std::optional<std::string_view> text);
inline bool IsNullOrEmpty(std::optional<std::string_view> text) {
    return !text || text->empty();
}
bool ContainsAny(std::string_view haystack, std::initializer_list<std::string_view> needles);
std::string GetFullPathWithoutExtension(std::string_view path);
/// "1,234,567".
std::string NumFormat(int number);

}  // namespace QuilloraMethodExtensions

/// Cuts texts by UTF-16 units. A negative count throws.
namespace StringExtension {

std::string Left(std::string_view s, int characters);
std::string Right(std::string_view s, int characters);
inline std::string GetLast(std::string_view source, int tail_length) {
    return Right(source, tail_length);
}
/// Without the last occurrence of `character`. Throws when a text that is not empty has none.
std::string RemoveLast(std::string_view text, std::string_view character);

}  // namespace StringExtension

}  // namespace quillora::inline foundation
