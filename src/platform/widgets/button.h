#pragma once

#include <vector>

#include "platform/device/input.h"
#include "platform/widgets/selectable.h"

namespace quillora::inline platform {

/// A control that does something when it is clicked, or when one of its keys is pressed while a click could reach it.
class Button : public Selectable, public PointerClickHandler {
public:
    static void Describe(ComponentType<Button>& type);

    /// Clicks it from code, as the pointer would, if it is interactable.
    void Press();
    void OnPointerClick(PointerEvent& event) override;

    /// Its template binding first, then the listeners that code connected.
    Signal<> onClick;
    /// Keys that press it as a click does, as long as nothing covers it: templates write "Escape" or "Space, Return".
    std::vector<Key> keys;
};

}  // namespace quillora::inline platform
