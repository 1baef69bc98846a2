#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/files.h"

// Where a drama's downloaded files lie. Package names, hashes and file names come from the server and from downloaded
// manifests, so whoever reads, writes or deletes one of those files gets its path here, and nowhere else.
namespace quillora::content {

/// The longest file name that the system takes, in bytes.
inline constexpr size_t MAX_FILE_NAME = 255;

/// One name of a folder or a file: not empty, "." or "..", no longer than MAX_FILE_NAME, and without a slash,
/// backslash or NUL.
bool IsPlainFileName(std::string_view name);

/// <temporary cache>/assets/<package>; nothing unless the package name is a plain file name.
std::optional<Path> PackageAssetFolder(std::string_view packageName);
/// A file in that folder; nothing unless the name is a plain file name.
std::optional<Path> PackageAssetPath(std::string_view packageName, std::string_view fileName);
/// <temporary cache>/manifests/<package>/<hash>, under the same rules.
std::optional<Path> PackageManifestPath(std::string_view packageName, std::string_view hash);

/// Whether the resource name ends in one of GameResProvider::movFormats, in exactly that case.
bool IsVideoAsset(std::string_view assetPath);
/// The file name under which an asset is played: its hash, and for a video also "$" and its extension.
std::string StoredAssetName(std::string_view assetPath, std::string_view hash);

}  // namespace quillora::content
