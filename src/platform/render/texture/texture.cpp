/*
 * Builds textures from bitmaps, picture files, raw levels or existing OpenGL names, and holds
 * pixels in m_pending until they reach the graphics device. New textures come from Make, whose
 * constructor checks the size, and the factories then set what tells them apart. Raw data goes
 * through LoadLevels, both at first and on Update. Later changes to wrapping, filter or pixels
 * raise m_revision. AlphaAt and ReadPixels use pending plain pixels when there are any and
 * otherwise ask the shared Gpu.
 */
#include "platform/render/texture/texture.h"

#include <algorithm>
#include <bit>

#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/render/gpu/gpu.h"

namespace quillora::inline platform {
namespace {

TexturePtr PlainTexture(std::string name, Pixel color) {
    TexturePtr texture = Texture::FromBitmap(Bitmap(4, 4, color));
    texture->SetName(std::move(name));
    return texture;
}

struct BuiltInTextures {
    TexturePtr white = PlainTexture("White", {255, 255, 255, 255});
    TexturePtr black = PlainTexture("Black", {0, 0, 0, 255});
};

// Counts the levels from full size down to 1 x 1 by the longer side: 256 x 64 gives 9, and 5 x 3
// gives 3 (sides of 5, 2 and 1).
int FullMipCount(int width, int height) {
    return std::bit_width<unsigned>(std::max(width, height));
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format) : m_width(width), m_height(height), m_format(format) {
    // This also refuses an empty Bitmap, whose sides are 0.
    if (width < 1 || height < 1 || width > Bitmap::MAX_SIDE || height > Bitmap::MAX_SIDE) {
        throw Error("a texture cannot be {} x {} pixels", width, height);
    }
}

TexturePtr Texture::Make(int width, int height, TextureFormat format) {
    // std::make_shared cannot reach the private constructor. The shared_ptr must own the object
    // from the start, because AlphaAt and ReadPixels call shared_from_this.
    return TexturePtr(new Texture(width, height, format));
}

TexturePtr Texture::FromBitmap(Bitmap bitmap) {
    TexturePtr texture = Make(bitmap.Width(), bitmap.Height(), TextureFormat::RGBA32);
    // Opacity has to be read before the next line moves the pixels away.
    texture->m_opaque = bitmap.IsOpaque();
    texture->m_pending.plain.push_back(std::move(bitmap));
    return texture;
}

TexturePtr Texture::FromPremultiplied(Bitmap bitmap, bool generateMips) {
    TexturePtr texture = FromBitmap(std::move(bitmap));
    texture->m_premultiplied = true;
    texture->m_generateMips = generateMips;
    // The full count is set although only the largest level is pending; m_generateMips records
    // that the others are to be generated.
    texture->m_mipCount = generateMips ? FullMipCount(texture->m_width, texture->m_height) : 1;
    return texture;
}

TexturePtr Texture::Decode(ByteView file) {
    return FromBitmap(Bitmap::Decode(file));
}

TexturePtr Texture::Decode(ByteView file, int maxWidth, int maxHeight) {
    return FromBitmap(Bitmap::Decode(file, maxWidth, maxHeight));
}

TexturePtr Texture::FromRaw(int width, int height, TextureFormat format, ByteView data, bool mipmapped) {
    TexturePtr texture = Make(width, height, format);
    texture->LoadLevels(data, mipmapped);
    return texture;
}

TexturePtr Texture::RenderTarget(int width, int height) {
    TexturePtr texture = Make(width, height, TextureFormat::RGBA32);
    texture->m_premultiplied = true;
    return texture;
}

TexturePtr Texture::RenderTarget(Vec2 size, const TexturePtr& previous) {
    // A null `previous` is no match, and neither is a larger target: only the exact size is
    // reused.
    return previous && previous->Size() == size ? previous
                                                : RenderTarget(static_cast<int>(size.x), static_cast<int>(size.y));
}

TexturePtr Texture::External(int width, int height, TextureFormat format, unsigned glName) {
    TexturePtr texture = Make(width, height, format);
    texture->m_externalName = glName;
    return texture;
}

const TexturePtr& Texture::White() {
    return Shared<BuiltInTextures>().white;
}

const TexturePtr& Texture::Black() {
    return Shared<BuiltInTextures>().black;
}

// Cuts `data` into consecutive levels, halving each side but never below 1: 8 x 2 is followed by 4
// x 1, 2 x 1 and 1 x 1. The levels gather in a local, so a throw leaves the texture as it was.
void Texture::LoadLevels(ByteView data, bool mipmapped) {
    PendingLevels levels;
    const int wanted = mipmapped ? FullMipCount(m_width, m_height) : 1;
    int count = 0;
    for (; count < wanted; ++count) {
        const int width = std::max(1, m_width >> count);
        const int height = std::max(1, m_height >> count);
        const std::size_t size = TextureLevelSize(m_format, width, height);
        if (data.size() < size && count == 0) {
            throw Error("a {} x {} texture needs {} bytes, not {}", width, height, size, data.size());
        }
        // Only the first level is required; data that ends later just gives a shorter chain, and
        // an incomplete last level is dropped.
        if (data.size() < size) {
            break;
        }
        if (IsUploadedAsIs(m_format)) {
            levels.raw.emplace_back(data.data(), data.data() + size);
        } else {
            levels.plain.push_back(ExpandPixels(m_format, width, height, data));
        }
        data = data.subspan(size);
    }
    m_mipCount = count;
    // Opacity is worked out from plain pixels alone, so a format uploaded as it is counts as not
    // opaque whatever its texels hold.
    m_opaque = !levels.plain.empty() && levels.plain.front().IsOpaque();
    m_pending = std::move(levels);
}

void Texture::SetWrap(WrapMode u, WrapMode v) {
    m_wrapU = u;
    m_wrapV = v;
    ++m_revision;
}

void Texture::SetFilter(FilterMode filter) {
    m_filter = filter;
    ++m_revision;
}

void Texture::Update(ByteView data) {
    // Runs before the revision grows, so data that is too short throws without announcing a
    // change. The texture has one level afterwards, however many it had.
    LoadLevels(data, false);
    ++m_revision;
}

void Texture::UpdateExternal(unsigned glName) {
    m_externalName = glName;
    ++m_revision;
}

float Texture::AlphaAt(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // An opaque texture is answered without a read from the device.
    if (m_opaque) {
        return 1.0f;
    }
    // Pending raw levels do not count here, since their texels are not plain pixels; such a
    // texture is read through the Gpu.
    if (!m_pending.plain.empty()) {
        return m_pending.plain.front().At(x, y).ToColor().a;
    }
    return Shared<Gpu>().Read(shared_from_this(), {x, y}, {1, 1}).At(0, 0).ToColor().a;
}

Bitmap Texture::ReadPixels() const {
    if (!m_pending.plain.empty()) {
        return m_pending.plain.front();
    }
    return Shared<Gpu>().Read(shared_from_this(), {0, 0}, {m_width, m_height});
}

}  // namespace quillora::inline platform
