/*
 * Refuses inconsistent geometry when a mesh is made, so that code reading its data later can count
 * on matching attribute lengths and valid indices.
 */
#include "platform/render/mesh.h"

#include "platform/core/error.h"

namespace quillora::inline platform {

Mesh::Mesh(MeshData data) : m_data(std::move(data)) {
    const size_t count = m_data.positions.size();
    for (const size_t length :
         {m_data.normals.size(), m_data.uv.size(), m_data.uv2.size(), m_data.colors.size(), m_data.tangents.size()}) {
        // A length of zero means that the attribute is absent.
        if (length != 0 && length != count) {
            throw Error("a mesh of {} vertices has an attribute of {} values", count, length);
        }
    }
    for (const auto& indices : m_data.submeshes) {
        for (const std::uint32_t index : indices) {
            // Without positions, any index at all throws.
            if (index >= count) {
                throw Error("a mesh of {} vertices has the index {}", count, index);
            }
        }
    }
}

}  // namespace quillora::inline platform
