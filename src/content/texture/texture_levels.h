#pragma once

#include <functional>

#include "platform/render/texture/texture.h"

// What the three texture decoders share: checks of a file's declared sizes, and the texture that they all make.
namespace quillora::content::detail {

/// The levels that a full chain from this size down to 1 x 1 has.
int MaxLevelCount(int width, int height);
/// Throws unless both sides are from 1 to the largest that a texture may have.
void CheckSize(std::int64_t width, std::int64_t height);
/// Made once from raw levels, largest first, with clamped wrapping.
TexturePtr MakeTexture(int width, int height, TextureFormat format, ByteView levels, bool mipmapped);
/// The decoder's result, or null after any failure.
TexturePtr OrNull(const std::function<TexturePtr()>& decode);

}  // namespace quillora::content::detail
