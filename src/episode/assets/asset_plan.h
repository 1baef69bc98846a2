#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/master_records.h"
#include "episode/manifest/quillora_manifest.h"
#include "platform/core/ordered_map.h"

// Which files a chapter still needs, which later ones may be fetched ahead, and what a batch of downloads costs. All
// of it is decided from the manifest, the files on disk and the server's resource records, before anything is fetched.
namespace quillora::episode::AssetPlan {

using ResourceTable = OrderedMap<std::string, std::shared_ptr<data::DramaResourceMasterData>>;

/// Whether the asset is a video, which the player reads under a name of its own.
bool IsVideo(const AssetManifest& asset);
/// The name under which the asset is kept: its hash, and for a video "$" and the extension too.
std::string StoredName(const AssetManifest& asset);

/// The assets of the episode's later chapters in chapter order, each hash once, the first kept.
std::vector<AssetManifest> LaterChapterAssets(const EpisodeManifest& episode, const ChapterManifest& current);

struct Downloads {
    std::vector<std::shared_ptr<data::DramaResourceMasterData>> records;
    std::int64_t totalKb = 0;
    /// The free space does not hold what must be fetched; the downloads go ahead all the same.
    bool lowSpace = false;
};

/// Every needed asset that has a record, then those fetched ahead while the running total stays below both the
/// prefetch limit and the free room, in megabytes. A hash is taken once; records are removed from `resources` as they
/// are taken.
Downloads Choose(const std::vector<AssetManifest>& needed, const std::vector<AssetManifest>& ahead,
                 ResourceTable& resources, int limitMb, int roomMb);

}  // namespace quillora::episode::AssetPlan
