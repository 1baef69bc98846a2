#pragma once

#include <string_view>

#include "platform/render/texture/texture.h"

/// Reads DirectDraw Surface files: DXT1, DXT5, 8-bit alpha or luminance, and the common 16-, 24- and 32-bit layouts.
namespace quillora::content::DDSLoader {

bool IsDDSTexture(ByteView data);
/// Skips `mipmapBias` of the largest levels (a negative bias skips none). Null for a file that is rejected or damaged.
TexturePtr Load(ByteView data, int mipmapBias);
/// Load, with the reason for a failure as an Error.
TexturePtr Decode(ByteView data, int mipmapBias);

/// The first four bytes are the four characters of `s`.
bool fourCCEquals(ByteView bytes, std::string_view s);

}  // namespace quillora::content::DDSLoader
