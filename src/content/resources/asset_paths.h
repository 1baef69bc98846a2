#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/files.h"

// Where a drama's downloaded assets lie. Package names and hashes come from the server, so whoever reads, writes or
// deletes an asset gets its path here.
namespace quillora::content {

/// Not empty, "." or "..", and without a slash, backslash or NUL.
bool IsPlainFolderName(std::string_view name);

/// <temporary cache>/assets/<package>; nothing unless the package name is a plain folder name.
std::optional<Path> PackageAssetFolder(std::string_view packageName);
/// A file in that folder; nothing when the name would lead out of it.
std::optional<Path> PackageAssetPath(std::string_view packageName, std::string_view fileName);

/// Whether the resource name ends in one of GameResProvider::movFormats, in exactly that case.
bool IsVideoAsset(std::string_view assetPath);
/// The file name under which an asset is played: its hash, and for a video also "$" and its extension.
std::string StoredAssetName(std::string_view assetPath, std::string_view hash);

}  // namespace quillora::content
