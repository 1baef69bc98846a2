#include "episode/assets/asset_plan.h"

#include <gmock/gmock.h>

namespace quillora::episode::test {
namespace {

using testing::ElementsAre;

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

std::vector<AssetManifest> Assets(std::vector<std::string> hashes) {
    std::vector<AssetManifest> assets;
    for (std::string& hash : hashes) {
        assets.push_back({hash, "files/" + hash});
    }
    return assets;
}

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
        const AssetPlan::Downloads downloads = AssetPlan::Choose(
            Assets({"need", "missing"}), Assets({"a", "b", "c", "need"}), resources, c.limitMb, c.roomMb);
        EXPECT_EQ(Hashes(downloads), c.taken);
        EXPECT_EQ(downloads.lowSpace, c.lowSpace);
        EXPECT_EQ(resources.size(), 4u - c.taken.size());
    }
}

TEST(AssetPlan, EmptyOrOddSizesNeverDivideOrGoNegative) {
    AssetPlan::ResourceTable resources = Resources({{"zero", 0}, {"odd", -5}});
    const AssetPlan::Downloads downloads = AssetPlan::Choose(Assets({"zero", "odd"}), {}, resources, 0, 0);
    EXPECT_EQ(downloads.totalKb, 0);
    EXPECT_FALSE(downloads.lowSpace);
    EXPECT_EQ(downloads.records.size(), 2u);
}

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

}  // namespace
}  // namespace quillora::episode::test
