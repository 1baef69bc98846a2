#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace quillora::inline platform {

/// Triangles and what each vertex carries. An attribute is either absent or has one value for every position.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    /// Four floats that reach the shader unclamped; white when absent.
    std::vector<Vec4> colors;
    std::vector<Vec4> tangents;
    /// The indices of each submesh, three to a triangle. A renderer draws submesh i with its material i.
    std::vector<std::vector<std::uint32_t>> submeshes;
};

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

/// Geometry that is made once and kept on the graphics device. What changes every frame is better given to the draw
/// list directly, by a Renderer of its own.
class Mesh {
public:
    /// Throws for an attribute of the wrong length and for an index without a vertex.
    explicit Mesh(MeshData data);
    static MeshPtr Create(MeshData data) { return std::make_shared<const Mesh>(std::move(data)); }

    const MeshData& Data() const { return m_data; }
    /// Whether the indices need 32 bits on the device; otherwise they take 16.
    bool HasWideIndices() const { return m_data.positions.size() > 0xFFFF; }

private:
    MeshData m_data;
};

}  // namespace quillora::inline platform
