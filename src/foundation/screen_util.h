#pragma once

#include "platform/core/math.h"
#include "platform/scene/object.h"

/// The size of the screen, in pixels, and the part of it that nothing covers.
namespace quillora::inline foundation::ScreenUtil {

int width();
int height();
/// Width over height; 1 while there is no height.
float aspect();

/// In pixels from the bottom-left corner.
Rect GetSafeArea();
bool IsNotSafeScreen();
/// Fits the object's rectangle to the safe area; an object without one is only logged.
void ApplySafeArea(const Handle<Object>& transform);
/// The offsets from the anchors that fit a rectangle to `safeArea` on a screen of `screen` pixels. A notch at the top
/// counts for half, so the content stays centred between a notch and a bar.
std::pair<Vec2, Vec2> SafeAreaOffsets(const Rect& safeArea, Vec2 screen);

}  // namespace quillora::inline foundation::ScreenUtil
