#pragma once

#include <list>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gpu/gpu_resources.h"

namespace quillora::inline platform {

/// A compiled shader, which knows the material properties that it reads.
class GpuProgram {
public:
    /// A shader that does not compile is logged once and then draws nothing.
    GpuProgram(const Shader& shader, bool masked);
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    ~GpuProgram();

    bool IsUsable() const { return m_usable; }
    /// Makes the program current, with every uniform and texture set for the batch.
    void Apply(const DrawList::Batch& batch, const Mat4& viewProjection, GpuResources& resources);

private:
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
        GLint length;
    };

    struct Block {
        std::string name;
        size_t length = 0;
        GlBuffer buffer;
    };

    void Compile(GLenum stage, const std::string& source, bool masked) const;
    void Link() const;
    void FindProperties();
    void ApplyProperties(const Material& material, GpuResources& resources);
    void ApplyMask(const ClipRegion& clip, GpuResources& resources) const;
    /// The values, cut or padded with zeros to the length.
    const float* Padded(std::span<const Vec4> values, size_t length);

    GLuint m_program = glCreateProgram();
    bool m_usable = false;
    GLint m_viewProjection = -1;
    GLint m_model = -1;
    GLint m_color = -1;
    GLint m_premultiplied = -1;
    GLint m_maskShape = -1;
    std::vector<Uniform> m_uniforms;
    std::list<Block> m_blocks;
    std::vector<Vec4> m_padded;
};

}  // namespace quillora::inline platform
