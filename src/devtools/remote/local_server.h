#pragma once

#include <string>
#include <vector>

#include "platform/core/task.h"

namespace quillora::devtools {

/// One asset of a chapter as the drama manifest lists it: where the content server has it, and the hash under
/// which the play looks for it.
struct LocalServerAsset {
    std::string Path;
    std::string Hash;
};

/// Fetches a chapter's assets from a local content server into the asset cache, one after the other: each from
/// `<ipaddress>/<Path>`, stored in the package's folder under the name that the play reads. An asset that would be
/// stored outside that folder, or a package name that is no plain file name, counts as a failed download. The
/// in-game loading screen, when there is one, shows the share fetched. True when every asset was stored.
Task<bool> DownloadAssetsFromLocalServer(std::string ipaddress, std::string packageName,
                                         std::vector<LocalServerAsset> assets);

}  // namespace quillora::devtools
