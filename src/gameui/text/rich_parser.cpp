/*
 * Splits a marked-up line into plain UTF-16 text and a list of tags, and rebuilds a prefix of the
 * line with its markup. The constructor cuts matched tags out of m_text as it goes and notes their
 * order in m_marks; Typed replays those marks up to a position, and GetText adds the hidden rest
 * of a word to that. Both pass their argument through Cut, so out-of-range counts are accepted.
 */
#include "gameui/text/rich_parser.h"

#include <algorithm>
#include <iterator>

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
            m_marks.push_back({.tag = static_cast<int>(m_tags.size()), .open = true});
            m_tags.push_back({.from = static_cast<int>(start), .to = -1, .open = markup, .close = {}});
            // Erasing at once makes the next tag's start a plain-text position: for the letter a,
            // an opening tag, the letter c and a closing tag, from becomes 1 and to becomes 2.
            m_text.erase(start, end - start + 1);
            after = start;
            continue;
        }
        const auto open = std::find_if(m_tags.rbegin(), m_tags.rend(), [](const Tag& tag) { return tag.to < 0; });
        if (open == m_tags.rend()) {
            // Nothing is erased here, so the search must go on behind the stray tag or it would
            // find the same one forever.
            after = end + 1;
            continue;
        }
        open->to = static_cast<int>(start);
        // base() of a reverse iterator points one past the element it stands for, hence the minus
        // one.
        m_marks.push_back({.tag = static_cast<int>(std::distance(m_tags.begin(), open.base()) - 1), .open = false});
        open->close = markup;
        m_text.erase(start, end - start + 1);
        after = start;
    }
}

std::string RichParser::Text() const {
    return ToUtf8(m_text);
}

int RichParser::Cut(int n) const {
    n = std::clamp(n, 0, Length());
    // With a surrogate pair at positions 0 and 1, n = 1 would split it and becomes 2.
    if (n > 0 && n < Length() && IsHighSurrogate(m_text[n - 1])) {
        ++n;
    }
    return n;
}

std::string RichParser::Typed(int n) const {
    n = Cut(n);
    if (n == 0) {
        return {};
    }
    // The marks are replayed in the order the markup held them, which keeps every tag's text at its plain-text
    // position and the nesting as written; whatever is still open at the cut is then closed, inner tags first.
    std::string result;
    std::vector<int> open;
    int written = 0;
    const auto writeUpTo = [&](int position) {
        result += ToUtf8(std::u16string_view(m_text).substr(written, position - written));
        written = position;
    };
    for (const Mark& mark : m_marks) {
        const Tag& tag = m_tags[mark.tag];
        const int position = mark.open ? tag.from : tag.to;
        // Marks are in ascending order, so the first one at or past the cut ends the replay. A tag
        // that opens exactly at n is left out, and one that closes exactly at n is closed by the
        // loop at the end.
        if (position >= n) {
            break;
        }
        writeUpTo(position);
        if (mark.open) {
            result += tag.open;
            open.push_back(mark.tag);
        } else {
            result += tag.close;
            open.pop_back();
        }
    }
    writeUpTo(n);
    for (auto tag = open.rbegin(); tag != open.rend(); ++tag) {
        // A tag that the source never closed has an empty close and adds nothing.
        result += m_tags[*tag].close;
    }
    return result;
}

std::string RichParser::GetText(int n) const {
    n = Cut(n);
    std::string result = Typed(n);
    // The cut is inside a word when neither neighbour is a space: "Hello you" cut at 2 gives "He"
    // and a transparent "llo", while a cut at 5 adds nothing.
    if (n > 0 && n < Length() && !IsSpace(m_text[n - 1]) && !IsSpace(m_text[n])) {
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
