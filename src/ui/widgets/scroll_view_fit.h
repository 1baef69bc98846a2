#pragma once

#include "platform/scene/object.h"

namespace quillora::ui {

/// Sizes a scroll view in a dialog to what it holds and to the window: as tall as its content, no taller than
/// `maxHeight`, and short enough that the dialog's panel (the ancestor named "Window") stays `margin` clear of the
/// screen's top and bottom, whatever the window's shape. What does not fit is scrolled to. The view needs a
/// LayoutElement, whose preferred height this sets.
class ScrollViewFit : public Component {
public:
    static void Describe(ComponentType<ScrollViewFit>& type);

    /// The tallest that the view grows; 0 or less: as tall as the screen allows.
    float maxHeight = 0.0f;
    /// The shortest that it becomes, however little it holds or the screen has room.
    float minHeight = 120.0f;
    float margin = 24.0f;

protected:
    void OnLateUpdate() override;
};

}  // namespace quillora::ui
