#pragma once

#include "platform/scene/object.h"

namespace quillora::inline platform {

/// Makes the renderers below its object one picture while it is see-through: a camera draws them into a picture of
/// their own and lays that over the rest at `alpha`, so the parts of a figure that fades never show through each
/// other. Inside another one that is see-through it only lends its alpha to the outer picture.
class RenderGroup : public Component {
public:
    static void Describe(ComponentType<RenderGroup>& type);

    /// Whether its renderers are drawn apart now.
    bool Composes() const { return alpha < 1.0f && IsActiveAndEnabled(); }

    float alpha = 1.0f;
};

}  // namespace quillora::inline platform
