#pragma once

#include <string>
#include <string_view>

#include "platform/widgets/image.h"

/// Small operations on widgets.
namespace quillora::ui::UIUtil {

/// Keeps the colour, changes only its alpha.
void SetAlpha(Image& image, float alpha);
void SetAlpha(RawImage& image, float alpha);
/// Keeps the child's local placement.
void SetParent(Object& child, Object& parent);
/// They leave the object at once, and their hooks run at the end of the frame.
void DestroyAllChildren(Object& obj);

}  // namespace quillora::ui::UIUtil

/// Colours to and from hexadecimal text.
namespace quillora::ui::UIUtils {

/// Red, green and blue as six upper-case digits; alpha is left out.
std::string colorToHex(Color color);
/// Reads "#RRGGBB" or "0xRRGGBBAA" and the like; alpha only from exactly eight digits. Throws for too few digits or
/// digits that are not hexadecimal.
Color hexToColor(std::string_view hex);

}  // namespace quillora::ui::UIUtils
