/*
 * Draws a mesh one submesh at a time, pairing each with a material by position. The base class
 * keeps the first material and this class the rest.
 */
#include "platform/render/components/mesh_renderer.h"

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

REGISTER_COMPONENT(MeshRenderer, Renderer);

void MeshRenderer::Draw(DrawList& list) {
    // The shorter list decides: three submeshes with one further material draw two.
    const size_t count = mesh ? std::min(mesh->Data().submeshes.size(), m_furtherMaterials.size() + 1) : 0;
    for (size_t i = 0; i < count; ++i) {
        const MaterialPtr& material = i == 0 ? SharedMaterial() : m_furtherMaterials[i - 1];
        list.AddMesh(material ? material : Material::Default(), Owner().WorldMatrix(), mesh, i);
    }
}

std::vector<MaterialPtr> MeshRenderer::Materials() const {
    std::vector<MaterialPtr> materials = m_furtherMaterials;
    // The first is inserted even when null, so that the others keep their positions.
    if (SharedMaterial() || !materials.empty()) {
        materials.insert(materials.begin(), SharedMaterial());
    }
    return materials;
}

void MeshRenderer::SetMaterials(std::vector<MaterialPtr> materials) {
    SetMaterial(materials.empty() ? nullptr : materials.front());
    m_furtherMaterials.assign(materials.begin() + (materials.empty() ? 0 : 1), materials.end());
}

}  // namespace quillora::inline platform
