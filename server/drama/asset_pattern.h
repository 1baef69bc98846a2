#pragma once

#include <string_view>

namespace quillora::server {

/// Whether `pattern` names the resource itself or a folder above it. `*` and `?` stay within one folder; `**` crosses
/// folders.
bool MatchesAssetPattern(std::string_view pattern, std::string_view resourceName);

}  // namespace quillora::server
