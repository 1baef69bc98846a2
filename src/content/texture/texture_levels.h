#pragma once

#include <functional>

#include "platform/render/texture/texture.h"

// What the three texture decoders share: the count of a texture's levels, and the texture that they all make.
namespace quillora::content::detail {

/// The levels that a full chain from this size down to 1 x 1 has.
int MaxLevelCount(int width, int height);
/// Made once from raw levels, largest first, with clamped wrapping.
TexturePtr MakeTexture(int width, int height, TextureFormat format, ByteView levels, bool mipmapped);
/// The decoder's result, or null after any failure.
TexturePtr OrNull(const std::function<TexturePtr()>& decode);

}  // namespace quillora::content::detail
