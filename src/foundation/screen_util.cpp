#include "foundation/screen_util.h"

#include "platform/device/window.h"

namespace quillora::inline foundation::ScreenUtil {

int width() {
    return Shared<Window>().Width();
}

int height() {
    return Shared<Window>().Height();
}

float aspect() {
    return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
}

}  // namespace quillora::inline foundation::ScreenUtil
