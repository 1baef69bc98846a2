#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "data/master/master_records.h"
#include "data/master/replies.h"
#include "episode/manifest/quillora_manifest.h"
#include "platform/core/files.h"
#include "platform/core/ordered_map.h"

// Which files a chapter still needs, which later ones may be fetched ahead, and what a batch of downloads costs. All
// of it is decided from the manifest, the files on disk and the server's resource records, before anything is fetched.
namespace quillora::episode::AssetPlan {

using ResourceTable = OrderedMap<std::string, std::shared_ptr<data::DramaResourceMasterData>>;

/// Where an asset is fetched to, and where it is kept: the same file but for a video, which is moved to a name of its
/// own once fetched.
struct Files {
    Path fetched;
    Path stored;
};
/// Nothing when the package, the hash or the stored name is no plain file name.
std::optional<Files> FilesOf(const AssetManifest& asset, std::string_view package);

/// The assets of the episode's later chapters in chapter order, each hash once, the first kept.
std::vector<AssetManifest> LaterChapterAssets(const EpisodeManifest& episode, const ChapterManifest& current);

/// What a chapter's start has to ask the server for, found from the manifest and the files on disk.
struct Survey {
    /// The chapter's own assets that are not stored yet, in the chapter's order.
    std::vector<AssetManifest> needed;
    /// The assets of the episode's later chapters that are not fetched yet.
    std::vector<AssetManifest> ahead;
    /// The hashes of both, needed first, each once.
    std::vector<std::string> hashes;
    size_t duplicates = 0;
    size_t hashBytes = 0;
};
/// Reads the package's folder once, so that it costs the same for a chapter of a few assets as for one of a million,
/// and may run on any thread. Something else in the place of a file is removed, and the file counts as missing.
/// Nothing when `stop` is asked for first. Raises an Error for an asset whose stored name is no plain file name.
std::optional<Survey> SurveyFiles(const EpisodeManifest& episode, const ChapterManifest& chapter,
                                  const Path& packageFolder, std::stop_token stop = {});

/// Removes each stored asset of the list whose content no longer has its hash, as a file cut short or spoilt has, so
/// that the next try fetches it again. Answers how many went.
size_t DropDamaged(const std::vector<AssetManifest>& assets, const Path& packageFolder, std::stop_token stop = {});
/// The same for one asset, looked at by itself rather than through the whole folder. Answers whether it went.
bool DropIfDamaged(const AssetManifest& asset, const Path& packageFolder);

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

/// The server's records matched to what a chapter's start asked for, and what is to be fetched of them.
struct Match {
    Downloads plan;
    size_t resourceCount = 0;
    /// The hashes asked for, each once.
    size_t askedCount = 0;
    /// How many of those the server has no record of; the first few are named, for the log.
    size_t unknown = 0;
    std::vector<std::string> namedUnknown;
    /// The path of the first of the chapter's own assets that has no record: the chapter cannot play.
    std::optional<std::string> missingNeeded;
};
/// Linear in what was asked for, and touches only what it is handed, so it may run on any thread; `reply` may be
/// absent, as when the server's reply had no resource entry.
Match MatchRecords(const std::vector<AssetManifest>& needed, const std::vector<AssetManifest>& ahead,
                   const data::DramaResourceResponse* reply, int limitMb, int roomMb);

/// The hashes of the manifest's assets that are an episode's thumbnail, in the assets' order, each once.
std::vector<std::string> ThumbnailHashes(const QuilloraManifest& manifest);

}  // namespace quillora::episode::AssetPlan
