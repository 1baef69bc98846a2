/*
 * Sends left clicks and calls from code through the same check in `Press`, which alone emits
 * `onClick`. It also registers the component and reads key names from text.
 */
#include "platform/widgets/button.h"

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

static void ReadField(Key& key, std::string_view text, const FieldContext&) {
    const std::optional<Key> named = KeyNamed(text);
    if (!named) {
        // Thrown before the assignment, so `key` keeps its old value.
        throw Error("'{}' is not a key that the app knows", text);
    }
    key = *named;
}

void Button::Describe(ComponentType<Button>& type) {
    type.Field("onClick", &Button::onClick).Field("keys", &Button::keys).Method("Press", &Button::Press);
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
