#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace quillora::inline platform {

class TextLayout;

/// What a field accepts. Letters of every script count as letters, so names can be Japanese or Russian.
enum class ContentType { Standard, Integer, Decimal, Alphanumeric, Name, Email, Password };

/// Whether Return ends the editing or starts a new line.
enum class LineType { SingleLine, MultiLine };

/// The text that an input field edits: its caret and selection, the input method's unfinished composition, and the
/// rules of what may be typed. Offsets are bytes into the UTF-8 text, and always fall between whole characters.
class TextEditing {
public:
    TextEditing();
    ~TextEditing();

    const std::string& Text() const { return m_text; }
    /// Replaces the text as code does: the line type and the limit hold, the content type is not checked. The caret
    /// goes to the end.
    void SetText(std::string_view text);

    /// In UTF-16 units, as other systems count the length of a name; 0 is no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;

    size_t Caret() const { return m_caret; }
    /// Where the selection started; it equals the caret when nothing is selected.
    size_t Anchor() const { return m_anchor; }
    bool HasSelection() const { return m_caret != m_anchor; }
    size_t SelectionBegin() const { return std::min(m_caret, m_anchor); }
    size_t SelectionEnd() const { return std::max(m_caret, m_anchor); }
    std::string_view SelectedText() const;

    /// `extend` keeps the anchor, as shift does.
    void SetCaret(size_t offset, bool extend = false);
    void SelectAll();
    /// One character to either side. Without `extend`, a selection collapses to its side instead.
    void StepCaret(bool forward, bool extend);

    /// Typed or pasted text, over the selection. Characters that the content type refuses, or that would pass the
    /// limit, are left out. Answers whether the text changed.
    bool Insert(std::string_view typed);
    /// Backspace and Delete: the selection, or else one whole character, however many code points it takes.
    bool DeleteBackward();
    bool DeleteForward();
    /// The selection, which is removed.
    std::string CutSelection();

    /// What the input method shows before it commits. It stands at the caret and has no effect on the text.
    const std::string& Composition() const { return m_composition; }
    void SetComposition(std::string_view text);

    /// The text as it is shown: masked for a password, with the composition at the caret.
    std::string DisplayText() const;
    /// Where a text offset, or the end of the composition, lies in DisplayText.
    size_t ToDisplay(size_t offset) const;
    size_t CompositionEndInDisplay() const { return ToDisplay(m_caret) + m_composition.size(); }
    /// The text offset nearest to an offset of DisplayText.
    size_t FromDisplay(size_t displayOffset) const;

    /// Whether the content type lets `character` stand at `offset` of `text`.
    static bool Accepts(ContentType type, std::string_view text, size_t offset, char32_t character);

    /// The character shown for each of a password's.
    static constexpr std::string_view MASK = "\u2022";

private:
    /// Stepping must know where characters end, which only shaping does.
    const TextLayout& Shape() const;
    void Replace(size_t begin, size_t end, std::string_view with);

    std::string m_text;
    std::string m_composition;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    mutable std::shared_ptr<const TextLayout> m_shaped;
};

}  // namespace quillora::inline platform
