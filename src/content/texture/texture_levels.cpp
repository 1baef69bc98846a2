/*
 * Gives the texture decoders their shared steps: sizing a level chain, building the texture, and
 * turning a thrown failure into null.
 */
#include "content/texture/texture_levels.h"

#include <bit>

#include "platform/core/error.h"

namespace quillora::content::detail {

int MaxLevelCount(int width, int height) {
    // The larger side decides: 1024 x 512 gives bit_width(1024) = 11 levels.
    return std::bit_width(static_cast<unsigned>(std::max(width, height)));
}

TexturePtr MakeTexture(int width, int height, TextureFormat format, ByteView levels, bool mipmapped) {
    TexturePtr texture = Texture::FromRaw(width, height, format, levels, mipmapped);
    texture->SetWrap(WrapMode::Clamp, WrapMode::Clamp);
    return texture;
}

TexturePtr OrNull(const std::function<TexturePtr()>& decode) {
    try {
        return decode();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace quillora::content::detail
