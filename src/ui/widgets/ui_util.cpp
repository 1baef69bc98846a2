/*
 * Implements small helpers for image alpha, parenting and child removal, and converts colours to
 * and from hexadecimal text.
 */
#include "ui/widgets/ui_util.h"

#include <cmath>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::ui {

void UIUtil::SetAlpha(Image& image, float alpha) {
    image.color.a = alpha;
}

void UIUtil::SetAlpha(RawImage& image, float alpha) {
    image.color.a = alpha;
}

void UIUtil::SetParent(Object& child, Object& parent) {
    child.SetParent(parent, Keep::Local);
}

void UIUtil::DestroyAllChildren(Object& obj) {
    for (const Handle<Object>& child : obj.Children()) {
        Destroy(child);
    }
}

std::string UIUtils::colorToHex(Color color) {
    const auto byte = [](float channel) {
        // Clamping keeps a channel to two digits; 0.5 gives 127.5, which rounds to 128 and prints
        // as 80.
        return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

Color UIUtils::hexToColor(std::string_view hex) {
    const std::string digits = ReplaceAll(ReplaceAll(hex, "0x", ""), "#", "");
    if (digits.size() < 6) {
        throw Error("'{}' holds too few hexadecimal digits for a colour", hex);
    }
    const auto pair = [&](size_t at) {
        const std::string text = digits.substr(at, 2);
        // std::stoi alone would take "1g" as 1 and "+5" as 5, so both characters are checked
        // first.
        if (!std::isxdigit(static_cast<unsigned char>(text[0])) ||
            !std::isxdigit(static_cast<unsigned char>(text[1]))) {
            throw Error("'{}' in '{}' is not a hexadecimal byte", text, hex);
        }
        return static_cast<float>(std::stoi(text, nullptr, 16)) / 255.0f;
    };
    // "#FF8000" gives 1, about 0.502 and 0, with alpha 1. Seven digits also give alpha 1, the
    // seventh being ignored.
    return Color{pair(0), pair(2), pair(4), digits.size() == 8 ? pair(6) : 1.0f};
}

}  // namespace quillora::ui
