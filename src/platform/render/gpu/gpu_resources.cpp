/*
 * Copies textures and meshes to OpenGL ES on first use and draws from those copies. BindTexture
 * compares revisions and sends what is pending through Upload and ApplySampling; Framebuffer goes
 * through BindTexture first, so that a render target has storage before it is attached. DrawMesh
 * builds one vertex array for a mesh and then reuses it. Both maps hold weak keys ordered by
 * owner, so an entry does not keep its texture or mesh alive and ReleaseUnused can drop it later.
 * The methods need a current context and leave their bindings changed.
 */
#include "platform/render/gpu/gpu_resources.h"

namespace quillora::inline platform {
namespace {

GLenum CompressedFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::ETC2_RGBA1:
            return GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2;
        case TextureFormat::ETC2_RGBA8:
            return GL_COMPRESSED_RGBA8_ETC2_EAC;
        default:
            // Every ETC1 block is an ETC2 block as well.
            return GL_COMPRESSED_RGB8_ETC2;
    }
}

GLint Wrap(WrapMode mode) {
    return mode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

// Puts the attributes one after another in a single buffer instead of interleaving them: the size
// so far is the offset, and stride 0 means tightly packed. Four values of three floats take 48
// bytes, so the next attribute starts at 48. An empty list leaves its array disabled, and the
// shader then reads the constant value of that attribute.
template <class Value>
void AppendAttribute(Bytes& buffer, Attribute attribute, const std::vector<Value>& values) {
    if (values.empty()) {
        return;
    }
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, Value::length(), GL_FLOAT, GL_FALSE, 0, BufferOffset(buffer.size()));
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
    buffer.insert(buffer.end(), first, first + values.size() * sizeof(Value));
}

/// Gives the byte offset of each submesh.
template <class Index>
std::vector<size_t> UploadIndices(const MeshData& data) {
    std::vector<Index> all;
    std::vector<size_t> offsets;
    for (const auto& indices : data.submeshes) {
        // Counted in bytes, as glDrawElements wants it: after a submesh of 6 indices of 16 bits
        // the next one starts at 12.
        offsets.push_back(all.size() * sizeof(Index));
        all.insert(all.end(), indices.begin(), indices.end());
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Index)), all.data(),
                 GL_STATIC_DRAW);
    return offsets;
}

}  // namespace

void GpuResources::BindTexture(const std::shared_ptr<const Texture>& texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (texture->m_externalName != 0) {
        // Binding a deleted name would create a new, empty texture under it, so such a name binds
        // none instead. Textures with an external name get no entry in the map and no upload.
        glBindTexture(GL_TEXTURE_2D, glIsTexture(texture->m_externalName) == GL_TRUE ? texture->m_externalName : 0);
        return;
    }
    DeviceTexture& device = m_textures[texture];
    glBindTexture(GL_TEXTURE_2D, device.name);
    // Revision 0 marks an entry that has never been filled, which counts on a texture's own
    // revision being above 0.
    if (device.revision != texture->Revision()) {
        Upload(*texture, device.revision == 0);
        ApplySampling(*texture);
        device.revision = texture->Revision();
    }
}

void GpuResources::Upload(const Texture& texture, bool isNew) {
    // Takes the pixels out of the texture, so they are sent once and freed when this returns. Both
    // lists may be empty: a new texture then gets storage without contents, while an older one
    // keeps its pixels and has only its sampling set again.
    const auto [plain, raw] = std::exchange(texture.m_pending, {});
    if (isNew && plain.empty() && raw.empty()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // The sum is the number of levels because at most one of the lists is filled; with both
    // filled, the index would run past the end of the first.
    for (int level = 0; level < std::ssize(plain) + std::ssize(raw); ++level) {
        // A side stops at one pixel: 256 by 64 at level 7 is 2 by 1, since 64 >> 7 would give 0.
        const int width = std::max(1, texture.Width() >> level);
        const int height = std::max(1, texture.Height() >> level);
        if (!plain.empty()) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         plain[level].Pixels().data());
        } else if (texture.Format() == TextureFormat::RGBAFloat) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, raw[level].data());
        } else {
            glCompressedTexImage2D(GL_TEXTURE_2D, level, CompressedFormat(texture.Format()), width, height, 0,
                                   static_cast<GLsizei>(raw[level].size()), raw[level].data());
        }
    }
    // The smaller levels are made here rather than by the driver: a software driver compiles a shader for that on
    // the first texture, which would hold up the first frame that shows pictures by a tenth of a second.
    if (texture.m_generateMips && plain.size() == 1) {
        Bitmap level = plain.front().HalfSize();
        for (int index = 1; index < texture.MipCount(); ++index, level = level.HalfSize()) {
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.Width(), level.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.Pixels().data());
        }
    }
    // Without this limit a texture that lacks the smaller levels counts as incomplete under a
    // mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.MipCount() - 1);
}

void GpuResources::ApplySampling(const Texture& texture) {
    // OpenGL ES cannot filter floats.
    const bool point = texture.Filter() == FilterMode::Point || texture.Format() == TextureFormat::RGBAFloat;
    const GLint filter = point ? GL_NEAREST : GL_LINEAR;
    const GLint mipFilter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // With a single level there are no mipmaps to choose from, so the plain filter is used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.MipCount() > 1 ? mipFilter : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(texture.WrapU()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(texture.WrapV()));
}

GLuint GpuResources::Framebuffer(const TexturePtr& target, bool needsDepth) {
    // Makes the entry and its storage, at the price of changing what unit 0 has bound.
    BindTexture(target, 0);
    DeviceTexture& device = m_textures[target];
    // Only a call that attaches something leaves the framebuffer bound, so the caller has to bind
    // the name it gets back.
    if (!device.framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, device.framebuffer.emplace());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, device.name, 0);
    }
    if (needsDepth && !device.depth) {
        glBindRenderbuffer(GL_RENDERBUFFER, device.depth.emplace());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->Width(), target->Height());
        // The framebuffer may date from an earlier call with another one bound since, and the
        // depth buffer would then be attached to that one.
        glBindFramebuffer(GL_FRAMEBUFFER, *device.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *device.depth);
    }
    return *device.framebuffer;
}

// The vertex array is bound first because it records the attribute pointers and the index buffer.
// The pointers may be set before the data arrives, as they keep only the buffer and an offset. The
// index width chosen here has to match the one in DrawMesh.
GpuResources::DeviceMesh::DeviceMesh(const Mesh& mesh) {
    const MeshData& data = mesh.Data();
    glBindVertexArray(layout);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    Bytes buffer;
    AppendAttribute(buffer, ATTRIBUTE_POSITION, data.positions);
    AppendAttribute(buffer, ATTRIBUTE_UV, data.uv);
    AppendAttribute(buffer, ATTRIBUTE_COLOR, data.colors);
    AppendAttribute(buffer, ATTRIBUTE_NORMAL, data.normals);
    AppendAttribute(buffer, ATTRIBUTE_UV2, data.uv2);
    AppendAttribute(buffer, ATTRIBUTE_TANGENT, data.tangents);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(buffer), buffer.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    submeshOffsets = mesh.HasWideIndices() ? UploadIndices<std::uint32_t>(data) : UploadIndices<std::uint16_t>(data);
}

void GpuResources::DrawMesh(const MeshPtr& mesh, size_t submesh) {
    // The device mesh is built only when the key is absent, so the mesh's data is read for upload
    // just once.
    const DeviceMesh& device = m_meshes.try_emplace(mesh, *mesh).first->second;
    glBindVertexArray(device.layout);
    // Meshes without colours read this white. It belongs to the context and not to the vertex
    // array, so it is set before the draw; an enabled colour array takes precedence.
    glVertexAttrib4f(ATTRIBUTE_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Data().submeshes[submesh].size()),
                   mesh->HasWideIndices() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   BufferOffset(device.submeshOffsets[submesh]));
}

void GpuResources::ReleaseUnused() {
    // An expired key keeps its place in the order by owner, so the maps stay sorted until the
    // entries go, taking their device objects with them.
    const auto isOrphan = [](const auto& entry) { return entry.first.expired(); };
    std::erase_if(m_textures, isOrphan);
    std::erase_if(m_meshes, isOrphan);
}

}  // namespace quillora::inline platform
