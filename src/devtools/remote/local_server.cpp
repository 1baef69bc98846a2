/*
 * Downloads a list of assets, awaiting each before the next starts, and reports progress to the
 * loading screen. A failed asset does not end the loop: the rest are still tried, and the failure
 * is remembered for the result.
 */
#include "devtools/remote/local_server.h"

#include "content/download/download_manager.h"
#include "content/resources/asset_paths.h"
#include "gameui/game_ui_manager.h"
#include "gameui/screens/loading_ui.h"
#include "platform/core/log.h"

namespace quillora::devtools {

namespace {

void ShowProgress(float rate) {
    // Looked up on every call, because the interface may come or go while a download is awaited.
    const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance();
    if (ui && ui->Loading) {
        ui->Loading->Progress(rate);
    }
}

}  // namespace

Task<bool> DownloadAssetsFromLocalServer(std::string ipaddress, std::string packageName,
                                         std::vector<LocalServerAsset> assets) {
    const int total = static_cast<int>(assets.size());
    int cnt = 0;
    bool downloadSuccess = true;
    const Handle<content::DownloadManager> manager = content::DownloadManager::Instance();
    for (const LocalServerAsset& asset : assets) {
        // Both names come from the server: the file must stay inside the package's folder of the asset cache.
        const std::optional<Path> file =
            content::PackageAssetPath(packageName, content::StoredAssetName(asset.Path, asset.Hash));
        if (!file || !manager) {
            Log::Warning("Not fetching {} of package {}: {}", asset.Path, packageName,
                         manager ? "it would lie outside the asset cache" : "there is no download manager");
            downloadSuccess = false;
            continue;
        }
        const bool stored = co_await manager->DownloadAssetAsync(ipaddress + "/" + asset.Path, *file, {{"retry", 3}});
        if (!stored) {
            downloadSuccess = false;
            continue;
        }
        // Counts stored assets only, so with one of four failing the progress ends at 0.75.
        ++cnt;
        ShowProgress(static_cast<float>(cnt) / static_cast<float>(total));
    }
    if (!downloadSuccess) {
        co_return false;
    }
    // An empty list also gets here, without the division in the loop, and counts as success.
    ShowProgress(1.0f);
    co_return true;
}

}  // namespace quillora::devtools
