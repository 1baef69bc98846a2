#pragma once

#include "platform/codec/json.h"
#include "platform/core/files.h"

namespace quillora::inline platform {

/// Reads a file that holds one JSON object. Every failure raises an Error that names the file.
Json ReadJsonObject(const Path& file);

}  // namespace quillora::inline platform
