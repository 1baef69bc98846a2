#include "foundation/screen_util.h"

#include "platform/device/window.h"
#include "platform/widgets/rect_transform.h"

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

Rect GetSafeArea() {
    return Shared<Window>().SafeArea();
}

bool IsNotSafeScreen() {
    const Vec2 size = GetSafeArea().Size();
    return size.x != static_cast<float>(width()) || size.y != static_cast<float>(height());
}

std::pair<Vec2, Vec2> SafeAreaOffsets(const Rect& safeArea, Vec2 screen) {
    const Vec2 origin = safeArea.min;
    const Vec2 size = safeArea.Size();
    float difference = screen.y - size.y;
    if (difference > 0.0f) {
        difference *= 0.5f;
    }
    Log::Debug("SSI - difference: {}", difference);
    return {origin, Vec2(origin.x + size.x - screen.x, difference + (origin.y + size.y - screen.y))};
}

void ApplySafeArea(const Handle<Object>& transform) {
    if (!transform) {
        return;
    }
    Log::Debug("ApplySafeArea to  {}", transform->Name());
    const Handle<RectTransform> rect = transform->GetComponent<RectTransform>();
    if (!rect) {
        Log::Debug("{} has no rectangle to fit to the safe area", transform->Name());
        return;
    }
    const Rect safeArea = GetSafeArea();
    Log::Debug("SSI - SafeArea X:{}, Y:{}, Width:{}, Height:{}", safeArea.min.x, safeArea.min.y, safeArea.Size().x,
               safeArea.Size().y);
    Log::Debug("SSI - Screen Width:{}, Height:{}", width(), height());
    const auto [lowerLeft, upperRight] =
        SafeAreaOffsets(safeArea, Vec2(static_cast<float>(width()), static_cast<float>(height())));
    rect->SetOffsetMin(lowerLeft);
    rect->SetOffsetMax(upperRight);
}

}  // namespace quillora::inline foundation::ScreenUtil
