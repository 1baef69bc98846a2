#pragma once

#include <utility>

#include <GLES3/gl3.h>

namespace quillora::inline platform {

/// Owns one OpenGL name of a kind that is made and deleted in arrays.
template <auto Generate, auto Delete>
class GlObject {
public:
    GlObject() { Generate(1, &m_name); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { Delete(1, &m_name); }

    operator GLuint() const { return m_name; }

private:
    GLuint m_name = 0;
};

using GlTexture = GlObject<glGenTextures, glDeleteTextures>;
using GlBuffer = GlObject<glGenBuffers, glDeleteBuffers>;
using GlFramebuffer = GlObject<glGenFramebuffers, glDeleteFramebuffers>;
using GlRenderbuffer = GlObject<glGenRenderbuffers, glDeleteRenderbuffers>;
using GlVertexArray = GlObject<glGenVertexArrays, glDeleteVertexArrays>;

/// The locations that Shaders/Common.vert gives the attributes of a vertex.
enum Attribute : GLuint {
    ATTRIBUTE_POSITION,
    ATTRIBUTE_UV,
    ATTRIBUTE_COLOR,
    ATTRIBUTE_DARK,
    ATTRIBUTE_NORMAL,
    ATTRIBUTE_UV2,
    ATTRIBUTE_TANGENT
};

/// OpenGL takes an offset into the bound buffer in the guise of a pointer.
inline const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace quillora::inline platform
