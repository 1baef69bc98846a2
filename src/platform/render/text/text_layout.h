#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/texture/bitmap.h"

struct _PangoLayout;  // NOLINT(bugprone-reserved-identifier)

namespace quillora::inline platform {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    /// A family name. Characters that it lacks come from the default families, which also serve an empty name.
    std::string font;
    float size = 28.0f;
    bool bold = false;
    bool italic = false;
    /// As a multiple of the size, whichever fonts a line happens to use.
    float lineHeight = 1.35f;
    TextAlign align = TextAlign::Left;
    bool richText = true;

    bool operator==(const TextStyle&) const = default;
};

/// The room that a text is set in.
struct TextBounds {
    /// Lines wrap at this width, and are aligned within it.
    std::optional<float> width;
    /// Lines that would pass this height give way to an ellipsis. At least one is kept.
    std::optional<float> height;
    /// Whether a word that is wider than a line is broken; otherwise it sticks out.
    bool breakWords = true;

    bool operator==(const TextBounds&) const = default;
};

/// A text shaped and broken into lines. Lengths are in the units of the style's size, x from the left and y down from
/// the top. They do not depend on the size of the window, so only the rasterising has to follow it.
class TextLayout {
public:
    TextLayout(std::string_view text, const TextStyle& style, const TextBounds& bounds = {});

    /// Of the lines as they were broken.
    Vec2 Size() const { return m_size; }
    /// Around everything that the glyphs touch.
    const Rect& InkBounds() const { return m_ink; }
    int LineCount() const;
    bool IsTruncated() const;
    /// Without markup.
    std::string_view PlainText() const;
    bool HasColorTags() const { return m_hasColorTags; }

    /// Carets stand at byte offsets into the plain text.
    float CaretX(size_t offset) const;
    /// Where the character at this byte offset of the plain text is set, on its line.
    Rect CharacterBox(size_t offset) const;
    size_t CaretAt(Vec2 point) const;
    /// The neighbouring caret position, which never splits what reads as one character.
    size_t StepCaret(size_t offset, bool forward) const;

    /// Draws `size` pixels from `origin` (the top-left corner, in pixels at `scale`), colours multiplied by alpha.
    Bitmap Rasterize(Vec2 scale, glm::ivec2 origin, glm::ivec2 size, const Color& color) const;

private:
    std::shared_ptr<_PangoLayout> m_layout;
    Vec2 m_size{};
    Rect m_ink;
    bool m_hasColorTags = false;
};

}  // namespace quillora::inline platform
