/*
 * Keeps an editable text as UTF-8 with a caret and an anchor, both byte offsets, and the selection
 * between them. Insert filters typed characters by content type and limit, while deletions and
 * cuts go through Replace; a change of the text drops the cached layout, which Shape builds again
 * when the caret next has to step. A composition is held apart from the text and shown at the
 * caret. ToDisplay and FromDisplay convert offsets between the text and what DisplayText shows,
 * where a password appears as masks.
 */
#include "platform/widgets/text_editing.h"

#include <algorithm>

#include <glib.h>

#include "platform/core/text.h"
#include "platform/render/text/text_layout.h"

namespace quillora::inline platform {
namespace {

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

size_t CodePointCount(std::string_view text) {
    return static_cast<size_t>(std::ranges::count_if(text, [](char byte) { return !IsContinuationByte(byte); }));
}

// Characters beyond U+FFFF take a surrogate pair in UTF-16, so each uses up two units of
// characterLimit.
int Utf16Units(char32_t character) {
    return character >= 0x10000 ? 2 : 1;
}

/// The code point that ends just before `offset`, or 0 at the start.
char32_t CharacterBefore(std::string_view text, size_t offset) {
    if (offset == 0) {
        return 0;
    }
    size_t begin = offset - 1;
    while (begin > 0 && IsContinuationByte(text[begin])) {
        --begin;
    }
    const std::u32string decoded = ToUtf32(text.substr(begin, offset - begin));
    return decoded.empty() ? 0 : decoded.front();
}

char32_t CharacterAt(std::string_view text, size_t offset) {
    if (offset >= text.size()) {
        return 0;
    }
    size_t end = offset + 1;
    while (end < text.size() && IsContinuationByte(text[end])) {
        ++end;
    }
    const std::u32string decoded = ToUtf32(text.substr(offset, end - offset));
    return decoded.empty() ? 0 : decoded.front();
}

bool IsAsciiLetterOrDigit(char32_t character) {
    return (character >= U'0' && character <= U'9') || (character >= U'a' && character <= U'z') ||
           (character >= U'A' && character <= U'Z');
}

bool IsDigit(char32_t character) {
    return character >= U'0' && character <= U'9';
}

bool IsLetter(char32_t character) {
    // Combining marks count as letters, so an accent that comes as its own code point after its
    // letter is accepted.
    return g_unichar_isalpha(character) != 0 || g_unichar_ismark(character) != 0;
}

/// A sign may only lead, and nothing may stand before it.
bool AcceptsNumber(std::string_view text, size_t offset, char32_t character, bool decimal) {
    const bool signedAlready = !text.empty() && text.front() == '-';
    if (offset == 0 && signedAlready) {
        return false;
    }
    if (character == U'-') {
        return offset == 0;
    }
    if (decimal && character == U'.') {
        return !Contains(text, ".");
    }
    return IsDigit(character);
}

bool AcceptsName(std::string_view text, size_t offset, char32_t character) {
    const char32_t before = CharacterBefore(text, offset);
    const char32_t after = CharacterAt(text, offset);
    if (character == U' ' || character == U'\'' || character == U'-') {
        // Joins two parts of a name, once.
        const auto isJoiner = [](char32_t c) { return c == U' ' || c == U'\'' || c == U'-'; };
        // `after` may be 0, since a joiner is typed before the part that follows it; a second
        // joiner next to it is refused.
        return before != 0 && !isJoiner(before) && !isJoiner(after);
    }
    return IsLetter(character);
}

bool AcceptsEmail(std::string_view text, size_t offset, char32_t character) {
    if (character == U'@') {
        return !Contains(text, "@");
    }
    if (character == U'.') {
        return CharacterBefore(text, offset) != U'.' && CharacterAt(text, offset) != U'.';
    }
    return IsAsciiLetterOrDigit(character) ||
           std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(character) != std::u32string_view::npos;
}

std::string Mask(std::string_view text) {
    std::string masked;
    for (size_t i = CodePointCount(text); i > 0; --i) {
        masked += TextEditing::MASK;
    }
    return masked;
}

}  // namespace

TextEditing::TextEditing() = default;
TextEditing::~TextEditing() = default;

void TextEditing::SetText(std::string_view text) {
    std::u32string accepted;
    int units = 0;
    for (const char32_t character : ToUtf32(text)) {
        if (lineType == LineType::SingleLine && (character == U'\n' || character == U'\r')) {
            continue;
        }
        if (characterLimit > 0 && units + Utf16Units(character) > characterLimit) {
            // Stops rather than skips, so that no later, narrower character slips in past one left
            // out: with a limit of 3, two letters, a character beyond U+FFFF and another letter
            // keep just the first two.
            break;
        }
        units += Utf16Units(character);
        accepted += character;
    }
    m_text = ToUtf8(accepted);
    m_composition.clear();
    m_shaped.reset();
    m_caret = m_anchor = m_text.size();
}

std::string_view TextEditing::SelectedText() const {
    return std::string_view(m_text).substr(SelectionBegin(), SelectionEnd() - SelectionBegin());
}

void TextEditing::SetCaret(size_t offset, bool extend) {
    offset = std::min(offset, m_text.size());
    // Goes back to the start of the character, since an edit at a continuation byte would split
    // it. In "aéb" the é is bytes 1 and 2, so 2 becomes 1.
    while (offset > 0 && offset < m_text.size() && IsContinuationByte(m_text[offset])) {
        --offset;
    }
    m_caret = offset;
    if (!extend) {
        m_anchor = offset;
    }
}

void TextEditing::SelectAll() {
    m_anchor = 0;
    m_caret = m_text.size();
}

void TextEditing::StepCaret(bool forward, bool extend) {
    if (!extend && HasSelection()) {
        SetCaret(forward ? SelectionEnd() : SelectionBegin());
    } else {
        SetCaret(Shape().StepCaret(m_caret, forward), extend);
    }
}

bool TextEditing::Insert(std::string_view typed) {
    // Works on a copy without the selection, so that input refused as a whole leaves text and
    // selection as they were. The limit and the content rules see this copy: with a limit of 5 and
    // "ell" selected in "hello", three letters can be typed.
    std::string text = m_text.substr(0, SelectionBegin()) + m_text.substr(SelectionEnd());
    size_t offset = SelectionBegin();
    int units = static_cast<int>(Utf16Length(text));
    bool changed = false;
    for (char32_t character : ToUtf32(typed)) {
        if (character == U'\r' || (character == U'\n' && lineType == LineType::SingleLine) ||
            (character < 0x20 && character != U'\n' && character != U'\t') || character == 0x7F) {
            continue;
        }
        // A line break skips Accepts, which would refuse it. Other refused characters are dropped
        // one by one, so pasting "1,234" into an integer gives "1234".
        if (character != U'\n' && !Accepts(contentType, text, offset, character)) {
            continue;
        }
        if (characterLimit > 0 && units + Utf16Units(character) > characterLimit) {
            break;
        }
        // Read from the growing copy, so that each pasted word gets its capital: "anna maria"
        // becomes "Anna Maria".
        const char32_t before = CharacterBefore(text, offset);
        if (contentType == ContentType::Name && (before == 0 || before == U' ')) {
            character = g_unichar_toupper(character);
        }
        const std::string encoded = ToUtf8(std::u32string_view(&character, 1));
        text.insert(offset, encoded);
        offset += encoded.size();
        units += Utf16Units(character);
        changed = true;
    }
    if (!changed) {
        return false;
    }
    m_text = std::move(text);
    m_shaped.reset();
    m_caret = m_anchor = offset;
    return true;
}

bool TextEditing::DeleteBackward() {
    if (HasSelection()) {
        Replace(SelectionBegin(), SelectionEnd(), {});
        return true;
    }
    if (m_caret == 0) {
        return false;
    }
    // The layout gives the previous caret stop, so a deletion covers the same stretch that
    // StepCaret would move over.
    Replace(Shape().StepCaret(m_caret, false), m_caret, {});
    return true;
}

bool TextEditing::DeleteForward() {
    if (HasSelection()) {
        Replace(SelectionBegin(), SelectionEnd(), {});
        return true;
    }
    if (m_caret == m_text.size()) {
        return false;
    }
    Replace(m_caret, Shape().StepCaret(m_caret, true), {});
    return true;
}

std::string TextEditing::CutSelection() {
    // Copied first, since SelectedText is a view into the text that Replace changes.
    std::string cut(SelectedText());
    if (!cut.empty()) {
        Replace(SelectionBegin(), SelectionEnd(), {});
    }
    return cut;
}

void TextEditing::SetComposition(std::string_view text) {
    // Only a composition with text replaces the selection; an empty one just clears what was
    // composed.
    if (!text.empty() && HasSelection()) {
        Replace(SelectionBegin(), SelectionEnd(), {});
    }
    m_composition = ToValidUtf8(text);
}

std::string TextEditing::DisplayText() const {
    const std::string_view text = m_text;
    std::string before(text.substr(0, m_caret));
    std::string after(text.substr(m_caret));
    if (contentType == ContentType::Password) {
        before = Mask(before);
        after = Mask(after);
    }
    return before + m_composition + after;
}

size_t TextEditing::ToDisplay(size_t offset) const {
    offset = std::min(offset, m_text.size());
    size_t shown =
        contentType == ContentType::Password ? CodePointCount(m_text.substr(0, offset)) * MASK.size() : offset;
    // The composition is shown after the caret, so only offsets past the caret shift. With "abcd",
    // the caret at 2 and "xy" composed, 2 stays 2 and 3 becomes 5.
    if (offset > m_caret) {
        shown += m_composition.size();
    }
    return shown;
}

size_t TextEditing::FromDisplay(size_t displayOffset) const {
    const size_t compositionBegin = ToDisplay(m_caret);
    if (displayOffset > compositionBegin) {
        // Takes the composition out again, and a place inside it becomes the caret. With "abcd",
        // the caret at 2 and "xy" composed, 5 gives 3, while 3 and 4 give 2. The std::min keeps
        // the unsigned subtraction from wrapping.
        displayOffset = std::max(compositionBegin, displayOffset - std::min(displayOffset, m_composition.size()));
        if (displayOffset == compositionBegin) {
            return m_caret;
        }
    }
    if (contentType != ContentType::Password) {
        return std::min(displayOffset, m_text.size());
    }
    // Each mask stands for one code point.
    size_t characters = displayOffset / MASK.size();
    size_t offset = 0;
    while (characters > 0 && offset < m_text.size()) {
        ++offset;
        while (offset < m_text.size() && IsContinuationByte(m_text[offset])) {
            ++offset;
        }
        --characters;
    }
    return offset;
}

bool TextEditing::Accepts(ContentType type, std::string_view text, size_t offset, char32_t character) {
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password:
            return character >= 0x20 || character == U'\t';
        case ContentType::Integer:
            return AcceptsNumber(text, offset, character, false);
        case ContentType::Decimal:
            return AcceptsNumber(text, offset, character, true);
        case ContentType::Alphanumeric:
            return IsAsciiLetterOrDigit(character);
        case ContentType::Name:
            return AcceptsName(text, offset, character);
        case ContentType::Email:
            return AcceptsEmail(text, offset, character);
    }
    return false;
}

const TextLayout& TextEditing::Shape() const {
    if (!m_shaped) {
        // Rich text is off, so that tags in the input stay characters and layout offsets match the
        // bytes of the text. Whatever changes m_text has to reset m_shaped, or caret steps would
        // follow the old text.
        m_shaped = std::make_shared<TextLayout>(m_text, TextStyle{.richText = false});
    }
    return *m_shaped;
}

void TextEditing::Replace(size_t begin, size_t end, std::string_view with) {
    m_text.replace(begin, end - begin, with);
    m_shaped.reset();
    // Caret and anchor meet after the new text, which ends the selection and keeps both inside a
    // shortened text.
    m_caret = m_anchor = begin + with.size();
}

}  // namespace quillora::inline platform
