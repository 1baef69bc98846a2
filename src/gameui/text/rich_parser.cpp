#include "gameui/text/rich_parser.h"

#include <algorithm>

#include "platform/core/text.h"

namespace quillora::gameui {
namespace {

constexpr std::string_view TRANSPARENT_OPEN = "<color=#00000000>";
constexpr std::string_view TRANSPARENT_CLOSE = "</color>";

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsSpace(char16_t unit) {
    return IsWhiteSpace(unit);
}

/// One piece of markup to put back at a plain-text position.
struct Insertion {
    int position;
    /// Orders the pieces that share a position: closings of tags opened earlier, then openings, then closings of
    /// tags that open and close right there.
    int phase;
    /// Within a phase: outer tags open first and close last.
    int rank;
    const std::string* text;
};

}  // namespace

RichParser::RichParser(std::string_view source) : m_text(ToUtf16(source)) {
    size_t after = 0;
    while (true) {
        const size_t start = m_text.find(u'<', after);
        if (start == std::u16string::npos) {
            break;
        }
        const size_t end = m_text.find(u'>', start);
        if (end == std::u16string::npos) {
            break;
        }
        const std::string markup = ToUtf8(std::u16string_view(m_text).substr(start, end - start + 1));
        const bool closing = start + 1 < m_text.size() && m_text[start + 1] == u'/';
        if (!closing) {
            m_tags.push_back({.from = static_cast<int>(start), .to = -1, .open = markup, .close = {}});
            m_text.erase(start, end - start + 1);
            after = start;
            continue;
        }
        const auto open = std::find_if(m_tags.rbegin(), m_tags.rend(), [](const Tag& tag) { return tag.to < 0; });
        if (open == m_tags.rend()) {
            after = end + 1;
            continue;
        }
        open->to = static_cast<int>(start);
        open->close = markup;
        m_text.erase(start, end - start + 1);
        after = start;
    }
}

std::string RichParser::Text() const {
    return ToUtf8(m_text);
}

std::string RichParser::GetText(int n) const {
    if (n <= 0) {
        return {};
    }
    n = std::min(n, Length());
    if (n < Length() && IsHighSurrogate(m_text[n - 1])) {
        ++n;
    }
    std::vector<Insertion> insertions;
    for (int index = 0; index < static_cast<int>(m_tags.size()); ++index) {
        const Tag& tag = m_tags[index];
        if (tag.from >= n) {
            continue;
        }
        insertions.push_back({tag.from, 1, index, &tag.open});
        if (tag.to >= 0) {
            const int at = std::min(n, tag.to);
            insertions.push_back({at, at == tag.from ? 2 : 0, -index, &tag.close});
        }
    }
    std::stable_sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) {
        return std::tie(a.position, a.phase, a.rank) < std::tie(b.position, b.phase, b.rank);
    });

    std::string result;
    int written = 0;
    for (const Insertion& insertion : insertions) {
        result += ToUtf8(std::u16string_view(m_text).substr(written, insertion.position - written));
        written = insertion.position;
        result += *insertion.text;
    }
    result += ToUtf8(std::u16string_view(m_text).substr(written, n - written));

    if (n < Length() && !IsSpace(m_text[n - 1]) && !IsSpace(m_text[n])) {
        int end = n;
        while (end < Length() && !IsSpace(m_text[end])) {
            ++end;
        }
        result += TRANSPARENT_OPEN;
        result += ToUtf8(std::u16string_view(m_text).substr(n, end - n));
        result += TRANSPARENT_CLOSE;
    }
    return result;
}

}  // namespace quillora::gameui
