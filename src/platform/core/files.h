#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

using Path = std::filesystem::path;

/// These throw an Error that names the file.
Bytes ReadFile(const Path& path);
std::string ReadTextFile(const Path& path);

/// Nothing when the file is missing or unreadable.
std::optional<Bytes> TryReadFile(const Path& path);

struct WriteOptions {
    /// The data is on the disk when the call returns. Off for files that can be fetched again.
    bool sync = true;
    /// The most that is handed to the system in one call.
    size_t pieceSize = SIZE_MAX;
};

/// Replaces the file in one step, creating its folders: a failure or a kill leaves the old file whole. Only the owning
/// user may read or write the new file. Throws an Error that names the file.
void WriteFile(const Path& path, ByteView data, WriteOptions options = {});
inline void WriteFile(const Path& path, std::string_view text, WriteOptions options = {}) {
    WriteFile(path, AsBytes(text), options);
}

/// Whether `path`, once normalised, lies below `folder`. Links are not followed.
bool IsInside(const Path& path, const Path& folder);

/// The folder of the running program.
Path ProgramFolder();

}  // namespace quillora::inline platform
