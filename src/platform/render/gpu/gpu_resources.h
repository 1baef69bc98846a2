#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/render/gpu/gl_object.h"
#include "platform/render/mesh.h"
#include "platform/render/texture/texture.h"

namespace quillora::inline platform {

/// The device's copies of textures and meshes. Each is made on first use and goes once its owner has gone.
class GpuResources {
public:
    void BindTexture(const std::shared_ptr<const Texture>& texture, int unit);
    /// The framebuffer that draws into a render target. It gets a depth buffer when one is first asked for.
    GLuint Framebuffer(const TexturePtr& target, bool needsDepth);
    void DrawMesh(const MeshPtr& mesh, size_t submesh);
    void ReleaseUnused();

private:
    struct DeviceTexture {
        GlTexture name;
        std::uint64_t revision = 0;
        std::optional<GlFramebuffer> framebuffer;
        std::optional<GlRenderbuffer> depth;
    };

    struct DeviceMesh {
        explicit DeviceMesh(const Mesh& mesh);

        GlVertexArray layout;
        GlBuffer vertices;
        GlBuffer indices;
        std::vector<size_t> submeshOffsets;
    };

    static void Upload(const Texture& texture, bool isNew);
    static void ApplySampling(const Texture& texture);

    std::map<std::weak_ptr<const Texture>, DeviceTexture, std::owner_less<>> m_textures;
    std::map<std::weak_ptr<const Mesh>, DeviceMesh, std::owner_less<>> m_meshes;
};

}  // namespace quillora::inline platform
