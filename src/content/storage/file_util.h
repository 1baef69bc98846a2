#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/storage/json_item.h"
#include "platform/codec/digest.h"
#include "platform/core/files.h"

/// Helpers for paths, folders, hashes and the text of files.
namespace quillora::content::FileUtil {

/// Where packaging puts its output, relative to the project.
inline constexpr std::string_view BUILD_PATH = "build/release";
inline constexpr std::string_view BUILD_RESOURCES_PATH = "build/release/resources";
inline constexpr std::string_view BUILD_SAMPLE_PATH = "build/release/sample";

/// Joins the parts that are present; an absolute part replaces what came before it.
std::string CombinePath(const std::vector<std::optional<std::string>>& paths);
/// The text before the last slash or backslash. Without one, a name with a dot is a file and gives the empty text.
std::string GetDirectoryPath(std::string_view path);
/// The text before the last dot, wherever that is, unless it is the first character.
std::string GetPathWithoutExtension(std::string_view path);
/// The file name's text from its last dot on: ".png" for "a.png" and for ".png" itself, nothing for "a" and "a.".
std::string GetExtension(const Path& path);
/// The folder that holds the active scene's file.
Path GetCurrentScenePath();

/// Creates the folder that holds the file `path` as MakeFolders does. False when it cannot.
bool CreateDirectoryIfNotExist(const Path& path);
/// Deletes a folder with all that is in it, read-only or not, without following links. Answers whether it is gone.
bool Delete(const Path& targetDirectoryPath);
/// Removes whatever lies at `path` unless it is a regular file, such as a folder or a link (not what it leads to), and
/// answers whether a regular file is there. For a file that is about to be written or fetched, so that it can land in
/// its place. Raises nothing.
bool RemoveUnlessFile(const Path& path);
/// The files with one of these extensions (dot included, compared exactly): a folder's own, then its sub-folders'.
std::vector<Path> GetFiles(const Path& path, const std::vector<std::string>& extensions);

/// MD5 in lower-case hexadecimal. A file that cannot be read raises an Error.
std::string CalcMd5(const Path& path);
std::string CalcMd5(ByteView bytes);
Md5Digest GetHash(std::string_view text);
std::string GetHashString(std::string_view text);

/// Decodes as the byte-order mark says, or as UTF-8 without one. Trailing NULs, a cipher's padding, are removed.
std::string GetTextWithoutBOM(ByteView bytes);
inline std::string GetTextWithoutBOM(std::string_view textAsset) {
    return GetTextWithoutBOM(AsBytes(textAsset));
}

/// Writes the object's JSON text as UTF-8 after a byte-order mark, creating the file's folders. False when the file
/// cannot be written.
bool WriteClassData(const JsonItem& data, const Path& path);
/// Hands the JSON text of the file to `data`. False, with a warning that names the file unless it is missing, when the
/// file is missing or does not describe such an object.
bool ReadClassData(const Path& path, JsonItem& data);
/// The object that the file describes; nothing when it is missing or does not describe one.
template <std::derived_from<JsonItem> T>
std::optional<T> ReadClassData(const Path& path) {
    T data;
    return ReadClassData(path, data) ? std::optional<T>(std::move(data)) : std::nullopt;
}

}  // namespace quillora::content::FileUtil
