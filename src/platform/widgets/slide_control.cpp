/*
 * Stores a constrained value for a slider or scroll bar, and turns a screen point into a place
 * along the track.
 */
#include "platform/widgets/slide_control.h"

#include "platform/widgets/canvas.h"

namespace quillora::inline platform {

void SlideControl::Set(float value, bool notify) {
    const float constrained = Constrain(value);
    const bool changed = constrained != m_value;
    m_value = constrained;
    // Runs even for an unchanged value, since a new range can move the parts without changing it.
    Place();
    if (changed && notify) {
        onValueChanged.Emit(m_value);
    }
}

std::optional<float> SlideControl::Along(const RectTransform& area, Vec2 screen) const {
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (!canvas) {
        return {};
    }
    const std::optional<Vec2> local = canvas->ScreenToLocal(area, screen);
    const int axis = IsHorizontal() ? 0 : 1;
    const Rect rect = area.LocalRect();
    if (!local || rect.Size()[axis] <= 0.0f) {
        return {};
    }
    // With min 10 and length 200, a local 60 gives 0.25, or 0.75 when reversed.
    const float along = ((*local)[axis] - rect.min[axis]) / rect.Size()[axis];
    return IsReversed() ? 1.0f - along : along;
}

}  // namespace quillora::inline platform
