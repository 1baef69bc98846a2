#pragma once

#include <string>

#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"

// Helpers for the widgets of the interface.
namespace quillora::inline foundation::inline QuilloraMethodExtensions {

/// Does nothing when the text is gone.
inline void SetText(const Handle<Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

/// The image named "Background" on or below the toggle, inactive ones included.
Handle<Image> GetBackground(Toggle& toggle);
/// The image named "Checkmark" on or below the toggle, inactive ones included.
Handle<Image> GetCheckMark(Toggle& toggle);

}  // namespace quillora::inline foundation::inline QuilloraMethodExtensions
