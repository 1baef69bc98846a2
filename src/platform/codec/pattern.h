#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace quillora::inline platform {

struct PatternMatch {
    /// Where the match begins, in bytes.
    size_t offset = 0;
    /// The whole match, then each group; a group that took no part is empty.
    std::vector<std::string> groups;
};

/// A compiled Perl-style regular expression over UTF-8 text, with Unicode classes and look-behind. Copies are cheap.
/// A search that would backtrack without end gives up and counts as no match.
class Pattern {
public:
    enum class Case { SENSITIVE, IGNORE };

    /// Raises an Error when the expression is malformed.
    explicit Pattern(std::string_view expression, Case letterCase = Case::SENSITIVE);

    bool IsMatch(std::string_view text) const { return Find(text).has_value(); }
    std::optional<PatternMatch> Find(std::string_view text, size_t from = 0) const;
    std::vector<PatternMatch> FindAll(std::string_view text) const;
    /// Replaces every match by what `replacement` makes of it.
    std::string Replace(std::string_view text,
                        const std::function<std::string(const PatternMatch&)>& replacement) const;

private:
    std::shared_ptr<pcre2_real_code_8> m_code;
};

}  // namespace quillora::inline platform
