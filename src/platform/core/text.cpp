/*
 * Trims, splits, parses, formats and converts UTF-8 text. Trimming works on whole characters,
 * found by their continuation bytes, and the number and boolean parsers trim before they read.
 * Conversions meet in UTF-32: ToUtf32 replaces malformed bytes, ToUtf8 replaces values that are no
 * valid character, and ToValidUtf8 chains the two for text that needs mending. The functions share
 * no state.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <utf8cpp/utf8.h>

namespace quillora::inline platform {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length in bytes of the white-space character that opens the text, or 0.
size_t LeadingBlank(std::string_view text) {
    // The text must not be empty; both trimming loops check that before they call.
    if (static_cast<unsigned char>(text.front()) < 0x80) {
        return IsWhiteSpace(text.front()) ? 1 : 0;
    }
    // Takes the first byte and all continuation bytes after it. The validity check must come
    // before the unchecked decoding, which trusts the lead byte for the length. U+00A0, stored as
    // C2 A0, gives 2.
    const std::string_view character(text.begin(), std::find_if_not(text.begin() + 1, text.end(), IsContinuation));
    const bool blank = utf8::is_valid(character) && IsWhiteSpace(utf8::unchecked::peek_next(character.begin()));
    return blank ? character.size() : 0;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so one plus is dropped here. Without the second test
    // "+-5" would pass as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // Text left over, as in "12px", fails the whole parse. The last test turns away "inf" and
    // "nan", which from_chars reads as numbers.
    if (error != std::errc() || end != text.end() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

template <class Number>
std::string FormatFixed(Number value) {
    char buffer[400];  // The smallest double takes 326 characters.
    return {buffer, std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed).ptr};
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
    // Takes a code point, not a byte of UTF-8. U+200B and U+FEFF are not in the set, so trimming
    // leaves them.
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty()) {
        const size_t blank = LeadingBlank(text);
        if (blank == 0) {
            break;
        }
        text.remove_prefix(blank);
    }
    return text;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty()) {
        size_t last = text.size() - 1;
        // Steps back to the lead byte of the last character. For "a" and U+3000, stored as 61 E3
        // 80 80, `last` goes from 3 to 1.
        while (last > 0 && IsContinuation(text[last])) {
            --last;
        }
        // The blank must fill the text to its end. A space with a stray continuation byte behind
        // it gives 1 against 2, and trimming stops there.
        if (LeadingBlank(text.substr(last)) != text.size() - last) {
            break;
        }
        text = text.substr(0, last);
    }
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator is a piece even when empty: "a," gives "a" and "", and an
    // empty text gives one empty piece.
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitWords(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n";
    std::vector<std::string> words;
    for (size_t start = text.find_first_not_of(BLANKS); start != std::string_view::npos;) {
        const size_t end = text.find_first_of(BLANKS, start);
        // For the last word `end` is npos; substr then cuts at the end of the text, and the next
        // search from npos finds nothing, which ends the loop.
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(BLANKS, end);
    }
    return words;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at the front forever without using up text. Inserted text is not
    // searched again: replacing "aa" by "a" in "aaa" gives "aa".
    for (size_t at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

bool IsControlCharacter(char character) {
    // Where char is signed, bytes of multi-byte characters are negative and would count as control
    // characters without the cast.
    return static_cast<unsigned char>(character) < 0x20 || character == 0x7F;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerAscii);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        return true;
    }
    return EqualsIgnoreCase(text, "false") ? std::optional(false) : std::nullopt;
}

std::string FormatNumber(float value) {
    return FormatFixed(value);
}

std::string FormatNumber(double value) {
    return FormatFixed(value);
}

std::string GroupDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    const size_t sign = value < 0 ? 1 : 0;
    // Works from the right, so the positions still to come do not shift: 1234567 becomes
    // "1234,567", then "1,234,567". Counting the sign keeps -123 from turning into "-,123".
    for (size_t end = text.size(); end > sign + 3; end -= 3) {
        text.insert(end - 3, ",");
    }
    return text;
}

std::string SubstituteTexts(std::string_view pattern, std::span<const std::string> values) {
    std::string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool placeholder = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}';
        // Only one character fits between the braces, so indexes end at 9. A character below '0'
        // wraps to a huge index and fails the range check, as does "{3}" with two values; the text
        // then stays. Inserted values are not scanned for placeholders.
        const size_t index = placeholder ? static_cast<size_t>(pattern[i + 1] - '0') : values.size();
        if (index < values.size()) {
            result += values[index];
            i += 2;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::string ToValidUtf8(std::string_view text) {
    // Nearly all text is valid, and is kept as it is; the round trip replaces what is not.
    if (utf8::find_invalid(text.begin(), text.end()) == text.end()) {
        return std::string(text);
    }
    return ToUtf8(ToUtf32(text));
}

std::u16string ToUtf16(std::string_view text) {
    // utf8to16 throws on malformed input, so the text is mended first.
    return utf8::utf8to16(ToValidUtf8(text));
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    for (const auto* next = text.begin(); next != text.end();) {
        const auto* invalid = utf8::find_invalid(next, text.end());
        utf8::unchecked::utf8to32(next, invalid, std::back_inserter(result));
        next = invalid;
        if (next != text.end()) {
            result += REPLACEMENT;
            // Skipping at least one byte guarantees progress, even when the bad byte is itself a
            // continuation. The continuation bytes after it fall under the same mark: E2 82 before
            // "b" gives one U+FFFD, then "b".
            next = std::find_if_not(next + 1, text.end(), IsContinuation);
        }
    }
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::u32string characters;
    for (size_t i = 0; i < text.size(); ++i) {
        // A high surrogate counts only with a low one behind it: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600. A lone surrogate passes through as it is, and the UTF-32 overload
        // replaces it.
        const bool pair = (text[i] & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00;
        characters +=
            static_cast<char32_t>(pair ? 0x10000 + ((text[i] & 0x3FF) << 10) + (text[i + 1] & 0x3FF) : text[i]);
        i += pair ? 1 : 0;
    }
    return ToUtf8(characters);
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t c : text) {
        const bool valid = c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
        utf8::unchecked::append(valid ? c : REPLACEMENT, std::back_inserter(result));
    }
    return result;
}

size_t Utf16Length(std::string_view text) {
    // Counts UTF-16 units, so a character above U+FFFF counts as 2. It converts the whole text to
    // do so.
    return ToUtf16(text).size();
}

std::string_view SkipByteOrderMark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

}  // namespace quillora::inline platform
