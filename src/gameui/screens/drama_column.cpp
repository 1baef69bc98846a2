/*
 * Refits the widget's width to its parent's in the late update, and writes it only when the
 * parent's width has changed.
 */
#include "gameui/screens/drama_column.h"

#include <algorithm>

#include "platform/scene/component_type.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::gameui {

void DramaColumn::Describe(ComponentType<DramaColumn>& type) {
    type.Field("maxWidth", &DramaColumn::maxWidth).Field("margin", &DramaColumn::margin);
}
REGISTER_COMPONENT(DramaColumn, Component);

void DramaColumn::OnLateUpdate() {
    const Handle<Object> parent = Owner().Parent();
    const Handle<RectTransform> parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>();
    if (!parentRect || !rect || parentRect->Size().x == m_parentWidth) {
        return;
    }
    m_parentWidth = parentRect->Size().x;
    // With the default fields a parent 600 wide gives 600 - 2 * 20 = 560, one 1000 wide gives 680,
    // and one narrower than 40 gives 0.
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, std::clamp(m_parentWidth - 2.0f * margin, 0.0f, maxWidth));
}

}  // namespace quillora::gameui
