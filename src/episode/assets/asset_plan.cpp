/*
 * Works out which asset files a chapter lacks and which server records to download for them.
 * SurveyFiles compares the manifest with one listing of the package folder and collects the hashes
 * to ask for; MatchRecords then checks the server's reply against the same two lists and lets
 * Choose pick the downloads. DropDamaged and DropIfDamaged delete stored files whose MD5 no longer
 * matches, so a later survey finds them missing. Assets are identified by hash throughout, so one
 * hash shared by several paths is asked for and fetched once.
 */
#include "episode/assets/asset_plan.h"

#include <algorithm>
#include <unordered_set>

#include "content/resources/asset_paths.h"
#include "content/storage/file_util.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace quillora::episode::AssetPlan {
namespace {

/// How many hashes the server did not know are named in the log, and the rest only counted.
constexpr size_t NAMED_UNKNOWN_HASHES = 10;

/// The names in a package's folder: its regular files, and whatever else lies there, links among them.
struct Listing {
    // A folder that is missing or cannot be read gives empty sets instead of an error, so all its
    // files count as missing.
    explicit Listing(const Path& folder) {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            // symlink_status does not follow links, so a link to a regular file lands among the
            // others.
            std::error_code kind;
            const bool file = entry->symlink_status(kind).type() == std::filesystem::file_type::regular;
            (file ? files : others).insert(entry->path().filename().string());
        }
    }

    /// Whether the file is there; anything else of its name is removed first.
    bool HasFile(const Path& folder, const std::string& name) const {
        if (files.contains(name)) {
            return true;
        }
        if (others.contains(name)) {
            content::FileUtil::RemoveUnlessFile(folder / name);
        }
        return false;
    }

    std::unordered_set<std::string> files;
    std::unordered_set<std::string> others;
};

std::string StoredName(const AssetManifest& asset) {
    std::string name = content::StoredAssetName(asset.Path, asset.Hash);
    // The name is built from manifest data and joined to the package folder, so it must not be
    // able to name a path elsewhere.
    if (!content::IsPlainFileName(name)) {
        throw Error("{}: the asset's hash is no file name of the package", asset.Path);
    }
    return name;
}

/// Removes the stored copy when its content no longer has the asset's hash. Answers whether it did.
bool RemoveIfDamaged(const Path& stored, const AssetManifest& asset) {
    bool removed = false;
    CatchAndLog([&] {
        // Both sides are lowered because hex digits may come in either case. If hashing raises,
        // the answer stays false and the file is kept.
        if (ToLower(content::FileUtil::CalcMd5(stored)) != ToLower(asset.Hash)) {
            Log::Warning("{}: the stored copy is damaged, and is fetched again", asset.Path);
            std::error_code ignored;
            // The answer is remove's own, so a file that could not be deleted is not counted as
            // dropped.
            removed = std::filesystem::remove(stored, ignored);
        }
    });
    return removed;
}

}  // namespace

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
        // With chapters 3, 1, 2 and current chapter 1, this keeps 3 and 2, and the sort below
        // makes them 2, 3. Chapters with equal ids stay in manifest order.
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

std::optional<Survey> SurveyFiles(const EpisodeManifest& episode, const ChapterManifest& chapter,
                                  const Path& packageFolder, std::stop_token stop) {
    const Listing listing(packageFolder);
    Survey survey;
    std::unordered_set<std::string> asked;
    // Sized once: a chapter may name a million files.
    asked.reserve(chapter.Assets.size());
    survey.hashes.reserve(chapter.Assets.size());
    // Counts repeats across both lists. If needed holds hashes A, B, A and a later chapter also
    // lacks B, the hashes are A, B and duplicates is 2, while needed keeps all three entries.
    const auto ask = [&](const AssetManifest& asset) {
        if (asked.insert(asset.Hash).second) {
            survey.hashBytes += asset.Hash.size();
            survey.hashes.push_back(asset.Hash);
        } else {
            ++survey.duplicates;
        }
    };
    for (const AssetManifest& asset : chapter.Assets) {
        if (!listing.HasFile(packageFolder, StoredName(asset))) {
            survey.needed.push_back(asset);
            ask(asset);
        }
    }
    // Stopping is looked at only between the two passes and at the end, not for each asset.
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    for (AssetManifest& asset : LaterChapterAssets(episode, chapter)) {
        // Called only for its check: a bad name raises here, and the result is not used.
        StoredName(asset);
        if (!listing.HasFile(packageFolder, asset.Hash)) {
            // Must come before the move below, which may leave the asset's hash empty.
            ask(asset);
            survey.ahead.push_back(std::move(asset));
        }
    }
    return stop.stop_requested() ? std::nullopt : std::optional(std::move(survey));
}

size_t DropDamaged(const std::vector<AssetManifest>& assets, const Path& packageFolder, std::stop_token stop) {
    // The folder is read once, so that the files of a chapter of a million that are not stored cost nothing each.
    const Listing listing(packageFolder);
    size_t dropped = 0;
    for (const AssetManifest& asset : assets) {
        if (stop.stop_requested()) {
            break;
        }
        // Unlike StoredName this does not raise; a name that is no plain file name simply matches
        // no entry of the listing.
        const std::string name = content::StoredAssetName(asset.Path, asset.Hash);
        if (listing.files.contains(name)) {
            dropped += RemoveIfDamaged(packageFolder / name, asset) ? 1 : 0;
        }
    }
    return dropped;
}

bool DropIfDamaged(const AssetManifest& asset, const Path& packageFolder) {
    const Path stored = packageFolder / content::StoredAssetName(asset.Path, asset.Hash);
    // The error code keeps a missing file from raising; its status is then not a regular file, and
    // the answer is false.
    std::error_code missing;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(stored, missing)) &&
           RemoveIfDamaged(stored, asset);
}

Downloads Choose(const std::vector<AssetManifest>& needed, const std::vector<AssetManifest>& ahead,
                 ResourceTable& resources, int limitMb, int roomMb) {
    Downloads downloads;
    // The hash must be in the table, as the iterator is used unchecked. The record is copied out
    // before the erase invalidates the iterator.
    const auto take = [&](const std::string& hash) {
        auto it = resources.find(hash);
        downloads.records.push_back(it->second);
        // A negative size counts as 0, so it cannot lower the total and let more be fetched ahead.
        downloads.totalKb += std::max(0, it->second->Kb);
        // The table's order is of no further use, and keeping it would cost a move of every later record.
        resources.unordered_erase(it);
    };
    for (const AssetManifest& asset : needed) {
        // Taken records leave the table, so a second asset with the same hash finds none and adds
        // nothing to the total.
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
        // Megabytes are rounded down. With a limit of 10 and 10000 KB already taken, a 239 KB file
        // gives 10239 / 1024 = 9 and fits, while 240 KB gives 10 and is passed over. A limit of 0
        // fetches nothing ahead.
        if (mb < limitMb && mb < roomMb) {
            take(asset.Hash);
        }
    }
    // Only the needed assets can cause this, since each one fetched ahead kept the total below the
    // room.
    downloads.lowSpace = roomMb < downloads.totalKb / 1024;
    return downloads;
}

Match MatchRecords(const std::vector<AssetManifest>& needed, const std::vector<AssetManifest>& ahead,
                   const data::DramaResourceResponse* reply, int limitMb, int roomMb) {
    // A copy, because Choose erases from the table and the reply must stay whole.
    ResourceTable resources = reply ? reply->resources : ResourceTable();
    Match match;
    match.resourceCount = resources.size();
    std::unordered_set<std::string_view> asked;
    for (const std::vector<AssetManifest>* list : {&needed, &ahead}) {
        for (const AssetManifest& asset : *list) {
            // The insert comes first so that known hashes also count towards askedCount.
            if (!asked.insert(asset.Hash).second || resources.contains(asset.Hash)) {
                continue;
            }
            if (++match.unknown <= NAMED_UNKNOWN_HASHES) {
                match.namedUnknown.push_back(asset.Hash);
            }
            // The needed list is walked first, so a hash in both lists is judged as a needed one.
            if (list == &needed && !match.missingNeeded) {
                match.missingNeeded = asset.Path;
            }
        }
    }
    match.askedCount = asked.size();
    // When a needed record is missing the plan stays empty, and nothing is fetched ahead for a
    // chapter that cannot play.
    if (!match.missingNeeded) {
        match.plan = Choose(needed, ahead, resources, limitMb, roomMb);
    }
    return match;
}

std::vector<std::string> ThumbnailHashes(const QuilloraManifest& manifest) {
    std::unordered_set<std::string_view> thumbnails;
    for (const EpisodeManifest& episode : manifest.Episodes) {
        // Episodes name their thumbnail by path, so the assets are matched by path and only then
        // turned into hashes. A thumbnail with no asset of that path adds nothing.
        thumbnails.insert(episode.Thumbnail);
    }
    std::vector<std::string> hashes;
    std::unordered_set<std::string_view> seen;
    for (const AssetManifest& asset : manifest.GetAssets()) {
        if (thumbnails.contains(asset.Path) && seen.insert(asset.Hash).second) {
            hashes.push_back(asset.Hash);
        }
    }
    return hashes;
}

}  // namespace quillora::episode::AssetPlan
