#pragma once

#include "platform/scene/object.h"

namespace quillora::ui {

/// Keeps the handles of a scroll view's bars between a smallest and a largest share of their track, so that the handle
/// of a very long text can still be caught and that of a short one still looks like a handle.
class ScrollbarHandleSizer : public Component {
public:
    static void Describe(ComponentType<ScrollbarHandleSizer>& type);

    float minSize = 0.08f;
    float maxSize = 1.0f;

protected:
    void OnLateUpdate() override;
};

}  // namespace quillora::ui
