#include "foundation/extensions/strings.h"

#include <algorithm>
#include <locale>

#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace quillora::inline foundation {
namespace {

size_t ClampCount(int count, size_t length) {
    if (count < 0) {
        throw Error("cannot take {} characters", count);
    }
    return std::min<size_t>(count, length);
}

}  // namespace

std::string QuilloraMethodExtensions::FirstCharToUpper(std::optional<std::string_view> text) {
    if (!text) {
        throw Error("FirstCharToUpper: Null string");
    }
    static const std::locale UNICODE_LOCALE("C.UTF-8");
    std::u32string characters = ToUtf32(*text);
    if (!characters.empty()) {
        characters[0] = std::toupper(static_cast<wchar_t>(characters[0]), UNICODE_LOCALE);
    }
    return ToUtf8(characters);
}

bool QuilloraMethodExtensions::ContainsAny(std::string_view haystack, std::initializer_list<std::string_view> needles) {
    return std::ranges::any_of(needles, [&](std::string_view needle) { return Contains(haystack, needle); });
}

std::string QuilloraMethodExtensions::GetFullPathWithoutExtension(std::string_view path) {
    return Path(path).replace_extension();
}

std::string QuilloraMethodExtensions::NumFormat(int number) {
    return GroupDigits(number);
}

std::string StringExtension::Left(std::string_view s, int characters) {
    const std::u16string units = ToUtf16(s);
    return ToUtf8(units.substr(0, ClampCount(characters, units.size())));
}

std::string StringExtension::Right(std::string_view s, int characters) {
    const std::u16string units = ToUtf16(s);
    return ToUtf8(units.substr(units.size() - ClampCount(characters, units.size())));
}

std::string StringExtension::RemoveLast(std::string_view text, std::string_view character) {
    if (text.empty()) {
        return {};
    }
    const size_t at = text.rfind(character);
    if (at == std::string_view::npos) {
        throw Error("'{}' does not contain '{}'", text, character);
    }
    return std::string(text).erase(at, character.size());
}

}  // namespace quillora::inline foundation
