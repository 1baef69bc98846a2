#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Decides by Unicode block which characters a player's name may hold.
namespace quillora::inline foundation::StringValidator {

struct UnicodeRangeInfo {
    std::string ToString() const;

    /// The block's bit in an OpenType font's table of Unicode ranges.
    int Bit;
    int StartRange;
    int EndRange;
    std::string_view Name;
    bool Invalid = false;
};

/// Every block, with those of the given names marked invalid.
std::vector<UnicodeRangeInfo> LoadRanges(std::span<const std::string_view> InvalidRanges);
/// The table that names are checked against.
const std::vector<UnicodeRangeInfo>& AllRanges();

/// Half of a surrogate pair counts as U+FFFD, so nothing beyond the basic plane passes.
int getCharCode(char16_t character);
/// Null when no block holds the character.
const UnicodeRangeInfo* getCharUnicodeRange(char16_t character, bool debug = false);
/// With `debug`, each character's block is printed.
bool ValidateString(std::string_view text, bool debug = false);

}  // namespace quillora::inline foundation::StringValidator
