#pragma once

#include "platform/core/files.h"

namespace quillora::content {

/// The file in the cache folder that holds these video bytes: "<MD5>.mp4", written unless a file of that name already
/// holds them. Such files are kept, so that a video shown again costs no write. Failures raise an Error.
Path TemporaryVideoFile(ByteView data);

}  // namespace quillora::content
