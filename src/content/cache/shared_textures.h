#pragma once

#include "content/cache/shared_resources2.h"
#include "platform/render/texture/texture.h"

namespace quillora::content {

/// The cache of textures by resource name, limited by its number of entries and by an estimate of their memory. It
/// recognises KTX, DDS, BMP and TGA files by their bytes; anything else must be a PNG or JPEG.
///
/// A count limit of 0 keeps only the texture loaded last, since eviction comes before a load; a negative one sets no
/// limit. A memory limit of 0 or less sets none.
class SharedTextures : public SharedResources2<Texture> {
public:
    int LimitCount() const { return m_limitCount; }
    void SetLimitCount(int count);
    int MemLimitCount() const { return m_memLimitCount; }
    void SetMemLimitCount(int bytes);

    /// The estimated bytes of all cached textures.
    std::int64_t GetMemSize() const;
    /// A mipmapped texture counts its top level times the square root of 2.
    static std::int64_t GetMemSize(const TexturePtr& tex);
    /// The bytes of the top level as the device holds it: formats that it lacks are expanded to plain pixels.
    static std::int64_t GetMip0Size(const Texture& tex);
    /// The same for a device that has the format or lacks it.
    static std::int64_t GetMip0Size(TextureFormat format, std::int64_t w, std::int64_t h, bool supported);

    /// The texture decoded from these bytes; null when they are not a picture. The name only goes into the log.
    static TexturePtr DecodeTexture(ByteView data, const std::string& name);

protected:
    bool IsCacheFull() const override;
    bool ResourceLoad(const std::string& name, std::shared_ptr<Texture>& tex) override;
    void ResourceDestroy(std::shared_ptr<Texture> tex) override;

private:
    int m_limitCount = 0;
    int m_memLimitCount = 0;
};

}  // namespace quillora::content
