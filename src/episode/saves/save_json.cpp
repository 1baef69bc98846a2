/*
 * Turns story variables into one JSON text, the numbers in a first object and the strings in a
 * second. SaveJson walks both maps in their own order and appends to a single string, sending
 * names and string values through AppendText and numbers through AppendNumber. The result is pure
 * ASCII, because AppendText decodes the UTF-8 input and escapes whatever is not printable.
 */
#include "episode/saves/save_json.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace quillora::episode {
namespace {

/// Decodes one UTF-8 sequence at `i` and moves past it; a broken one gives U+FFFD and one byte.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    // A plain char may be signed, and a negative value would spoil the shifts and comparisons
    // below.
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    // The high bits of the first byte give the length: 0xC3 shifted by 5 is 6, so 2 bytes. A stray
    // continuation byte such as 0x80 fits no case and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the first byte, 0x1F for two bytes. For C3 A9 that leaves
    // 3, and 3 << 6 joined with 0x29 is U+00E9.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
        // Only one byte is skipped, so C3 41 gives U+FFFD and then a proper 'A'.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return code;
}

void AppendText(std::string& out, const std::string& text) {
    out += '"';
    // The loop has no step of its own; NextCodePoint moves `i` by at least one byte.
    for (size_t i = 0; i < text.size();) {
        const char32_t code = NextCodePoint(text, i);
        switch (code) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\b':
                out += "\\b";
                break;
            default:
                if (code >= 0x20 && code <= 0x7E) {
                    out += static_cast<char>(code);
                } else if (code > 0xFFFF) {
                    const char32_t offset = code - 0x10000;
                    out += fmt::format("\\u{:04X}\\u{:04X}", 0xD800 + (offset >> 10), 0xDC00 + (offset & 0x3FF));
                } else {
                    out += fmt::format("\\u{:04X}", static_cast<unsigned>(code));
                }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, float value) {
    // JSON has no notation for NaN or infinity, so both must be replaced before formatting.
    if (std::isnan(value)) {
        value = 0.0f;
    } else if (std::isinf(value)) {
        value = std::copysign(std::numeric_limits<float>::max(), value);
    }
    std::string text = fmt::format("{:.15G}", static_cast<double>(value));
    // 3 becomes "3.0", while a text with an exponent, such as 1.00000002004088E+20, stays. The
    // search for a capital E relies on the G format.
    if (text.find_first_of(".E") == std::string::npos) {
        text += ".0";
    }
    out += text;
}

}  // namespace

std::string SaveJson(const engine::Expressions& variables) {
    std::string out = "{\"fvar\":{";
    bool first = true;
    for (const auto& [name, value] : variables.Variables) {
        out += first ? "" : ",";
        first = false;
        AppendText(out, name);
        out += ':';
        AppendNumber(out, value);
    }
    out += "},\"svar\":{";
    // Set again, or the second object would open with a comma.
    first = true;
    for (const auto& [name, value] : variables.StringVariables) {
        out += first ? "" : ",";
        first = false;
        AppendText(out, name);
        out += ':';
        AppendText(out, value);
    }
    out += "}}";
    return out;
}

}  // namespace quillora::episode
