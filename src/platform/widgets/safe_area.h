#pragma once

#include "platform/scene/component.h"

namespace quillora::inline platform {

/// Keeps its rectangle to the part of the screen that nothing covers, so that a notch or a bar hides none of what
/// lies below. It belongs on a full-screen child of a canvas's root.
class SafeArea : public Component {
public:
    static void Describe(ComponentType<SafeArea>& type);

    /// Fits the rectangle now; it also does so before every layout.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnLateUpdate() override { Apply(); }
};

}  // namespace quillora::inline platform
