#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture/bitmap.h"
#include "platform/render/texture/texture_format.h"

namespace quillora::inline platform {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

enum class WrapMode { Clamp, Repeat };
enum class FilterMode { Bilinear, Point };

/// A picture that can be drawn, or drawn into. It lives as long as someone holds it. Its pixels move to the graphics
/// device when it is first drawn, so making one needs no window. Row 0 is the bottom row.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    static TexturePtr FromBitmap(Bitmap bitmap);
    /// For the interface's own art and text: colours already multiplied by alpha filter without dark fringes.
    static TexturePtr FromPremultiplied(Bitmap bitmap, bool generateMips = false);
    /// From the bytes of a PNG, JPEG or BMP file. Throws when they cannot be decoded.
    static TexturePtr Decode(ByteView file);
    /// The same, scaled down as it is decoded to fit within `maxWidth` x `maxHeight`.
    static TexturePtr Decode(ByteView file, int maxWidth, int maxHeight);
    /// From raw levels, largest first; with `mipmapped`, as many as the data holds. Throws for an impossible size and
    /// for data shorter than the first level.
    static TexturePtr FromRaw(int width, int height, TextureFormat format, ByteView data, bool mipmapped = false);
    /// Something for a camera or an image effect to draw into.
    static TexturePtr RenderTarget(int width, int height);
    /// `previous` if it has this size, else a new target.
    static TexturePtr RenderTarget(Vec2 size, const TexturePtr& previous);
    /// Stands for an OpenGL texture that someone else made and will delete.
    static TexturePtr External(int width, int height, TextureFormat format, unsigned glName);
    static TexturePtr LoadResource(const std::string& path);
    /// Starts decoding a built-in picture on a thread of its own, for the Resources::Load that will ask for it.
    static void Prefetch(const std::string& path);
    /// The built-in plain textures, one of each for the running app.
    static const TexturePtr& White();
    static const TexturePtr& Black();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Vec2 Size() const { return {m_width, m_height}; }
    /// The format that the texture was made from, also when it was expanded.
    TextureFormat Format() const { return m_format; }
    int MipCount() const { return m_mipCount; }

    WrapMode WrapU() const { return m_wrapU; }
    WrapMode WrapV() const { return m_wrapV; }
    void SetWrap(WrapMode u, WrapMode v);
    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode filter);

    /// Replaces the pixels with one level of raw data of the same size and format, such as a video's next frame.
    void Update(ByteView data);
    /// Points an external texture at `glName` and tells the renderer that its pixels changed.
    void UpdateExternal(unsigned glName);

    /// The alpha of one texel, 0 to 1, whatever the format; coordinates outside the texture are clamped.
    float AlphaAt(int x, int y) const;
    /// A copy of the largest level. Slow: it may have to wait for the graphics device.
    Bitmap ReadPixels() const;

    bool IsOpaque() const { return m_opaque; }
    bool IsPremultiplied() const { return m_premultiplied; }
    /// Grows whenever the texture would draw differently.
    std::uint64_t Revision() const { return m_revision; }

private:
    friend class GpuResources;

    /// Levels that have not reached the graphics device yet: plain pixels, or bytes that it takes as they are.
    struct PendingLevels {
        std::vector<Bitmap> plain;
        std::vector<Bytes> raw;
    };

    Texture(int width, int height, TextureFormat format);
    static TexturePtr Make(int width, int height, TextureFormat format);
    void LoadLevels(ByteView data, bool mipmapped);

    std::string m_name;
    int m_width;
    int m_height;
    TextureFormat m_format;
    int m_mipCount = 1;
    WrapMode m_wrapU = WrapMode::Clamp;
    WrapMode m_wrapV = WrapMode::Clamp;
    FilterMode m_filter = FilterMode::Bilinear;
    bool m_opaque = false;
    bool m_premultiplied = false;
    bool m_generateMips = false;
    unsigned m_externalName = 0;
    std::uint64_t m_revision = 1;
    mutable PendingLevels m_pending;
};

}  // namespace quillora::inline platform
