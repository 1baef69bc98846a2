#pragma once

#include "platform/widgets/selectable.h"

namespace quillora::inline platform {

/// A control that does something when it is clicked.
class Button : public Selectable, public PointerClickHandler {
public:
    static void Describe(ComponentType<Button>& type);

    /// Clicks it from code, as the pointer would, if it is interactable.
    void Press();
    void OnPointerClick(PointerEvent& event) override;

    /// Its template binding first, then the listeners that code connected.
    Signal<> onClick;
};

}  // namespace quillora::inline platform
