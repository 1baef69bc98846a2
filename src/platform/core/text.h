#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

// Text is UTF-8 throughout, and nothing here depends on the locale.
namespace quillora::inline platform {

bool IsWhiteSpace(char32_t character);

/// These remove Unicode white space.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

/// Keeps empty pieces, so there is always one more piece than there are separators.
std::vector<std::string> Split(std::string_view text, char separator);
/// The runs of characters between ASCII blanks.
std::vector<std::string> SplitWords(std::string_view text);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
bool IsControlCharacter(char character);

/// These touch ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// These read the whole text, allowing a sign and blanks around it. A value out of range gives nothing.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
/// Decimal or exponent form; "inf" and "nan" are not numbers.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

/// The shortest decimal that reads back as the same value, without an exponent: "1.5", "2".
std::string FormatNumber(float value);
std::string FormatNumber(double value);
/// "1,234,567".
std::string GroupDigits(std::int64_t value);

/// Replaces "{0}", "{1}", ... in a text that came from outside. Any other brace stays as it is.
std::string SubstituteTexts(std::string_view pattern, std::span<const std::string> values);

template <class... Values>
std::string Substitute(std::string_view pattern, const Values&... values) {
    return SubstituteTexts(pattern, std::vector<std::string>{fmt::to_string(values)...});
}

/// In all of these, a malformed sequence becomes U+FFFD.
std::string ToValidUtf8(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);
size_t Utf16Length(std::string_view text);

/// The text without a leading byte-order mark.
std::string_view SkipByteOrderMark(std::string_view text);

}  // namespace quillora::inline platform
