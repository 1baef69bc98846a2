/*
 * Clamps the handle size of both bars of the owner's scroll view into minSize..maxSize in each
 * late update, doing nothing when the owner has no ScrollRect.
 */
#include "ui/widgets/scrollbar_handle_sizer.h"

#include <algorithm>

#include "platform/scene/component_type.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/scrollbar.h"

namespace quillora::ui {

void ScrollbarHandleSizer::Describe(ComponentType<ScrollbarHandleSizer>& type) {
    type.Field("minSize", &ScrollbarHandleSizer::minSize).Field("maxSize", &ScrollbarHandleSizer::maxSize);
}
REGISTER_COMPONENT(ScrollbarHandleSizer, Component);

void ScrollbarHandleSizer::OnLateUpdate() {
    const Handle<ScrollRect> view = Owner().GetComponent<ScrollRect>();
    if (!view) {
        return;
    }
    for (const Handle<Scrollbar>& bar : {view->horizontalScrollbar, view->verticalScrollbar}) {
        if (bar) {
            const float size = std::clamp(bar->Size(), minSize, maxSize);
            // Written only when out of range: with the defaults, 0.02 becomes 0.08, while 0.5
            // stays as it is.
            if (size != bar->Size()) {
                bar->SetSize(size);
            }
        }
    }
}

}  // namespace quillora::ui
