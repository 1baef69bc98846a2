#pragma once

#include "platform/scene/object.h"

namespace quillora::ui {

/// Keeps a dialog's panel inside the window whatever its shape: a panel taller or wider than the screen leaves room
/// for is drawn smaller, as a whole, so that its heading and its buttons stay in view; one that fits keeps its size.
/// A wide window gives a portrait layout little height, and a column of buttons may not fit it.
class PanelFit : public Component {
public:
    static void Describe(ComponentType<PanelFit>& type);

    /// The room kept clear between the panel and the screen's edges.
    float margin = 24.0f;

protected:
    void OnLateUpdate() override;
};

}  // namespace quillora::ui
