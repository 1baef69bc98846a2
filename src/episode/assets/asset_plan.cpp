#include "episode/assets/asset_plan.h"

#include <algorithm>
#include <unordered_set>

#include "content/resources/asset_paths.h"

namespace quillora::episode::AssetPlan {

std::optional<Files> FilesOf(const AssetManifest& asset, std::string_view package) {
    std::optional<Path> fetched = content::PackageAssetPath(package, asset.Hash);
    std::optional<Path> stored = content::PackageAssetPath(package, content::StoredAssetName(asset.Path, asset.Hash));
    if (!fetched || !stored) {
        return std::nullopt;
    }
    return Files{std::move(*fetched), std::move(*stored)};
}

std::vector<AssetManifest> LaterChapterAssets(const EpisodeManifest& episode, const ChapterManifest& current) {
    std::vector<const ChapterManifest*> later;
    for (const ChapterManifest& chapter : episode.Chapters) {
        if (chapter.ChapterId > current.ChapterId) {
            later.push_back(&chapter);
        }
    }
    std::ranges::stable_sort(later, {}, &ChapterManifest::ChapterId);
    std::vector<AssetManifest> assets;
    std::unordered_set<std::string> seen;
    for (const ChapterManifest* chapter : later) {
        for (const AssetManifest& asset : chapter->Assets) {
            if (seen.insert(asset.Hash).second) {
                assets.push_back(asset);
            }
        }
    }
    return assets;
}

Downloads Choose(const std::vector<AssetManifest>& needed, const std::vector<AssetManifest>& ahead,
                 ResourceTable& resources, int limitMb, int roomMb) {
    Downloads downloads;
    const auto take = [&](const std::string& hash) {
        auto it = resources.find(hash);
        downloads.records.push_back(it->second);
        downloads.totalKb += std::max(0, it->second->Kb);
        resources.erase(it);
    };
    for (const AssetManifest& asset : needed) {
        if (resources.contains(asset.Hash)) {
            take(asset.Hash);
        }
    }
    for (const AssetManifest& asset : ahead) {
        auto it = resources.find(asset.Hash);
        if (it == resources.end()) {
            continue;
        }
        // A candidate that does not fit is passed over; a later, smaller one may still fit.
        const std::int64_t mb = (std::max(0, it->second->Kb) + downloads.totalKb) / 1024;
        if (mb < limitMb && mb < roomMb) {
            take(asset.Hash);
        }
    }
    downloads.lowSpace = roomMb < downloads.totalKb / 1024;
    return downloads;
}

}  // namespace quillora::episode::AssetPlan
