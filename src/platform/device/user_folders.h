#pragma once

#include "platform/core/files.h"

namespace quillora::inline platform {

/// The app's own folders in the user's home, by the XDG conventions.
Path UserDataFolder();
Path UserCacheFolder();

/// Readies the folder as one of the app's own (PrepareOwnFolder). Throws an Error that names it when files cannot be
/// written there.
void RequireWritableFolder(const Path& folder);

}  // namespace quillora::inline platform
