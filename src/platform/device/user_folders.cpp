/*
 * Works out the app's data and cache folders from the environment and checks that a folder can be
 * written to.
 */
#include "platform/device/user_folders.h"

#include <cstdlib>

#include <unistd.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

Path FolderOf(const char* variable, const char* belowHome) {
    const char* chosen = std::getenv(variable);
    const char* home = std::getenv("HOME");
    // A relative path in the variable is ignored. With XDG_CACHE_HOME unset and HOME=/home/u, the
    // cache is /home/u/.cache/quillora.
    const Path root = chosen && Path(chosen).is_absolute() ? Path(chosen) : Path(home ? home : ".") / belowHome;
    return root / "quillora";
}

}  // namespace

Path UserDataFolder() {
    return FolderOf("XDG_DATA_HOME", ".local/share");
}

Path UserCacheFolder() {
    return FolderOf("XDG_CACHE_HOME", ".cache");
}

void RequireWritableFolder(const Path& folder) {
    PrepareOwnFolder(folder);
    // Creating a file needs search permission on the folder as well as write permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        throw Error("cannot write to the folder {}: {}", folder.string(), std::generic_category().message(errno));
    }
}

}  // namespace quillora::inline platform
