/*
 * Lays out a string in its rectangle and draws it, choosing the font size and hiding characters
 * past a limit. DrawnLayout is where the parts meet: VisibleMarkup gives the string, FitSize the
 * size and Bounds the room, and together they form the key of a cached layout. Drawing,
 * LayoutOrigin and CaretX go through it, so they agree on one layout. The preferred sizes use
 * caches of their own, at fontSize. Fields can change without a call, so OnLateUpdate compares the
 * text and its style with a snapshot and marks the layout dirty.
 */
#include "platform/widgets/text.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/render/text/rich_text.h"
#include "platform/scene/component_type.h"

namespace quillora::inline platform {
namespace {

/// The distance between lines that fonts are set with when lineSpacing is 1.
const float BASE_LINE_HEIGHT = TextStyle{}.lineHeight;

// Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts code
// points.
bool IsLeadByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
}

std::string ColorTag(const Color& color) {
    const auto byte = [](float channel) {
        // Clamped first, so that each channel fits two hex digits; 0.5 becomes 127.5, which rounds
        // to 128 and is written 80.
        return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

}  // namespace

void Text::Describe(ComponentType<Text>& type) {
    type.Property("text", &Text::GetText, &Text::SetText)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Enum("fontStyle", &Text::fontStyle, {"Normal", "Bold", "Italic", "BoldItalic"})
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Enum("horizontalOverflow", &Text::horizontalOverflow, {"Wrap", "Overflow"})
        .Enum("verticalOverflow", &Text::verticalOverflow, {"Truncate", "Overflow"})
        .Field("richText", &Text::richText)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("maxVisibleCharacters", &Text::maxVisibleCharacters)
        .Method("SetText", &Text::SetText);
}
REGISTER_COMPONENT(Text, Graphic);

void Text::SetText(std::string text) {
    if (text != m_text) {
        m_text = std::move(text);
        if (IsAlive()) {
            SetLayoutDirty();
        }
    }
}

void Text::SetVerticesDirty() {
    SetLayoutDirty();
}

void Text::OnLateUpdate() {
    Announced now{{m_text, StyleAt(fontSize), {}}, maxVisibleCharacters};
    // The snapshot is empty before the first late update, so that one marks the layout dirty.
    if (m_announced != now) {
        m_announced = std::move(now);
        SetLayoutDirty();
    }
}

TextStyle Text::StyleAt(float size) const {
    // Alignment counts three columns to a row, so 5 is row 1, column 2. The column is cast
    // straight to TextAlign, which has to list its values in the same order.
    const int column = static_cast<int>(alignment) % 3;
    return {.font = font,
            .size = size,
            .bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic,
            .italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic,
            .lineHeight = BASE_LINE_HEIGHT * lineSpacing,
            .align = static_cast<TextAlign>(column),
            .richText = richText};
}

TextBounds Text::Bounds() const {
    TextBounds bounds;
    const Handle<RectTransform> rect = Rectangle();
    const Vec2 size = rect ? rect->Size() : Vec2(0.0f);
    // A side that overflows keeps the default of TextBounds, and a negative side counts as 0.
    if (horizontalOverflow == HorizontalOverflow::Wrap) {
        bounds.width = std::max(size.x, 0.0f);
    }
    if (verticalOverflow == VerticalOverflow::Truncate) {
        bounds.height = std::max(size.y, 0.0f);
    }
    return bounds;
}

int Text::CharacterCount() const {
    return CharacterCount(m_text);
}

int Text::CharacterCount(std::string_view markup) const {
    const std::string plain = richText ? RichText::Parse(markup).plain : std::string(markup);
    return static_cast<int>(std::ranges::count_if(plain, IsLeadByte));
}

std::string Text::VisibleMarkup() const {
    if (maxVisibleCharacters < 0) {
        return m_text;
    }
    RichText parsed = richText ? RichText::Parse(m_text) : RichText{m_text, {}};
    const std::string& plain = parsed.plain;
    size_t cut = 0;
    for (int seen = 0; cut < plain.size(); ++cut) {
        // Stops on the first byte of the first hidden character, so that no character is cut in
        // two; with a limit of 0 it stops at once.
        if (IsLeadByte(plain[cut]) && seen++ == maxVisibleCharacters) {
            break;
        }
    }
    if (cut >= plain.size()) {
        return m_text;
    }
    // The markup is written again from its spans, with the hidden part transparent, so that it keeps its room.
    std::vector<size_t> stops{0, cut, plain.size()};
    // Cutting at the ends of the spans and at `cut` leaves pieces that are hidden or shown as a
    // whole. For "abcd" with "abc" bold and a limit of 2, the stops become 0, 2, 3 and 4: "ab" is
    // bold, "c" bold and hidden, "d" hidden.
    for (const RichText::Span& span : parsed.spans) {
        stops.push_back(span.begin);
        stops.push_back(span.end);
    }
    std::ranges::sort(stops);
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    std::string markup;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const size_t begin = stops[i];
        const size_t end = stops[i + 1];
        const auto span =
            std::ranges::find_if(parsed.spans, [&](const auto& s) { return s.begin <= begin && end <= s.end; });
        const bool styled = span != parsed.spans.end();
        const bool hidden = begin >= cut;
        std::vector<std::string_view> closing;
        if (styled && span->bold) {
            markup += "<b>";
            closing.emplace_back("</b>");
        }
        if (styled && span->italic) {
            markup += "<i>";
            closing.emplace_back("</i>");
        }
        if (styled && span->size) {
            markup += fmt::format("<size={}>", *span->size);
            closing.emplace_back("</size>");
        }
        if (hidden || (styled && span->color)) {
            markup += ColorTag(hidden ? Color::Clear() : *span->color);
            closing.emplace_back("</color>");
        }
        markup.append(plain, begin, end - begin);
        // Closed in reverse, so that the tags nest.
        for (auto tag = closing.rbegin(); tag != closing.rend(); ++tag) {
            markup += *tag;
        }
    }
    return markup;
}

// Each cache holds one layout and replaces it when the markup, style or bounds differ. The result
// refers to the cache's own pointer, which the next miss changes; DrawnLayout returns a copy, so
// its caller keeps the layout alive.
const std::shared_ptr<const TextLayout>& Text::LayoutIn(Cached& cache, Key key) {
    if (!cache.layout || cache.key != key) {
        cache.layout = std::make_shared<TextLayout>(key.markup, key.style, key.bounds);
        cache.key = std::move(key);
    }
    return cache.layout;
}

float Text::FitSize() const {
    if (!resizeTextForBestFit) {
        return fontSize;
    }
    const Handle<RectTransform> rect = Rectangle();
    const Vec2 room = rect ? rect->Size() : Vec2(0.0f);
    TextBounds bounds;
    if (horizontalOverflow == HorizontalOverflow::Wrap) {
        bounds.width = std::max(room.x, 0.0f);
    }
    Key key{m_text, StyleAt(fontSize), bounds};
    // The trial layouts get no height, yet the key does, so that a new height alone starts a new
    // search.
    key.bounds.height = room.y;
    if (m_fit && m_fit->first == key) {
        return m_fit->second;
    }
    const auto fits = [&](float size) {
        // Without a height bound the full height is measured, so truncation cannot make a text
        // seem to fit.
        const TextLayout layout(m_text, StyleAt(size), bounds);
        return layout.Size().y <= room.y + 0.01f && layout.Size().x <= room.x + 0.01f;
    };
    // The chosen size stands whenever the text fits at it, so that the lines of one box keep one size; only a text
    // that does not fit goes down, in whole sizes found by halving the range, so it does not shimmer as its box grows.
    const float largest = std::min(fontSize, resizeTextMaxSize);
    float chosen = largest;
    if (!fits(largest)) {
        int low = static_cast<int>(std::ceil(std::min(resizeTextMinSize, largest)));
        int high = std::max(low, static_cast<int>(std::ceil(largest)));
        // `low` starts untested, so the least size is the answer even if the text overflows at it.
        // From 10 and 28, with 17 the largest size that fits, the tries are 19, 14, 16, 17 and 18,
        // and 17 is left.
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (fits(static_cast<float>(middle)) ? low : high) = middle;
        }
        chosen = static_cast<float>(low);
    }
    m_fit.emplace(std::move(key), chosen);
    return m_fit->second;
}

float Text::DrawnFontSize() const {
    return FitSize();
}

std::shared_ptr<const TextLayout> Text::DrawnLayout() const {
    return LayoutIn(m_drawn, {VisibleMarkup(), StyleAt(FitSize()), Bounds()});
}

float Text::PreferredWidth() const {
    return m_text.empty() ? 0.0f : LayoutIn(m_unwrapped, {m_text, StyleAt(fontSize), {}})->Size().x;
}

float Text::PreferredHeight() const {
    if (m_text.empty()) {
        return 0.0f;
    }
    TextBounds bounds;
    // The height stays unbounded, or a short rectangle would hold down the height that the text
    // asks for.
    if (horizontalOverflow == HorizontalOverflow::Wrap) {
        bounds.width = Bounds().width;
    }
    return LayoutIn(m_wrapped, {m_text, StyleAt(fontSize), bounds})->Size().y;
}

Vec2 Text::LayoutOrigin() const {
    const Handle<RectTransform> rect = Rectangle();
    const Rect area = rect ? rect->LocalRect() : Rect{};
    const Vec2 size = DrawnLayout()->Size();
    const int value = static_cast<int>(alignment);
    const int columnStep = value % 3;
    const int rowStep = value / 3;
    const float column = static_cast<float>(columnStep) * 0.5f;
    const float row = static_cast<float>(rowStep) * 0.5f;
    // A wrapped text is aligned across its width by the layout itself.
    const float x =
        horizontalOverflow == HorizontalOverflow::Wrap ? area.min.x : area.min.x + (area.Width() - size.x) * column;
    // y grows upwards, so the origin goes down from the top edge: in the middle row, a text of
    // height 40 in an area of 100 starts 30 below the top. A text taller than the area gives a
    // negative difference and rises above the top, except in the top row.
    return {x, area.max.y - (area.Height() - size.y) * row};
}

float Text::CaretX(size_t offset) const {
    return DrawnLayout()->CaretX(offset) + LayoutOrigin().x;
}

float Text::Advance(std::string_view characters) const {
    TextStyle style = StyleAt(DrawnFontSize());
    // The characters are taken as plain text, so a tag among them is measured as it is written.
    style.richText = false;
    const TextLayout layout(characters, style);
    return layout.CaretX(characters.size());
}

void Text::DrawWidget(const WidgetPaint& paint) {
    if (m_text.empty() || fontSize <= 0.0f || !Rectangle()) {
        return;
    }
    const std::shared_ptr<const TextLayout> layout = DrawnLayout();
    const Mat4 transform = glm::translate(paint.transform, Vec3(LayoutOrigin(), 0.0f));
    m_picture.Draw(paint.list, layout, transform, paint.pixelsPerUnit, {nullptr, SharedMaterial(), color * stateTint});
}

}  // namespace quillora::inline platform
