#include "content/cache/shared_textures.h"

#include "content/resources/resources_provider.h"
#include "content/texture/dds_loader.h"
#include "content/texture/ktx_loader.h"
#include "content/texture/tga_loader.h"
#include "platform/core/log.h"

namespace quillora::content {
namespace {

constexpr double MIP_CHAIN_FACTOR = 1.4142135;
/// The smallest image whose first bytes can be taken for a BMP's.
constexpr size_t BMP_MINIMUM = 3;

std::int64_t DxtSize(std::int64_t w, std::int64_t h, std::int64_t blockBytes) {
    // Narrow textures count one block a row, and short ones four rows: an estimate that is kept as it always was.
    const std::int64_t bx = w < 5 ? 1 : w / 4;
    const std::int64_t ry = h < 5 ? 4 : h;
    return bx * ry / 4 * blockBytes;
}

std::int64_t Blocks(std::int64_t w, std::int64_t h) {
    return ((w + 3) / 4) * ((h + 3) / 4);
}

}  // namespace

void SharedTextures::SetLimitCount(int count) {
    m_limitCount = count;
    UnloadLeastUsed();
}

void SharedTextures::SetMemLimitCount(int bytes) {
    m_memLimitCount = bytes;
    UnloadLeastUsed();
}

bool SharedTextures::IsCacheFull() const {
    return (m_limitCount >= 0 && std::cmp_greater_equal(Count(), m_limitCount)) ||
           (m_memLimitCount > 0 && GetMemSize() >= m_memLimitCount);
}

std::int64_t SharedTextures::GetMemSize() const {
    std::int64_t total = 0;
    for (const auto& [name, holder] : Entries()) {
        total += GetMemSize(holder->res);
    }
    return total;
}

std::int64_t SharedTextures::GetMemSize(const TexturePtr& tex) {
    if (!tex) {
        return 0;
    }
    const std::int64_t top = GetMip0Size(*tex);
    return tex->MipCount() >= 2 ? static_cast<std::int64_t>(static_cast<double>(top) * MIP_CHAIN_FACTOR) : top;
}

std::int64_t SharedTextures::GetMip0Size(const Texture& tex) {
    return GetMip0Size(tex.Format(), tex.Width(), tex.Height(), SupportsTextureFormat(tex.Format()));
}

std::int64_t SharedTextures::GetMip0Size(TextureFormat format, std::int64_t w, std::int64_t h, bool supported) {
    if (!supported) {
        switch (format) {
            case TextureFormat::RGB24:
            case TextureFormat::RGB565:
            case TextureFormat::DXT1:
            case TextureFormat::PVRTC_RGB4:
            case TextureFormat::ETC_RGB4:
            case TextureFormat::ETC2_RGB:
                return w * h * 3;
            default:
                return w * h * 4;
        }
    }
    switch (format) {
        case TextureFormat::RGB24:
            return (w * 3 + 3) / 4 * 4 * h;
        case TextureFormat::RGB565:
        case TextureFormat::RGBA4444:
            return w * h * 2;
        case TextureFormat::DXT1:
            return DxtSize(w, h, 8);
        case TextureFormat::DXT5:
            return DxtSize(w, h, 16);
        case TextureFormat::PVRTC_RGB4:
        case TextureFormat::PVRTC_RGBA4:
            return (std::max<std::int64_t>(w, 8) * 4 * std::max<std::int64_t>(h, 8) + 7) / 8;
        case TextureFormat::ETC_RGB4:
        case TextureFormat::ETC2_RGB:
            return Blocks(w, h) * 8;
        case TextureFormat::ETC2_RGBA1:
        case TextureFormat::ETC2_RGBA8:
            return Blocks(w, h) * 16;
        default:
            return w * h * 4;
    }
}

TexturePtr SharedTextures::DecodeTexture(ByteView data, const std::string& name) {
    // The first test that matches chooses the decoder, and its failure is final.
    try {
        if (KTXLoader::IsKTXTexture(data)) {
            return KTXLoader::Decode(data);
        }
        if (DDSLoader::IsDDSTexture(data)) {
            return DDSLoader::Decode(data, -1);
        }
        if (data.size() >= BMP_MINIMUM && AsText(data).starts_with("BM")) {
            return Texture::Decode(data);
        }
        if (TGALoader::IsTGATexture(data)) {
            return TGALoader::Decode(data, -1);
        }
        return Texture::Decode(data);
    } catch (const std::exception& failure) {
        Log::Warning("The texture {} cannot be read: {}", name, failure.what());
        return nullptr;
    }
}

bool SharedTextures::ResourceLoad(const std::string& name, std::shared_ptr<Texture>& tex) {
    const std::optional<Bytes> data = ResourcesProvider::LoadData(name);
    if (!data) {
        return false;
    }
    tex = DecodeTexture(*data, name);
    if (!tex) {
        return false;
    }
    tex->SetName(name);
    return true;
}

void SharedTextures::ResourceDestroy(std::shared_ptr<Texture> tex) {
    // The built-in plain textures belong to the app. Any other goes with the last holder of its pointer, which is
    // normally this call; a widget that still shows it keeps it whole until it lets go.
    if (tex != Texture::White() && tex != Texture::Black()) {
        tex.reset();
    }
}

}  // namespace quillora::content
