#pragma once

#include <memory>
#include <string>

#include "platform/render/text/text_picture.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/layout_group.h"

namespace quillora::inline platform {

/// Rich text in a rectangle: `<b>`, `<i>`, `<color=#RRGGBBAA or a name>` and `<size=n>`. Lines break at words, and
/// between characters in Chinese and Japanese as their rules allow; characters that the font lacks come from Noto Sans
/// and Noto Sans CJK. One unit of the font's size is one canvas unit. It is laid out when its text, style or width
/// change, and rasterised then at the window's real pixels, never on an unchanged frame.
class Text : public Graphic, public LayoutSource {
public:
    static void Describe(ComponentType<Text>& type);

    enum class FontStyle { Normal, Bold, Italic, BoldItalic };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

    void DrawWidget(const WidgetPaint& paint) override;
    void SetVerticesDirty() override;

    /// Without wrapping, and wrapped at the current width; at `fontSize`, not at a best-fit size.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    int LayoutPriority() const override { return 0; }

    /// The layout as it is drawn: at the best-fit size, wrapped at the rectangle's width.
    std::shared_ptr<const TextLayout> DrawnLayout() const;
    /// The size that best fit chose, or else `fontSize`.
    float DrawnFontSize() const;
    /// Where the drawn layout's top-left corner lies, in the rectangle's units.
    Vec2 LayoutOrigin() const;
    /// How far from the rectangle's left a caret stands before this byte offset of the plain text, in its units.
    float CaretX(size_t offset) const;
    /// How far these characters take the pen in this text's style, unwrapped.
    float Advance(std::string_view characters) const;
    /// Characters of the plain text, counted as code points.
    int CharacterCount() const;
    /// The same for other markup, read as this text reads its own.
    int CharacterCount(std::string_view markup) const;

    std::string font;
    float fontSize = 28.0f;
    FontStyle fontStyle = FontStyle::Normal;
    /// Multiplies the font's usual distance between lines.
    float lineSpacing = 1.0f;
    Alignment alignment = Alignment::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool richText = true;
    /// Shrinks the font from `fontSize` (at most `resizeTextMaxSize`), as far as the least size, when the text does
    /// not fit its rectangle at it; a text that fits keeps `fontSize`.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 40.0f;
    /// Only so many characters show, for a typewriter. The whole text is laid out and the others are only
    /// transparent, so every character stands where it will stand once all show. -1: all.
    int maxVisibleCharacters = -1;

protected:
    void OnLateUpdate() override;

private:
    struct Key {
        std::string markup;
        TextStyle style;
        TextBounds bounds;
        bool operator==(const Key&) const = default;
    };
    /// What the layout last heard of: a change made to the fields directly is told to it in the late update.
    struct Announced {
        Key key;
        int visible;
        bool operator==(const Announced&) const = default;
    };
    struct Cached {
        std::optional<Key> key;
        std::shared_ptr<const TextLayout> layout;
    };

    TextStyle StyleAt(float size) const;
    /// The room that the rectangle gives.
    TextBounds Bounds() const;
    /// The text with the characters past maxVisibleCharacters made transparent.
    std::string VisibleMarkup() const;
    static const std::shared_ptr<const TextLayout>& LayoutIn(Cached& cache, Key key);
    float FitSize() const;

    std::string m_text;
    mutable Cached m_drawn;
    mutable Cached m_unwrapped;
    mutable Cached m_wrapped;
    mutable std::optional<std::pair<Key, float>> m_fit;
    std::optional<Announced> m_announced;
    TextPicture m_picture;
};

}  // namespace quillora::inline platform
