#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

using Path = std::filesystem::path;

// Below the running app's data and cache folders nothing is followed through a symbolic link: the app makes none, so
// one found there was planted to lead its reads or writes elsewhere. The folders themselves may be links, the user's
// choice.

/// These throw an Error that names the file.
Bytes ReadFile(const Path& path);
std::string ReadTextFile(const Path& path);

/// Nothing when the file is missing or unreadable.
std::optional<Bytes> TryReadFile(const Path& path);

struct WriteOptions {
    /// The data is on the disk when the call returns. Off for files that can be fetched again, and after a stop signal.
    bool sync = true;
    /// The most that is handed to the system in one call.
    size_t pieceSize = SIZE_MAX;
};

/// Replaces the file in one step, creating its folders as MakeFolders does: a failure or a kill leaves the old file
/// whole. Only the owning user may read or write the new file. Throws an Error that names the file.
void WriteFile(const Path& path, ByteView data, WriteOptions options = {});
inline void WriteFile(const Path& path, std::string_view text, WriteOptions options = {}) {
    WriteFile(path, AsBytes(text), options);
}

/// Creates the folder and those that lead to it, each for its owner alone (0700). Below the app's folders a link or a
/// file where a folder belongs is removed and a folder made in its place, and a folder that others may enter becomes
/// the owner's alone. Throws an Error that names the folder.
void MakeFolders(const Path& folder);

/// Readies one of the app's own folders (its data or cache folder, the server's data folder): creates it as MakeFolders
/// does, makes it and every folder inside it the owner's alone, as an older build may have left them open to all, and
/// removes every link inside it. Throws an Error that names the folder.
void PrepareOwnFolder(const Path& root);

/// Whether `path`, once normalised, lies below `folder`. Links are not followed.
bool IsInside(const Path& path, const Path& folder);

/// The folder of the running program.
Path ProgramFolder();

}  // namespace quillora::inline platform
