/*
 * Builds one OpenGL program from a shader, with or without its mask code, and feeds it the values
 * of each batch. The constructor compiles, links and then asks the program which uniforms and
 * blocks it has. Apply sets the fixed uniforms for view, model, colour and mask, then fills the
 * discovered ones from the material by name. Names that start with "u_" and `_MainTex` belong to
 * the fixed part and are kept out of the material's.
 */
#include "platform/render/gpu/gpu_program.h"

#include <array>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/error.h"
#include "platform/core/log.h"

namespace quillora::inline platform {
namespace {

constexpr int MAIN_TEXTURE_UNIT = 0;
constexpr int MASK_UNIT = 1;
// Units 0 and 1 are assigned once in the constructor; the material's textures are numbered upwards
// from here for each batch.
constexpr int FIRST_PROPERTY_UNIT = 2;
// Longer names and messages are cut off at this many bytes, the closing zero included.
constexpr int TEXT_LENGTH = 1024;

// The lower corner goes into x and y, the upper one into z and w.
Vec4 Corners(const Rect& rect) {
    return {rect.min, rect.max};
}

}  // namespace

// A shader that fails is logged instead of thrown onwards. The object then stays unusable and
// Device::Draw passes over its batches, so the rest of the frame is still drawn.
GpuProgram::GpuProgram(const Shader& shader, bool masked) {
    try {
        Compile(GL_VERTEX_SHADER, shader.vertexSource, masked);
        Compile(GL_FRAGMENT_SHADER, shader.fragmentSource, masked);
        Link();
    } catch (const Error& error) {
        Log::Error("the shader {} does not compile: {}", shader.name, error.what());
        return;
    }
    m_usable = true;
    // A uniform the shader lacks gets location -1, which OpenGL ignores when it is set, so none of
    // these needs a check.
    m_viewProjection = glGetUniformLocation(m_program, "u_viewProjection");
    m_model = glGetUniformLocation(m_program, "u_model");
    m_color = glGetUniformLocation(m_program, "u_color");
    m_premultiplied = glGetUniformLocation(m_program, "u_premultiplied");
    m_maskShape = glGetUniformLocation(m_program, "u_maskShape");
    // glUniform calls act on the program in use, so it must be current before the units are set.
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "_MainTex"), MAIN_TEXTURE_UNIT);
    glUniform1i(glGetUniformLocation(m_program, "u_mask"), MASK_UNIT);
    FindProperties();
}

GpuProgram::~GpuProgram() {
    glDeleteProgram(m_program);
}

void GpuProgram::Compile(GLenum stage, const std::string& source, bool masked) const {
    const GLuint shader = glCreateShader(stage);
    // The version must be the first line of the text, so the shader's own source must not bring
    // one. The definition follows it, ahead of all code that tests it.
    const std::array pieces = {"#version 300 es\n", masked ? "#define MASKED\n" : "", source.c_str()};
    glShaderSource(shader, pieces.size(), pieces.data(), nullptr);
    glCompileShader(shader);
    // Attaching before the status is checked means that a failed stage needs no clean-up of its
    // own: it goes when the destructor deletes the program.
    glAttachShader(m_program, shader);
    // It lives on while it is attached.
    glDeleteShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        std::array<char, TEXT_LENGTH> message{};
        glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
        throw Error(message.data());
    }
}

// Stages that compile on their own can still disagree about what one passes to the other, which
// shows only here.
void GpuProgram::Link() const {
    glLinkProgram(m_program);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        std::array<char, TEXT_LENGTH> message{};
        glGetProgramInfoLog(m_program, message.size(), nullptr, message.data());
        throw Error(message.data());
    }
}

void GpuProgram::FindProperties() {
    std::array<char, TEXT_LENGTH> text{};
    GLint count = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform{};
        glGetActiveUniform(m_program, i, text.size(), nullptr, &uniform.length, &uniform.type, text.data());
        const std::string_view name = text.data();
        // OpenGL reports an array by its first element, so "_Values[0]" is kept as "_Values", the
        // name the material is asked for. Without a bracket the whole name stays.
        uniform.name = name.substr(0, name.find('['));
        uniform.location = glGetUniformLocation(m_program, text.data());
        // The members of a block have no location.
        if (uniform.location >= 0 && !name.starts_with("u_") && name != "_MainTex") {
            m_uniforms.push_back(std::move(uniform));
        }
    }
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint bytes = 0;
        glGetActiveUniformBlockName(m_program, i, text.size(), nullptr, text.data());
        glGetActiveUniformBlockiv(m_program, i, GL_UNIFORM_BLOCK_DATA_SIZE, &bytes);
        // Blocks would otherwise all share binding point 0. ApplyProperties counts the points in
        // the order of `m_blocks`, so that order must stay as it is here.
        glUniformBlockBinding(m_program, i, i);
        Block& block = m_blocks.emplace_back();
        block.name = text.data();
        // The length is counted in vectors of 16 bytes: a block of 160 bytes takes 10.
        block.length = bytes / sizeof(Vec4);
    }
}

// Everything is set again for each batch, because batches with different materials can share one
// program.
void GpuProgram::Apply(const DrawList::Batch& batch, const Mat4& viewProjection, GpuResources& resources) {
    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // For the list's own triangles this is the identity, as their vertices are in world space
    // already.
    glUniformMatrix4fv(m_model, 1, GL_FALSE, glm::value_ptr(batch.transform));
    // The list's own vertices have the material's colour in them already.
    const Color color = batch.mesh ? batch.material->GetColor() : Color::White();
    glUniform4f(m_color, color.r, color.g, color.b, color.a);
    glUniform1f(m_premultiplied, batch.texture->IsPremultiplied() ? 1.0f : 0.0f);
    resources.BindTexture(batch.texture, MAIN_TEXTURE_UNIT);
    // The same condition chose the masked variant in Device::Draw, so the program has its mask
    // code exactly when a mask is set here.
    if (batch.clip.mask) {
        ApplyMask(batch.clip, resources);
    }
    ApplyProperties(*batch.material, resources);
}

void GpuProgram::ApplyMask(const ClipRegion& clip, GpuResources& resources) const {
    const NineSlice& shape = clip.maskShape;
    // The shader receives these as one array of four vectors, so their order must match the way it
    // reads them.
    const std::array rects = {Corners(shape.outer), Corners(shape.inner), Corners(shape.outerUv),
                              Corners(shape.innerUv)};
    glUniform4fv(m_maskShape, rects.size(), glm::value_ptr(rects[0]));
    resources.BindTexture(clip.mask, MASK_UNIT);
}

// Makes the array exactly as long as the shader declares it: 3 values for a length of 8 are
// followed by 5 zero vectors, and surplus values are cut. OpenGL thus never reads past the end.
// The pointer holds until the next call, and `length` must be at least 1.
const float* GpuProgram::Padded(std::span<const Vec4> values, size_t length) {
    m_padded.assign(values.begin(), values.end());
    m_padded.resize(length, Vec4(0.0f));
    return glm::value_ptr(m_padded[0]);
}

void GpuProgram::ApplyProperties(const Material& material, GpuResources& resources) {
    int unit = FIRST_PROPERTY_UNIT;
    for (const auto& [name, location, type, length] : m_uniforms) {
        const Vec4 value = material.GetVector(name);
        if (type == GL_SAMPLER_2D) {
            const TexturePtr texture = material.GetTexture(name);
            // A texture the material does not have is replaced by white, so the unit never keeps
            // one from an earlier batch.
            resources.BindTexture(texture ? texture : Texture::White(), unit);
            glUniform1i(location, unit++);
        } else if (type == GL_FLOAT_VEC4) {
            // Only vectors of four are filled as arrays; the smaller types below take the leading
            // components of a single value.
            glUniform4fv(location, length, length > 1 ? Padded(material.GetVectorArray(name), length) : &value.x);
        } else if (type == GL_FLOAT_VEC3) {
            glUniform3fv(location, 1, &value.x);
        } else if (type == GL_FLOAT_VEC2) {
            glUniform2fv(location, 1, &value.x);
        } else if (type == GL_FLOAT) {
            glUniform1f(location, value.x);
        } else if (type == GL_INT) {
            glUniform1i(location, material.GetInt(name));
        }
    }
    GLuint binding = 0;
    for (const Block& block : m_blocks) {
        // This also makes the buffer the current GL_UNIFORM_BUFFER, which is the one that
        // glBufferData then fills.
        glBindBufferBase(GL_UNIFORM_BUFFER, binding++, block.buffer);
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(block.length * sizeof(Vec4)),
                     Padded(material.GetVectorArray(block.name), block.length), GL_STREAM_DRAW);
    }
}

}  // namespace quillora::inline platform
