#include "platform/widgets/button.h"

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

void Button::Describe(ComponentType<Button>& type) {
    type.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}
REGISTER_COMPONENT(Button, Selectable);

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Emit();
    }
}

void Button::OnPointerClick(PointerEvent& event) {
    if (event.button == MouseButton::Left) {
        Press();
    }
}

}  // namespace quillora::inline platform
