#include "platform/render/text/text_layout.h"

#include <algorithm>

#include <pango/pangocairo.h>

#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/render/text/rich_text.h"

namespace quillora::inline platform {
namespace {

constexpr std::string_view DEFAULT_FAMILIES = "Noto Sans,Noto Sans CJK JP";
constexpr float LARGEST_SIZE = 1000.0f;
/// Pango counts in 32 bits.
constexpr float LONGEST_LENGTH = 1'000'000.0f;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

int ToPango(float length) {
    return length > 0.0f ? static_cast<int>(std::ceil(std::min(length, LONGEST_LENGTH) * PANGO_SCALE)) : 0;
}

float FromPango(int length) {
    return static_cast<float>(length) / PANGO_SCALE;
}

/// Unhinted, so that a layout holds at every scale.
struct FontContext {
    FontContext() {
        const Owned<cairo_font_options_t> options(cairo_font_options_create(), cairo_font_options_destroy);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context.get(), options.get());
        pango_context_set_round_glyph_positions(context.get(), FALSE);
        pango_context_set_language(context.get(), pango_language_from_string("en"));
    }

    std::shared_ptr<PangoContext> context{pango_font_map_create_context(pango_cairo_font_map_get_default()),
                                          g_object_unref};
};

void SetFont(PangoLayout* layout, const TextStyle& style, float size) {
    const Owned<PangoFontDescription> font(pango_font_description_new(), pango_font_description_free);
    const std::string families = fmt::format("{}{}{}", style.font, style.font.empty() ? "" : ",", DEFAULT_FAMILIES);
    pango_font_description_set_family(font.get(), families.c_str());
    pango_font_description_set_absolute_size(font.get(), ToPango(size));
    pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font.get());
}

void AddSpan(PangoAttrList* list, const RichText::Span& span, float lineHeight) {
    const auto add = [&](PangoAttribute* attribute) {
        attribute->start_index = span.begin;
        attribute->end_index = span.end;
        pango_attr_list_insert(list, attribute);
    };
    if (span.bold) {
        add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    }
    if (span.italic) {
        add(pango_attr_style_new(PANGO_STYLE_ITALIC));
    }
    if (span.size) {
        add(pango_attr_size_new_absolute(ToPango(*span.size)));
        add(pango_attr_line_height_new_absolute(ToPango(*span.size * lineHeight)));
    }
    if (span.color) {
        const Pixel color = Pixel::FromColor(*span.color);
        add(pango_attr_foreground_new(color.r * 257, color.g * 257, color.b * 257));
        // To Pango an alpha of 0 means that none was given.
        add(pango_attr_foreground_alpha_new(std::max(1, color.a * 257)));
    }
}

bool IsKatakana(gunichar c) {
    // The middle dot parts the words of a name ("マダム・オディール"), so it is left out.
    return (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsKanaOrIdeograph(gunichar c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF);
}

bool IsNumeral(gunichar c) {
    static constexpr std::u32string_view KANJI_NUMERALS = U"〇一二三四五六七八九十百千万億";
    return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19) ||
           KANJI_NUMERALS.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

/// Closing brackets and marks, small kana, the long mark and the iteration marks: Japanese never starts a line with
/// one of them.
bool NeverStartsALine(gunichar c) {
    static constexpr std::u32string_view MARKS =
        U"、。，．・：；？！‼⁇）］｝〉》」』】〕〗〙〟ー〜～ゝゞヽヾ々〻"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    return MARKS.find(static_cast<char32_t>(c)) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}

bool IsHiragana(gunichar c) {
    return c >= 0x3041 && c <= 0x309F;
}

bool IsIdeograph(gunichar c) {
    return (c >= 0x3400 && c <= 0x9FFF) || c == 0x3005;
}

/// The longest run of hiragana that is kept whole: a short word ("ください"), or a verb's ending with its particles
/// ("もらいますか"). A longer run is likely several words and may break inside.
constexpr int SHORT_HIRAGANA = 6;

/// Takes the line breaks out from inside the bytes `begin` to `end`, where they stand before a character.
void KeepTogether(PangoAttrList* list, size_t begin, size_t end) {
    PangoAttribute* attribute = pango_attr_allow_breaks_new(FALSE);
    attribute->start_index = static_cast<guint>(begin);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

/// Japanese line breaking, over the default rules, which would break anywhere between two kana: a word of katakana
/// ("ティーカップ") stays whole, a short run of hiragana stays whole and with the kanji before it, so that a word keeps
/// its ending ("待っていました", "ください"), no line starts with a closing mark or a small kana ("か？" never parts),
/// and a number stays whole and with the counter or unit that follows it ("20個", "四十年", "10分").
void KeepJapaneseWordsTogether(PangoAttrList* list, std::string_view text) {
    std::optional<size_t> katakanaStart;
    // Where the run of hiragana began (at the kanji before it, if any), and how many characters of hiragana it has.
    std::optional<size_t> hiraganaStart;
    int hiraganaLength = 0;
    size_t previous = 0;
    gunichar before = 0;
    for (size_t at = 0; at < text.size();) {
        const gunichar c = g_utf8_get_char(text.data() + at);
        const size_t next = g_utf8_next_char(text.data() + at) - text.data();
        // The long mark lengthens a word of hiragana too ("すごーい").
        const bool hiragana = IsHiragana(c) || (hiraganaStart && c == 0x30FC);
        if (hiragana && !hiraganaStart) {
            hiraganaStart = at > 0 && IsIdeograph(before) ? previous : at;
        }
        if (hiragana) {
            ++hiraganaLength;
        } else if (hiraganaStart) {
            if (hiraganaLength <= SHORT_HIRAGANA) {
                KeepTogether(list, *hiraganaStart, at);
            }
            hiraganaStart.reset();
            hiraganaLength = 0;
        }
        const bool katakana = IsKatakana(c) && !hiragana;
        if (katakana && !katakanaStart) {
            katakanaStart = at;
        }
        if (!katakana && katakanaStart) {
            KeepTogether(list, *katakanaStart, at);
            katakanaStart.reset();
        }
        if (at > 0 && (NeverStartsALine(c) || (IsNumeral(before) && IsKanaOrIdeograph(c)))) {
            KeepTogether(list, previous, next);
        }
        previous = at;
        before = c;
        at = next;
    }
    if (katakanaStart) {
        KeepTogether(list, *katakanaStart, text.size());
    }
    if (hiraganaStart && hiraganaLength <= SHORT_HIRAGANA) {
        KeepTogether(list, *hiraganaStart, text.size());
    }
}

/// Whether a line break may come before one of the characters from `first` + 1 up to `end`.
bool BreaksWithin(long first, long end, const PangoLogAttr* attributes) {
    for (long character = first + 1; character < end; ++character) {
        if (attributes[character].is_line_break != 0) {
            return true;
        }
    }
    return false;
}

/// The most characters that a paragraph's last line may not hold alone where no space comes before it.
constexpr long SCRAP = 3;

/// A paragraph of several lines whose last holds one word alone ("Thank you for / reading.") reads as a slip. Where
/// the line before has words to spare, the break between the two lines is taken away and laid out again, so that
/// the last word of that line goes down with the lonely one.
void TakeInOrphans(PangoLayout* layout, PangoAttrList* attributes) {
    const char* text = pango_layout_get_text(layout);
    int count = 0;
    const PangoLogAttr* breaks = pango_layout_get_log_attrs_readonly(layout, &count);
    const Owned<PangoAttrList> kept(pango_attr_list_copy(attributes), pango_attr_list_unref);
    bool changed = false;
    // The lines come in order, so each character offset is counted on from the line before.
    long lineStart = 0;
    std::optional<long> previousStart;
    for (GSList* item = pango_layout_get_lines_readonly(layout); item != nullptr; item = item->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(item->data);
        const char* start = text + line->start_index;
        const long lineEnd = lineStart + g_utf8_pointer_to_offset(start, start + line->length);
        const auto* next = item->next != nullptr ? static_cast<const PangoLayoutLine*>(item->next->data) : nullptr;
        const bool endsParagraph = next == nullptr || next->is_paragraph_start != 0;
        // Between words that spaces part, a last word of any length; where no space parts them, as in Japanese, a
        // last line of a few characters ("か？", "きた。").
        const bool lonely =
            lineStart > 0 && (breaks[lineStart - 1].is_white != 0 ? !BreaksWithin(lineStart, lineEnd, breaks)
                                                                  : lineEnd - lineStart <= SCRAP);
        if (endsParagraph && line->is_paragraph_start == 0 && line->length > 0 && previousStart && lonely &&
            BreaksWithin(*previousStart, lineStart, breaks)) {
            // Breaks are kept out from between the last character of the line before and the first of this one.
            PangoAttribute* keep = pango_attr_allow_breaks_new(FALSE);
            keep->start_index = static_cast<guint>(g_utf8_prev_char(start) - text);
            keep->end_index = static_cast<guint>(g_utf8_next_char(start) - text);
            pango_attr_list_insert(kept.get(), keep);
            changed = true;
        }
        previousStart = lineStart;
        // What lies between this line and the next (a paragraph's line break) counts as well.
        lineStart = next != nullptr ? lineEnd + g_utf8_pointer_to_offset(start + line->length, text + next->start_index)
                                    : lineEnd;
    }
    if (changed) {
        pango_layout_set_attributes(layout, kept.get());
    }
}

bool WiderThan(PangoLayout* layout, float width) {
    int laidOut = 0;
    pango_layout_get_size(layout, &laidOut, nullptr);
    return laidOut > ToPango(width);
}

void SetBounds(PangoLayout* layout, const TextBounds& bounds) {
    pango_layout_set_wrap(layout, bounds.breakWords ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    if (bounds.width) {
        pango_layout_set_width(layout, ToPango(*bounds.width));
    }
    if (bounds.height) {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(layout, ToPango(*bounds.height));
    }
}

// Cairo's rows run from the top, and each of its pixels is a word with alpha in the top byte.
Bitmap ToBitmap(cairo_surface_t* surface, glm::ivec2 size) {
    cairo_surface_flush(surface);
    Bitmap bitmap(size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        const std::uint8_t* from = cairo_image_surface_get_data(surface) +
                                   std::ptrdiff_t{cairo_image_surface_get_stride(surface)} * (size.y - 1 - y);
        Pixel* to = &bitmap.At(0, y);
        for (int x = 0; x < size.x; ++x, from += 4) {
            to[x] = {from[2], from[1], from[0], from[3]};
        }
    }
    return bitmap;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, const TextBounds& bounds)
    : m_layout(pango_layout_new(Shared<FontContext>().context.get()), g_object_unref) {
    PangoLayout* layout = m_layout.get();
    std::string valid = ToValidUtf8(text);
    std::ranges::replace(valid, '\0', ' ');
    const RichText rich = style.richText ? RichText::Parse(valid) : RichText{std::move(valid), {}};
    const float size = style.size > 1.0f ? std::min(style.size, LARGEST_SIZE) : 1.0f;

    const Owned<PangoAttrList> attributes(pango_attr_list_new(), pango_attr_list_unref);
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(FALSE));
    pango_attr_list_insert(attributes.get(), pango_attr_line_height_new_absolute(ToPango(size * style.lineHeight)));
    for (const RichText::Span& span : rich.spans) {
        AddSpan(attributes.get(), span, style.lineHeight);
        m_hasColorTags |= span.color.has_value();
    }
    const Owned<PangoAttrList> japanese(pango_attr_list_copy(attributes.get()), pango_attr_list_unref);
    KeepJapaneseWordsTogether(japanese.get(), rich.plain);
    PangoAttrList* used = japanese.get();
    pango_layout_set_attributes(layout, used);
    pango_layout_set_text(layout, rich.plain.data(), static_cast<int>(rich.plain.size()));
    pango_layout_set_alignment(layout, static_cast<PangoAlignment>(style.align));
    SetFont(layout, style, size);
    SetBounds(layout, bounds);
    if (bounds.width && bounds.breakWords && WiderThan(layout, *bounds.width)) {
        // What the Japanese rules keep whole but is wider than the line is broken after all, as any word that long is.
        used = attributes.get();
        pango_layout_set_attributes(layout, used);
    }
    if (bounds.width && pango_layout_is_ellipsized(layout) == 0) {
        TakeInOrphans(layout, used);
    }

    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    m_size = {FromPango(logical.width), FromPango(logical.height)};
    m_ink.min = {FromPango(ink.x), FromPango(ink.y)};
    m_ink.max = m_ink.min + Vec2(FromPango(ink.width), FromPango(ink.height));
}

int TextLayout::LineCount() const {
    return pango_layout_get_line_count(m_layout.get());
}

bool TextLayout::IsTruncated() const {
    return pango_layout_is_ellipsized(m_layout.get()) != 0;
}

std::string_view TextLayout::PlainText() const {
    return pango_layout_get_text(m_layout.get());
}

float TextLayout::CaretX(size_t offset) const {
    PangoRectangle caret;
    pango_layout_get_cursor_pos(m_layout.get(), static_cast<int>(std::min(offset, PlainText().size())), &caret,
                                nullptr);
    return FromPango(caret.x);
}

Rect TextLayout::CharacterBox(size_t offset) const {
    PangoRectangle box;
    pango_layout_index_to_pos(m_layout.get(), static_cast<int>(std::min(offset, PlainText().size())), &box);
    const Vec2 corner(FromPango(box.x), FromPango(box.y));
    return {corner, corner + Vec2(FromPango(box.width), FromPango(box.height))};
}

size_t TextLayout::CaretAt(Vec2 point) const {
    int offset = 0;
    int charactersAfter = 0;
    pango_layout_xy_to_index(m_layout.get(), ToPango(point.x), ToPango(point.y), &offset, &charactersAfter);
    const char* text = PlainText().data();
    return g_utf8_offset_to_pointer(text + offset, charactersAfter) - text;
}

size_t TextLayout::StepCaret(size_t offset, bool forward) const {
    const std::string_view text = PlainText();
    int count = 0;
    const PangoLogAttr* positions = pango_layout_get_log_attrs_readonly(m_layout.get(), &count);
    long character = g_utf8_pointer_to_offset(text.data(), text.data() + std::min(offset, text.size()));
    do {
        character += forward ? 1 : -1;
    } while (character > 0 && character < count - 1 && positions[character].is_cursor_position == 0);
    return g_utf8_offset_to_pointer(text.data(), std::clamp(character, 0L, count - 1L)) - text.data();
}

Bitmap TextLayout::Rasterize(Vec2 scale, glm::ivec2 origin, glm::ivec2 size, const Color& color) const {
    const Owned<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y),
                                         cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return {size.x, size.y};
    }
    const Owned<cairo_t> cairo(cairo_create(surface.get()), cairo_destroy);
    cairo_translate(cairo.get(), -origin.x, -origin.y);
    cairo_scale(cairo.get(), scale.x, scale.y);
    cairo_set_source_rgba(cairo.get(), color.r, color.g, color.b, color.a);

    // Only the lines that reach into the picture: the text may be a whole story long.
    const float top = static_cast<float>(origin.y) / scale.y;
    const float bottom = static_cast<float>(origin.y + size.y) / scale.y;
    const Owned<PangoLayoutIter> lines(pango_layout_get_iter(m_layout.get()), pango_layout_iter_free);
    do {
        PangoRectangle line;
        pango_layout_iter_get_line_extents(lines.get(), nullptr, &line);
        if (FromPango(line.y - line.height) > bottom) {
            break;
        }
        if (FromPango(line.y + 2 * line.height) >= top) {
            cairo_move_to(cairo.get(), FromPango(line.x), FromPango(pango_layout_iter_get_baseline(lines.get())));
            pango_cairo_show_layout_line(cairo.get(), pango_layout_iter_get_line_readonly(lines.get()));
        }
    } while (pango_layout_iter_next_line(lines.get()) != 0);
    return ToBitmap(surface.get(), size);
}

}  // namespace quillora::inline platform
