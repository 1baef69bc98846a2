#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillora::gameui {

/// A line of dialogue split into its plain characters and its markup, so that a typewriter can show the first n
/// characters with their tags still in force. Positions count UTF-16 units of the plain text.
class RichParser {
public:
    struct Tag {
        /// Where the tag opens in the plain text.
        int from = 0;
        /// Where it closes; -1 while it is not closed.
        int to = -1;
        std::string open;
        std::string close;
    };

    /// Anything between "<" and ">" is a tag, and a closing tag closes the tag opened last, whatever its name. A
    /// closing tag with nothing open stays as text, and a "<" or ">" without its partner ends the parsing there.
    explicit RichParser(std::string_view text);

    /// The plain text.
    std::string Text() const;
    int Length() const { return static_cast<int>(m_text.size()); }
    const std::vector<Tag>& Tags() const { return m_tags; }

    /// The first n plain characters with their markup: every tag that opened before n, closed at n at the latest,
    /// inner tags closed before outer ones. A cut inside a word adds the rest of the word in transparent colour, so
    /// that the word keeps its place while it is typed. A cut never falls between the halves of a surrogate pair.
    std::string GetText(int n) const;
    /// The same without the transparent rest of the word: only what has been typed.
    std::string Typed(int n) const;

private:
    /// One opening or closing of a tag, in the order in which the markup held them.
    struct Mark {
        int tag;
        bool open;
    };

    /// n within the text, moved past a surrogate pair's second half.
    int Cut(int n) const;

    std::u16string m_text;
    std::vector<Tag> m_tags;
    std::vector<Mark> m_marks;
};

}  // namespace quillora::gameui
