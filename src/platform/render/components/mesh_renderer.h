#pragma once

#include <vector>

#include "platform/render/components/renderer.h"

namespace quillora::inline platform {

/// Draws a mesh, each submesh with its own material.
class MeshRenderer : public Renderer {
public:
    void Draw(DrawList& list) override;

    /// One for each submesh; the first is the renderer's material. A submesh without one is not drawn.
    std::vector<MaterialPtr> Materials() const;
    void SetMaterials(std::vector<MaterialPtr> materials);

    MeshPtr mesh;

private:
    std::vector<MaterialPtr> m_furtherMaterials;
};

}  // namespace quillora::inline platform
