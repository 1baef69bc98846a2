/*
 * Keeps a renderer's material and copies a shared one when the renderer first asks for its own.
 */
#include "platform/render/components/renderer.h"

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

void Renderer::Describe(ComponentType<Renderer>& type) {
    type.Property("material", &Renderer::SharedMaterial, &Renderer::SetMaterial)
        .Field("sortingOrder", &Renderer::sortingOrder);
}
REGISTER_COMPONENT(Renderer, Component);

void Renderer::SetMaterial(MaterialPtr material) {
    // Ownership lasts only if the same material is set again; another may be shared.
    m_ownsMaterial = m_ownsMaterial && material == m_material;
    m_material = std::move(material);
}

Material& Renderer::OwnMaterial() {
    if (!std::exchange(m_ownsMaterial, true)) {
        m_material = (m_material ? m_material : Material::Default())->Clone();
    }
    return *m_material;
}

}  // namespace quillora::inline platform
