/*
 * Carries out a recorded draw list with OpenGL ES. The window's context must exist before the
 * Device, whose members create OpenGL names as they are built. Execute uploads the list's vertices
 * and indices once, then takes the passes in order: BeginPass binds the target, copies and clears,
 * and Draw picks a program, sets the state and issues each batch. Texels are read back by drawing
 * into a render target through that same path and then reading its framebuffer.
 */
#include "platform/render/gpu/gpu.h"

#include <algorithm>
#include <cstddef>

#include "platform/device/window.h"
#include "platform/render/gpu/gpu_program.h"

namespace quillora::inline platform {
namespace {

void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

// The factors expect colours already multiplied by their alpha, hence GL_ONE for the source. With
// Alpha, a source of 0.5 at alpha 0.5 over 0.8 gives 0.5 + 0.8 * 0.5 = 0.9.
void ApplyBlend(BlendMode mode) {
    SetEnabled(GL_BLEND, mode != BlendMode::Opaque);
    const GLenum source = mode == BlendMode::Multiply ? GL_DST_COLOR : GL_ONE;
    GLenum destination = GL_ONE_MINUS_SRC_ALPHA;
    if (mode == BlendMode::Additive) {
        destination = GL_ONE;
    } else if (mode == BlendMode::Screen) {
        destination = GL_ONE_MINUS_SRC_COLOR;
    }
    // Light that is added covers nothing, and so leaves a render target's alpha alone.
    const bool covers = mode != BlendMode::Additive && mode != BlendMode::Screen;
    // Alpha has factors of its own: where a mode covers, 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(source, destination, covers ? GL_ONE : GL_ZERO, covers ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
}

void ApplyScissor(const std::optional<Rect>& scissor) {
    SetEnabled(GL_SCISSOR_TEST, scissor.has_value());
    if (scissor) {
        // Clamping comes before the conversion, since a float too large for an int has no defined
        // result. It also cuts correctly at the edge: -5 to 20 becomes 0 to 20, not a width of 25.
        const auto corner = [](Vec2 point) { return glm::ivec2(glm::round(glm::clamp(point, 0.0f, 65536.0f))); };
        const glm::ivec2 origin = corner(scissor->min);
        // OpenGL rejects a negative size, so a rectangle turned inside out becomes an empty one
        // that lets nothing through.
        const glm::ivec2 size = glm::max(corner(scissor->max) - origin, 0);
        glScissor(origin.x, origin.y, size.x, size.y);
    }
}

// OpenGL keeps its state between draws, so each batch sets all of this anew. Its scissor takes the
// place of the pass's.
void ApplyState(const DrawList::Batch& batch) {
    ApplyBlend(batch.blend);
    ApplyScissor(batch.clip.scissor);
    SetEnabled(GL_DEPTH_TEST, batch.material->GetShader()->depthTest);
    // Clockwise triangles count as the front here, the reverse of OpenGL's default.
    const CullMode cull = batch.material->Cull();
    SetEnabled(GL_CULL_FACE, cull != CullMode::Off);
    glCullFace(cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // A mirroring transform turns the winding round.
    glFrontFace(cull != CullMode::Off && glm::determinant(batch.transform) < 0.0f ? GL_CCW : GL_CW);
}

// Giving the buffer new storage each time lets the driver keep the old contents for draws still
// under way, rather than wait for them. The buffer stays bound.
template <class T>
void Stream(GLenum kind, GLuint buffer, const std::vector<T>& values) {
    glBindBuffer(kind, buffer);
    glBufferData(kind, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STREAM_DRAW);
}

}  // namespace

class Gpu::Device {
public:
    // An attribute pointer remembers the buffer bound at that moment, so `m_vertices` is bound
    // first. Later uploads refill the same buffer and the layout stays valid.
    Device() {
        glBindVertexArray(m_layout);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
        const auto describe = [](Attribute attribute, int count, GLenum type, size_t offset) {
            // Bytes are normalised, so 255 reaches the shader as 1.0, while floats pass unchanged.
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, count, type, type != GL_FLOAT, sizeof(Vertex), BufferOffset(offset));
        };
        describe(ATTRIBUTE_POSITION, 3, GL_FLOAT, offsetof(Vertex, position));
        describe(ATTRIBUTE_UV, 2, GL_FLOAT, offsetof(Vertex, uv));
        describe(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
        describe(ATTRIBUTE_DARK, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, dark));
        // Dithering could alter the values that are written, and Read has to return exact texels.
        glDisable(GL_DITHER);
        glDepthFunc(GL_LEQUAL);
    }

    void Execute(const DrawList& list, const TexturePtr& screen) {
        m_resources.ReleaseUnused();
        // The index buffer's binding belongs to the vertex array, so the layout must be bound
        // before the indices are streamed.
        glBindVertexArray(m_layout);
        Stream(GL_ARRAY_BUFFER, m_vertices, list.Vertices());
        Stream(GL_ELEMENT_ARRAY_BUFFER, m_indices, list.Indices());
        const auto& passes = list.Passes();
        for (size_t i = 0; i < passes.size(); ++i) {
            // A pass's batches end where the next pass's begin. With first batches 0, 3 and 3 and
            // five batches in all, the passes draw 0 to 2, none, and 3 to 4.
            const size_t end = i + 1 < passes.size() ? passes[i + 1].firstBatch : list.Batches().size();
            const auto batches = std::span(list.Batches()).subspan(passes[i].firstBatch, end - passes[i].firstBatch);
            const bool needsDepth =
                std::ranges::any_of(batches, [](const auto& batch) { return batch.material->GetShader()->depthTest; });
            BeginPass(list, passes[i], screen, needsDepth);
            for (const DrawList::Batch& batch : batches) {
                // Mesh batches have an index count of zero, so they are recognised by their mesh.
                if (batch.mesh || batch.indexCount > 0) {
                    Draw(batch, passes[i].viewProjection);
                }
            }
        }
    }

    // Reads the size from the texture, so `target` must not be null. Four bytes per pixel keep the
    // rows free of padding under OpenGL's default alignment.
    Bitmap ReadTarget(const TexturePtr& target) {
        Bitmap bitmap(target->Width(), target->Height());
        glBindFramebuffer(GL_FRAMEBUFFER, m_resources.Framebuffer(target, false));
        glReadPixels(0, 0, bitmap.Width(), bitmap.Height(), GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels().data());
        return bitmap;
    }

private:
    void BeginPass(const DrawList& list, const DrawList::Pass& pass, const TexturePtr& screen, bool needsDepth) {
        const auto framebufferOf = [&](const TexturePtr& target, bool depth) {
            const TexturePtr& actual = target ? target : screen;
            // Framebuffer 0 is the window's own.
            return actual ? m_resources.Framebuffer(actual, depth) : 0;
        };
        const GLuint source = pass.copyOf ? framebufferOf(*pass.copyOf, false) : 0;
        const glm::ivec2 size = list.SizeOf(pass.target);
        glBindFramebuffer(GL_FRAMEBUFFER, framebufferOf(pass.target, needsDepth));
        glViewport(0, 0, size.x, size.y);
        // The scissor also bounds the copy and the clearing.
        ApplyScissor(pass.scissor);
        if (pass.copyOf) {
            const Vec2 from = list.SizeOf(*pass.copyOf);
            const Rect part = pass.copyPart.value_or(WHOLE_TEXTURE);
            const glm::ivec2 low = glm::round(part.min * from);
            const glm::ivec2 high = glm::round(part.max * from);
            // Only the reading side moves; the clear and the draws below still go to the target.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            // Stretches the part over the whole target, and the scissor trims what is written.
            glBlitFramebuffer(low.x, low.y, high.x, high.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        if (const auto& color = pass.clear) {
            // The clear colour is multiplied by its alpha, like everything ApplyBlend works with:
            // red at alpha 0.5 is stored as (0.5, 0, 0, 0.5).
            glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (needsDepth) {
            // Depth starts afresh in each pass that tests it, so earlier passes into the same
            // target hide nothing.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }

    void Draw(const DrawList::Batch& batch, const Mat4& viewProjection) {
        const ShaderPtr& shader = batch.material->GetShader();
        const bool masked = batch.clip.mask != nullptr;
        // Compiles on first use only. A program that failed stays in the map too, so its error is
        // logged once and its batches are skipped.
        GpuProgram& program = m_programs.try_emplace({shader, masked}, *shader, masked).first->second;
        if (!program.IsUsable()) {
            return;
        }
        ApplyState(batch);
        program.Apply(batch, viewProjection, m_resources);
        if (batch.mesh) {
            m_resources.DrawMesh(batch.mesh, batch.submesh);
            // The next batch of the list's own triangles reads its vertices through this layout.
            glBindVertexArray(m_layout);
        } else {
            // The indices already count from the start of the vertex buffer, so only the byte
            // offset is needed: first index 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           BufferOffset(batch.firstIndex * sizeof(std::uint32_t)));
        }
    }

    GpuResources m_resources;
    std::map<std::pair<ShaderPtr, bool>, GpuProgram> m_programs;
    GlVertexArray m_layout;
    GlBuffer m_vertices;
    GlBuffer m_indices;
};

Gpu::Gpu() {
    // The Device calls OpenGL as soon as it is built, which needs a current context.
    Shared<Window>().RequireContext();
    m_device = std::make_unique<Device>();
}

// Defined here because the unique_ptr needs the complete Device to delete it.
Gpu::~Gpu() = default;

void Gpu::Execute(const DrawList& list, const TexturePtr& screen) {
    m_device->Execute(list, screen);
}

Bitmap Gpu::Read(const std::shared_ptr<const Texture>& texture, glm::ivec2 origin, glm::ivec2 size) {
    // Drawn into a target first, because a compressed texture cannot be read directly.
    const MaterialPtr copy = Material::Create("Texels");
    copy->SetVector("_Origin", {origin, 0.0f, 0.0f});
    const TexturePtr target = Texture::RenderTarget(size.x, size.y);
    DrawList list;
    // Blit's default blend is Opaque, so the texels replace the target's contents without mixing.
    // The list needs no Reset, as nothing in it refers to the screen.
    list.Blit(std::const_pointer_cast<Texture>(texture), target, copy);
    Execute(list);
    return m_device->ReadTarget(target);
}

Bitmap Gpu::ReadScreen(const TexturePtr& screen) {
    Bitmap bitmap = m_device->ReadTarget(screen);
    bitmap.DropAlpha();
    return bitmap;
}

int Gpu::MaxTextureSize() const {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void Gpu::Finish() {
    glFinish();
}

}  // namespace quillora::inline platform
