#pragma once

#include "platform/render/texture/texture.h"

/// Reads KTX files (version 1, little-endian) of the formats that the app's art is exported in.
namespace quillora::content::KTXLoader {

/// The file's identifier, in its first 12 bytes.
bool IsKTXTexture(ByteView data);
/// Null for a file that is rejected or damaged.
TexturePtr Load(ByteView data);
/// Load, with the reason for a failure as an Error.
TexturePtr Decode(ByteView data);

}  // namespace quillora::content::KTXLoader
