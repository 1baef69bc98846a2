#include "gameui/screens/progress_bar.h"

#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"

namespace quillora::gameui {

void ProgressBar::Describe(ComponentType<ProgressBar>& type) {
    type.Field("FillBar", &ProgressBar::FillBar)
        .Field("label", &ProgressBar::label)
        .Field("value", &ProgressBar::value);
}
REGISTER_COMPONENT(ProgressBar, Component);

void ProgressBar::OnUpdate() {
    // Only a change is written, so a bar that stands still does not make the screen draw again.
    if (value == m_shown) {
        return;
    }
    m_shown = value;
    if (FillBar) {
        FillBar->Owner().SetLocalScale(Vec3(value, 1.0f, 0.0f));
    }
    if (label) {
        label->SetText(FormatNumber(value * 100.0f) + "%");
    }
}

}  // namespace quillora::gameui
