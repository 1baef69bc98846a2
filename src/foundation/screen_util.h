#pragma once

/// The size of the screen, in pixels.
namespace quillora::inline foundation::ScreenUtil {

int width();
int height();
/// Width over height; 1 while there is no height.
float aspect();

}  // namespace quillora::inline foundation::ScreenUtil
