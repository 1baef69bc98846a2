/*
 * Checks how AssetPlan turns the asset lists of a manifest and a table of resource records into a
 * list of downloads. Small builders make the tables and asset lists from bare hashes and sizes,
 * and the results are compared as hashes in order, so order is part of what is tested. Choose
 * takes the records it picks out of the table it is given, which is why the tests build a new
 * table for each call and then look at what is left in it.
 */
#include "episode/assets/asset_plan.h"

#include <gmock/gmock.h>

namespace quillora::episode::test {
namespace {

using testing::ElementsAre;

// Sizes are in KB, while the limit and the room given to Choose are in MB, hence the factors of
// 1024 in the cases below.
AssetPlan::ResourceTable Resources(std::vector<std::pair<std::string, int>> sizes) {
    AssetPlan::ResourceTable table;
    for (const auto& [hash, kb] : sizes) {
        auto record = std::make_shared<data::DramaResourceMasterData>();
        record->Hash = hash;
        record->Kb = kb;
        table.insert({hash, record});
    }
    return table;
}

std::vector<std::string> Hashes(const AssetPlan::Downloads& downloads) {
    std::vector<std::string> hashes;
    for (const auto& record : downloads.records) {
        hashes.push_back(record->Hash);
    }
    return hashes;
}

// The path is derived from the hash, so the asset "gone" has the path "files/gone", which the
// missing-file checks expect. Tests that need another path overwrite it afterwards.
std::vector<AssetManifest> Assets(std::vector<std::string> hashes) {
    std::vector<AssetManifest> assets;
    for (std::string& hash : hashes) {
        assets.push_back({hash, "files/" + hash});
    }
    return assets;
}

// The needed files come first, then candidates in their order, passing over one that does not fit.
// With a limit of 50, "a" brings the sum to 35, "b" would make 65 and "c" makes 45. With room for
// 40, "c" would make 45 and stays out. A limit of 0 fetches nothing ahead. Too little room for the
// needed files sets lowSpace but still lists them.
TEST(AssetPlan, FetchesAheadWithinTheLimitAndTheRoom) {
    struct Case {
        const char* what;
        int limitMb, roomMb;
        std::vector<std::string> taken;
        bool lowSpace;
    };
    // 5 MB needed; candidates of 30, 30 and 10 MB.
    const Case cases[] = {
        {"no limit", 0, 1000, {"need"}, false},
        {"limit 50", 50, 1000, {"need", "a", "c"}, false},
        {"room 40", 1000, 40, {"need", "a"}, false},
        {"no room", 50, 4, {"need"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetPlan::ResourceTable resources =
            Resources({{"need", 5 * 1024}, {"a", 30 * 1024}, {"b", 30 * 1024}, {"c", 10 * 1024}});
        // "missing" has no record and is passed over. "need" stands in both lists but is taken
        // once.
        const AssetPlan::Downloads downloads = AssetPlan::Choose(
            Assets({"need", "missing"}), Assets({"a", "b", "c", "need"}), resources, c.limitMb, c.roomMb);
        EXPECT_EQ(Hashes(downloads), c.taken);
        EXPECT_EQ(downloads.lowSpace, c.lowSpace);
        EXPECT_EQ(resources.size(), 4u - c.taken.size());
    }
}

// A size below zero adds nothing to the total: 0 and -5 give 0, not -5. Both records are still
// taken, and a need of 0 KB fits in a room of 0.
TEST(AssetPlan, EmptyOrOddSizesNeverDivideOrGoNegative) {
    AssetPlan::ResourceTable resources = Resources({{"zero", 0}, {"odd", -5}});
    const AssetPlan::Downloads downloads = AssetPlan::Choose(Assets({"zero", "odd"}), {}, resources, 0, 0);
    EXPECT_EQ(downloads.totalKb, 0);
    EXPECT_FALSE(downloads.lowSpace);
    EXPECT_EQ(downloads.records.size(), 2u);
}

// The chapters are stored as 3, 1, 2, so order must come from ChapterId and not from the position.
// After chapter 1 come 2 and then 3. "shared" is listed although chapter 1 has it too, and nothing
// follows chapter 3.
TEST(AssetPlan, LaterChaptersInOrderEachHashOnce) {
    EpisodeManifest episode;
    episode.Chapters.push_back({.ChapterId = 3, .Assets = Assets({"c", "shared"})});
    episode.Chapters.push_back({.ChapterId = 1, .Assets = Assets({"a", "shared"})});
    episode.Chapters.push_back({.ChapterId = 2, .Assets = Assets({"b", "shared", "b"})});
    std::vector<std::string> hashes;
    for (const AssetManifest& asset : AssetPlan::LaterChapterAssets(episode, episode.Chapters[1])) {
        hashes.push_back(asset.Hash);
    }
    EXPECT_THAT(hashes, ElementsAre("b", "shared", "c"));
    EXPECT_TRUE(AssetPlan::LaterChapterAssets(episode, episode.Chapters[0]).empty());
}

TEST(AssetPlan, MatchingNamesAFewUnknownHashesOnceEachAndRefusesAChapterWithoutItsOwnFiles) {
    data::DramaResourceResponse reply;
    reply.resources = Resources({{"need", 1024}, {"a", 1024}});
    std::vector<std::string> unknown;
    for (int index = 0; index < 30; ++index) {
        unknown.push_back(fmt::format("u{}", index));
    }
    // Every unknown hash is met twice, as a manifest that repeats its files has them.
    std::vector<AssetManifest> ahead = Assets(unknown);
    const std::vector<AssetManifest> again = Assets(unknown);
    ahead.insert(ahead.end(), again.begin(), again.end());
    ahead.push_back(Assets({"a"}).front());

    // The counts are of distinct hashes: "need", "a" and the 30 unknown ones make 32 asked for.
    // The list of named unknown hashes stops at 10, while the unknown count stays at 30.
    const AssetPlan::Match playable = AssetPlan::MatchRecords(Assets({"need", "need"}), ahead, &reply, 50, 1000);
    EXPECT_EQ(playable.resourceCount, 2u);
    EXPECT_EQ(playable.askedCount, 32u);
    EXPECT_EQ(playable.unknown, 30u);
    EXPECT_EQ(playable.namedUnknown.size(), 10u);
    EXPECT_EQ(playable.namedUnknown.front(), "u0");
    EXPECT_FALSE(playable.missingNeeded);
    EXPECT_THAT(Hashes(playable.plan), ElementsAre("need", "a"));

    // One needed file without a record empties the whole plan, even though "need" has one. The
    // missing file is reported by its path, and a null reply counts as having no records.
    const AssetPlan::Match refused = AssetPlan::MatchRecords(Assets({"need", "gone"}), {}, &reply, 50, 1000);
    EXPECT_EQ(refused.missingNeeded, "files/gone");
    EXPECT_TRUE(refused.plan.records.empty());
    const AssetPlan::Match noEntry = AssetPlan::MatchRecords(Assets({"need"}), {}, nullptr, 50, 1000);
    EXPECT_EQ(noEntry.missingNeeded, "files/need");
}

TEST(AssetPlan, TakesEveryRecordOfAManifestOfManyFilesOnce) {
    // Many records taken from one table, as a drama of many files fetched ahead has them.
    constexpr int COUNT = 20000;
    std::vector<std::pair<std::string, int>> sizes;
    std::vector<std::string> hashes;
    for (int index = 0; index < COUNT; ++index) {
        hashes.push_back(fmt::format("h{}", index));
        sizes.emplace_back(hashes.back(), 0);
    }
    AssetPlan::ResourceTable resources = Resources(sizes);
    // Sizes of 0 keep the 1 MB limit from cutting the list short. "h7" is needed and comes first,
    // then the rest follow from "h0", with "h7" passed over at its own place.
    const AssetPlan::Downloads downloads = AssetPlan::Choose(Assets({"h7"}), Assets(hashes), resources, 1, 1000);
    ASSERT_EQ(downloads.records.size(), static_cast<size_t>(COUNT));
    EXPECT_EQ(downloads.records[0]->Hash, "h7");
    EXPECT_EQ(downloads.records[1]->Hash, "h0");
    EXPECT_EQ(downloads.records.back()->Hash, fmt::format("h{}", COUNT - 1));
    EXPECT_TRUE(resources.empty());
}

// A thumbnail is found by comparing its path with the paths of the episode's assets, and the hash
// of the matching asset is returned. "x" matches no thumbnail and is left out, and the second use
// of "t1" adds nothing.
TEST(AssetPlan, ThumbnailHashesFollowTheAssetsOrderEachOnce) {
    QuilloraManifest manifest;
    manifest.Episodes.push_back({.EpisodeId = 1, .Thumbnail = "thumbs/1.png", .Assets = Assets({"x", "t1"})});
    manifest.Episodes.back().Assets[1].Path = "thumbs/1.png";
    manifest.Episodes.push_back({.EpisodeId = 2, .Thumbnail = "thumbs/2.png", .Assets = Assets({"t2", "t1"})});
    manifest.Episodes.back().Assets[0].Path = "thumbs/2.png";
    manifest.Episodes.back().Assets[1].Path = "thumbs/1.png";
    EXPECT_THAT(AssetPlan::ThumbnailHashes(manifest), ElementsAre("t1", "t2"));
}

}  // namespace
}  // namespace quillora::episode::test
