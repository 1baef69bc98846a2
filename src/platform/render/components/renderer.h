#pragma once

#include "platform/render/draw_list.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

/// A component that draws. Every camera that sees its object's layer draws it, by sorting order and then from far to
/// near; below a canvas it is drawn in hierarchy order instead. What one renderer draws stays together.
class Renderer : public Component {
public:
    static void Describe(ComponentType<Renderer>& type);

    /// Called for every frame in which it is active and enabled. It must not change the scene.
    virtual void Draw(DrawList& list) = 0;

    /// The material as it was set, which others may share. Absent: the default.
    const MaterialPtr& SharedMaterial() const { return m_material; }
    void SetMaterial(MaterialPtr material);
    /// A material that only this renderer uses; a shared one is copied first.
    Material& OwnMaterial();

    int sortingOrder = 0;

private:
    MaterialPtr m_material;
    bool m_ownsMaterial = false;
};

}  // namespace quillora::inline platform
