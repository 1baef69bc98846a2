/*
 * Splits marked-up text into plain text and styled spans in one pass from left to right. At each
 * recognised tag the stretch before it is closed with the styles open until then, and only
 * afterwards does the tag change them. If an unstyled "a" is followed by a "c" between bold tags,
 * the plain text is "ac" with one bold span from 1 to 2.
 */
#include "platform/render/text/rich_text.h"

#include <algorithm>

#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

// Counts the closing bracket, so at most 31 characters may stand between the two. It also keeps a
// stray '<' from searching the whole rest of the text.
constexpr size_t LONGEST_TAG = 32;
constexpr float LARGEST_SIZE = 500.0f;

std::string_view Unquoted(std::string_view value) {
    // The length check keeps a lone quote from counting as both ends.
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

/// The tags that are open at a point of the text. Each kind nests by itself, so "<b><i></b></i>" is understood.
class OpenTags {
public:
    /// Takes what stands between the angle brackets, and answers whether it was a tag.
    bool Apply(std::string_view tag) {
        if (tag.starts_with('/')) {
            return Close(ToLower(tag.substr(1)));
        }
        const size_t equals = tag.find('=');
        const std::string name = ToLower(tag.substr(0, equals));
        if (equals == std::string_view::npos) {
            // Counted rather than flagged: after two opening bold tags, one closing tag leaves the
            // text bold.
            m_bold += name == "b";
            m_italic += name == "i";
            return name == "b" || name == "i";
        }
        const std::string_view value = Unquoted(tag.substr(equals + 1));
        if (const auto color = Color::Parse(value); color && name == "color") {
            m_colors.push_back(*color);
            return true;
        }
        if (const auto size = ParseFloat(value); size && name == "size") {
            // A size of 9999 becomes 500, and 0 becomes 1.
            m_sizes.push_back(std::clamp(*size, 1.0f, LARGEST_SIZE));
            return true;
        }
        return false;
    }

    std::optional<RichText::Span> SpanOver(size_t begin, size_t end) const {
        // Two tags in a row have nothing between them and give no empty span.
        if (begin == end || (m_bold == 0 && m_italic == 0 && m_colors.empty() && m_sizes.empty())) {
            return std::nullopt;
        }
        return RichText::Span{begin, end, m_bold > 0, m_italic > 0, Innermost(m_colors), Innermost(m_sizes)};
    }

private:
    template <class T>
    static std::optional<T> Innermost(const std::vector<T>& values) {
        return values.empty() ? std::nullopt : std::optional(values.back());
    }

    bool Close(std::string_view name) {
        if (name == "b" && m_bold > 0) {
            --m_bold;
        } else if (name == "i" && m_italic > 0) {
            --m_italic;
        } else if (name == "color" && !m_colors.empty()) {
            m_colors.pop_back();
        } else if (name == "size" && !m_sizes.empty()) {
            m_sizes.pop_back();
        } else {
            return false;
        }
        return true;
    }

    int m_bold = 0;
    int m_italic = 0;
    std::vector<Color> m_colors;
    std::vector<float> m_sizes;
};

}  // namespace

RichText RichText::Parse(std::string_view markup) {
    RichText result;
    OpenTags tags;
    size_t spanBegin = 0;
    const auto endSpan = [&](const std::optional<Span>& span) {
        if (span) {
            result.spans.push_back(*span);
        }
        spanBegin = result.plain.size();
    };
    for (size_t open; (open = markup.find('<')) != std::string_view::npos;) {
        result.plain += markup.substr(0, open);
        markup.remove_prefix(open + 1);
        const size_t close = markup.substr(0, LONGEST_TAG).find('>');
        // Taken before Apply, which changes the styles that this stretch stands under.
        const auto span = tags.SpanOver(spanBegin, result.plain.size());
        if (close != std::string_view::npos && tags.Apply(markup.substr(0, close))) {
            endSpan(span);
            markup.remove_prefix(close + 1);
        } else {
            // Only the bracket was consumed, so the search goes on right after it, and a tag that
            // follows a stray '<' is still found. The current span runs on as well.
            result.plain += '<';
        }
    }
    // No '<' is left, so the rest is plain text and belongs to the last span.
    result.plain += markup;
    endSpan(tags.SpanOver(spanBegin, result.plain.size()));
    return result;
}

}  // namespace quillora::inline platform
