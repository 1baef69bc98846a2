/*
 * Compiles and runs regular expressions with PCRE2. The constructor compiles the expression once;
 * Find makes one search, FindAll repeats it from behind the last match, and Replace rebuilds the
 * text around what FindAll returns. Offsets count from the start of the whole text, also when a
 * search begins further on.
 */
#include "platform/codec/pattern.h"

#include <array>

// Has to come before pcre2.h, where it makes plain names such as pcre2_compile stand for the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

/// PCRE2 refuses the null pointer that an empty view may hold.
PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

}  // namespace

Pattern::Pattern(std::string_view expression, Case letterCase) {
    // UCP makes classes such as \w and \d go by Unicode properties. MATCH_INVALID_UTF lets text
    // with broken UTF-8 be searched instead of refused.
    const uint32_t options =
        PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | (letterCase == Case::IGNORE ? PCRE2_CASELESS : 0);
    int code = 0;
    PCRE2_SIZE offset = 0;
    // Copies of a Pattern share this compiled code, and the last one frees it.
    m_code.reset(pcre2_compile(Units(expression), expression.size(), options, &code, &offset, nullptr),
                 pcre2_code_free);
    if (!m_code) {
        std::array<PCRE2_UCHAR, 256> message{};
        pcre2_get_error_message(code, message.data(), message.size());
        throw Error("invalid pattern at {}: {}", offset, reinterpret_cast<const char*>(message.data()));
    }
}

std::optional<PatternMatch> Pattern::Find(std::string_view text, size_t from) const {
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(m_code.get(), nullptr), pcre2_match_data_free);
    // The whole text is passed along with `from`, so look-behind still sees what stands before it.
    // A negative result covers errors as well as no match, among them a `from` past the end.
    if (pcre2_match(m_code.get(), Units(text), text.size(), from, 0, data.get(), nullptr) < 0) {
        return std::nullopt;
    }
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data.get());
    PatternMatch match{bounds[0], {}};
    for (size_t group = 0; group < pcre2_get_ovector_count(data.get()); ++group) {
        // Each group has a pair of offsets. For (a)|(b) on "b" the first group is unset, so
        // `groups` holds "b", "" and "b".
        const size_t begin = bounds[2 * group];
        match.groups.emplace_back(begin == PCRE2_UNSET ? "" : text.substr(begin, bounds[2 * group + 1] - begin));
    }
    return match;
}

std::vector<PatternMatch> Pattern::FindAll(std::string_view text) const {
    std::vector<PatternMatch> matches;
    size_t from = 0;
    // An empty match at the very end puts `from` one past the text, where Find gives nothing and
    // the loop ends: x* on "ab" matches at 0, 1 and 2.
    while (auto match = Find(text, from)) {
        // An empty match must still move the search on.
        from = match->offset + std::max<size_t>(match->groups[0].size(), 1);
        matches.push_back(std::move(*match));
    }
    return matches;
}

std::string Pattern::Replace(std::string_view text,
                             const std::function<std::string(const PatternMatch&)>& replacement) const {
    std::string result;
    size_t copied = 0;
    for (const PatternMatch& match : FindAll(text)) {
        result += text.substr(copied, match.offset - copied);
        result += replacement(match);
        // With \d+ replaced by "#" in "a1b22", `copied` goes from 0 to 2 to 5, and the result is
        // "a#b#".
        copied = match.offset + match.groups[0].size();
    }
    result += text.substr(copied);
    return result;
}

}  // namespace quillora::inline platform
