/*
 * Drives the master-data store through server replies and a cached constants file, then reads the
 * outcome back through its getters. Every test calls StartStores before it uses master or user.
 * Constants are the part followed across a restart: a reply fills the set in memory and, if it
 * carries a version, the file as well, and RestartStores shows what the file brings back. Dramas,
 * groups and products are checked in memory only, where they are filed by id and searched by
 * package, title, or episode and key.
 */
#include <gmock/gmock.h>

#include "data/master/constants.h"
#include "data_test.h"

namespace quillora::data::test {
namespace {

using testing::ElementsAre;

using MasterData = DataTest;

// Builds a reply whose values are all texts, in the order of the pairs. The order counts, since
// tests compare the cache file character by character. The name can stand beside
// Constants::REQUIRED_FREE_STORAGE further down because C++ passes over functions when it looks up
// a name in front of "::".
MsgPack Constants(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    MsgPack map = MsgPack::Map();
    for (const auto& [key, value] : pairs) {
        map.Set(key, value);
    }
    return map;
}

TEST_F(MasterData, ConstantsAreCachedAsCompactJsonAndComeBackAtTheNextStart) {
    StartStores();
    master->ResponseConstantList(Constants({{"constants_version", "4"}, {"max_name_size", "12"}, {"名前", "é"}}));
    EXPECT_EQ(AsText(ReadFile(CacheFile("constants"))),
              R"({"constants_version":"4","max_name_size":"12","\u540D\u524D":"\u00E9"})");

    RestartStores();
    EXPECT_EQ(master->GetStringConstant("constants_version", ""), "4");
    // The default of 10 differs from the stored 12, so a cache that failed to load would show
    // here.
    EXPECT_EQ(master->GetIntConstant("max_name_size", 10), 12);
    EXPECT_EQ(master->GetStringConstant("名前", ""), "é");
    EXPECT_EQ(master->ConstantList().size(), 3u);
}

TEST_F(MasterData, ACacheWrittenByHandIsReadInItsOrderAndANullIsAnAbsentText) {
    // This file has no constants_version and is loaded all the same: the version decides whether a
    // reply is written, not whether a file is read.
    WriteFile(CacheFile("constants"), R"({"b":"2","a":null,"download_limit":" 30 "})");
    StartStores();
    std::vector<std::string> keys;
    for (const auto& [key, value] : master->ConstantList()) {
        keys.push_back(key);
    }
    // A sorted container would give a, b, download_limit; the set has to keep the order of the
    // file.
    EXPECT_THAT(keys, ElementsAre("b", "a", "download_limit"));
    // The key "a" exists, so neither default (5 or "fallback") is used. Its null reads as 0 for a
    // number and as an empty text for a string.
    EXPECT_EQ(master->GetIntConstant("a", 5), 0);
    EXPECT_EQ(master->GetStringConstant("a", "fallback"), "");
    EXPECT_EQ(master->GetIntConstant("download_limit", 0), 30);
}

TEST_F(MasterData, ASetWithoutItsVersionIsUsedButNotCachedAndAnEmptyReplyKeepsTheOldSet) {
    StartStores();
    master->ResponseConstantList(Constants({{"constants_version", "1"}, {"max_name_size", "8"}}));
    const std::string cached(AsText(ReadFile(CacheFile("constants"))));

    // A reply replaces the whole set instead of merging into it, which is why constants_version is
    // gone afterwards. Without a version the new set is not written, so the file still holds the 8
    // of the first reply.
    master->ResponseConstantList(Constants({{"max_name_size", "9"}}));
    EXPECT_EQ(master->GetIntConstant("max_name_size", 10), 9);
    EXPECT_EQ(master->GetStringConstant("constants_version", "none"), "none");
    EXPECT_EQ(AsText(ReadFile(CacheFile("constants"))), cached);

    // An empty map and a value that is no map at all are both ignored, so the 9 stays.
    master->ResponseConstantList(MsgPack::Map());
    master->ResponseConstantList(MsgPack());
    EXPECT_EQ(master->GetIntConstant("max_name_size", 10), 9);

    // The 9 lived in memory only; the restart goes back to the last versioned set, where the value
    // is 8.
    RestartStores();
    EXPECT_EQ(master->GetIntConstant("max_name_size", 10), 8);
}

TEST_F(MasterData, ANumberIsKeptAsTheTextTheServerWouldHaveSentAndAnotherKindIsLeftOut) {
    StartStores();
    MsgPack reply = Constants({{"constants_version", "2"}});
    reply.Set("max_name_size", 12);
    // Decimals become the shortest text: 2.0 turns into "2", which the integer getter can read,
    // while 1.5 stays "1.5".
    reply.Set("app_open_timeout", 2.0);
    reply.Set("ratio", 1.5);
    // An array has no text form, so this entry is dropped and its key is logged. The entry set
    // after it must still arrive, which shows that one bad value does not end the reply.
    reply.Set("odd", MsgPack::Array({1}));
    reply.Set("download_limit", "30");
    master->ResponseConstantList(reply);
    EXPECT_EQ(master->GetIntConstant("max_name_size", 10), 12);
    EXPECT_EQ(master->GetIntConstant("app_open_timeout", 0), 2) << "a whole decimal reads as an integer too";
    EXPECT_DOUBLE_EQ(master->GetDoubleConstant("ratio", 0.0), 1.5);
    EXPECT_EQ(master->GetStringConstant("odd", "none"), "none");
    EXPECT_TRUE(log.Contains("\"odd\""));
    EXPECT_EQ(
        AsText(ReadFile(CacheFile("constants"))),
        R"({"constants_version":"2","max_name_size":"12","app_open_timeout":"2","ratio":"1.5","download_limit":"30"})");
}

TEST_F(MasterData, DamagedCachesLeaveTheDefaults) {
    // Three kinds of damage: text that is not JSON, JSON with a list at its root, and a value that
    // is not a text. The last is refused here although a reply may carry the same number.
    for (const char* text : {"not json", "[1,2]", R"({"max_name_size":12})"}) {
        WriteFile(CacheFile("constants"), text);
        StartStores();
        EXPECT_EQ(master->GetIntConstant("max_name_size", 10), 10) << text;
        // The old store has to be gone before the next round starts another, since a second store
        // removes itself while the first one lives, as the last test in this file shows.
        Destroy(master->Owner());
        RunFrames();
    }
    // Reading stops at the first bad value: "a" comes before the number and is kept, "c" comes
    // after it and is never reached.
    WriteFile(CacheFile("constants"), R"({"a":"1","b":2,"c":"3"})");
    StartStores();
    EXPECT_EQ(master->GetStringConstant("a", ""), "1");
    EXPECT_EQ(master->GetStringConstant("c", "none"), "none");
}

TEST_F(MasterData, AStoredConstantThatDoesNotParseGivesZeroNotTheDefault) {
    StartStores();
    // The two getters parse by different rules. The integer one takes outer spaces and a sign but
    // no fraction, exponent or value beyond 32 bits, so "99999999999" gives 0. The decimal one
    // also takes thousands commas and exponents, so "1,000.5" gives 1000.5. No expected result
    // equals the defaults 10 and 7.0, so a fallback to them would be noticed.
    const struct {
        const char* text;
        int asInt;
        double asDouble;
    } cases[] = {
        {" 12 ", 12, 12.0},
        {"-3", -3, -3.0},
        {"abc", 0, 0.0},
        {"1.5", 0, 1.5},
        {"1,000.5", 0, 1000.5},
        {"2e3", 0, 2000.0},
        {"99999999999", 0, 99999999999.0},
        {"", 0, 0.0},
    };
    for (const auto& [text, asInt, asDouble] : cases) {
        master->ConstantList()["max_name_size"] = text;
        EXPECT_EQ(master->GetIntConstant("max_name_size", 10), asInt) << text;
        EXPECT_DOUBLE_EQ(master->GetDoubleConstant("max_name_size", 7.0), asDouble) << text;
    }
    // These two keys were never stored, and only then does the default come back.
    EXPECT_EQ(master->GetIntConstant("required_free_space", Constants::REQUIRED_FREE_STORAGE), 1);
    EXPECT_DOUBLE_EQ(master->GetDoubleConstant("app_open_timeout", 1.0), 1.0);
}

TEST_F(MasterData, DramasAreReplacedByIdAndTheirOldEpisodesStay) {
    StartStores();
    const auto drama = [](int id, const char* package, std::vector<int> episodes) {
        MsgPack list = MsgPack::Array();
        for (int episode : episodes) {
            list.Add(MsgPack::Map({{"episode_id", episode}, {"title", fmt::format("Ep {}", episode)}}));
        }
        return DramaMasterData::Unpack(
            MsgPack::Map({{"drama_id", id}, {"package_name", package}, {"episode_list", list}}));
    };
    master->SetDramaMasterData(drama(1, "com.a", {10, 11}));
    master->SetDramaMasterData(drama(2, "com.a", {20}));
    // Drama 1 returns under another package and with another episode. Looking up "com.a" must now
    // give drama 2, so the package search may not hold on to the replaced record.
    master->SetDramaMasterData(drama(1, "com.b", {12}));

    EXPECT_EQ(master->GetDramaMasterData("com.a")->DramaId, 2);
    EXPECT_EQ(master->GetDramaMasterData("com.b")->DramaId, 1);
    EXPECT_EQ(master->DramaList().begin()->first, 1);
    EXPECT_EQ(master->GetDramaMasterData(3), nullptr);
    EXPECT_EQ(master->GetDramaMasterData("com.c"), nullptr);
    // Episode 11 was only in the first record of drama 1, yet it is still found: episodes are
    // filed apart from their drama and are not removed with it.
    EXPECT_NE(master->GetEpisodeMasterData(11), nullptr);
    EXPECT_EQ(master->GetEpisodeMasterDataByTitle("Ep 12")->EpisodeId, 12);
    EXPECT_EQ(master->GetEpisodeMasterDataByTitle("Ep 99"), nullptr);
}

TEST_F(MasterData, ADramaListReplyFillsTheGroupsAndAddsDramas) {
    StartStores();
    master->SetDramaMasterData(DramaMasterData::Unpack(MsgPack::Map({{"drama_id", 9}})));
    const MsgPack group = MsgPack::Map({{"name", "QUILLORA_TITLE"}, {"type", 2}, {"banner_list", MsgPack::Array()}});
    master->ResponseDramaList(MsgPack::Map({{"drama_group", MsgPack::Array({group})},
                                            {"dmd_list", MsgPack::Array({MsgPack::Map({{"drama_id", 3}})})},
                                            {"other", 1}}));
    EXPECT_EQ(master->TopDramaList().size(), 1u);
    EXPECT_EQ(master->DramaList().size(), 2u);

    // The two lists behave differently. A reply without drama_group empties the groups, whereas an
    // empty dmd_list leaves the stored dramas 9 and 3 in place.
    master->ResponseDramaList(MsgPack::Map({{"dmd_list", MsgPack::Array()}}));
    EXPECT_TRUE(master->TopDramaList().empty());
    EXPECT_EQ(master->DramaList().size(), 2u);

    // A recommendation stores the drama it carries, which need not list its episodes.
    const auto recommended = RecommendDramaData::Unpack(
        MsgPack::Map({{"title", "Also try"}, {"dmd", MsgPack::Map({{"drama_id", 5}, {"package_name", "com.c"}})}}));
    EXPECT_EQ(recommended->DramaId, 5);
    EXPECT_EQ(recommended->Title, "Also try");
    // The store was not handed to Unpack, which filed the drama there by itself. With no episodes
    // there is no prologue, hence 0.
    EXPECT_EQ(master->GetDramaMasterData("com.c")->PrologueEpisodeId(), 0);
}

TEST_F(MasterData, TheLastPlayedDramaGoesToTheFrontOfTheOwnGroup) {
    StartStores();
    const auto banner = [](int drama) { return MsgPack::Map({{"dr", drama}, {"ep", 1}, {"thumb", 2}}); };
    master->ResponseDramaList(MsgPack::Map(
        {{"drama_group", MsgPack::Array({
                             MsgPack::Map({{"name", "QUILLORA_TITLE"},
                                           {"banner_list", MsgPack::Array({banner(1), banner(2), banner(3)})}}),
                             MsgPack::Map({{"name", "OTHER"}, {"banner_list", MsgPack::Array({banner(1), banner(2)})}}),
                         })}}));
    const auto dramas = [&](int group) {
        std::vector<int> ids;
        for (const auto& entry : master->TopDramaList()[group]->BannerList) {
            ids.push_back(entry.at("drama_id"));
        }
        return ids;
    };
    // Drama 2 is already listed, so its entry moves: 1, 2, 3 becomes 2, 1, 3. It keeps its own
    // episode_id of 1, where a newly made entry would have 0.
    master->PutTopToQuillora(2);
    EXPECT_THAT(dramas(0), ElementsAre(2, 1, 3));
    EXPECT_EQ(master->TopDramaList()[0]->BannerList[0].at("episode_id"), 1);
    // Drama 8 is not listed, so a new entry is put in front and the group grows to four.
    master->PutTopToQuillora(8);
    EXPECT_THAT(dramas(0), ElementsAre(8, 2, 1, 3));
    const DramaGroupData::Banner added{{"drama_id", 8}, {"episode_id", 0}, {"thumbnail_type_id", 4}};
    EXPECT_EQ(master->TopDramaList()[0]->BannerList[0], added);
    // The other group also lists drama 2, but only the group named QUILLORA_TITLE is reordered.
    EXPECT_THAT(dramas(1), ElementsAre(1, 2));
}

TEST_F(MasterData, APaidChoiceIsFoundByEpisodeAndKeyAndIsBoughtWhenTheUserOwnsOne) {
    StartStores();
    // Position 0 is the id, 1 the key and 4 the episode. Products 2 and 3 share episode 71 and key
    // "door", and the search answers with 2.
    for (const MsgPack& array :
         {MsgPack::Array({1, "door", 2, 7, 70, 1, 5, 0}), MsgPack::Array({2, "door", 2, 7, 71, 1, 5, 0}),
          MsgPack::Array({3, "door", 2, 7, 71, 2, 5, 0})}) {
        const LocalProductMasterDataPtr product = LocalProductMasterData::Unpack(array);
        master->LocalProducts()[product->ID] = product;
    }
    EXPECT_EQ(master->GetLocalProduct(71, "door")->ID, 2);
    EXPECT_EQ(master->GetLocalProduct(71, "Door"), nullptr);
    EXPECT_FALSE(master->IsPurchasedProduct(71, "door"));
    // Ownership is a count per product id. Product 2 is the one the lookup finds, so one copy of
    // it is enough.
    user->LocalProducts()[2] = 1;
    EXPECT_TRUE(master->IsPurchasedProduct(71, "door"));
    EXPECT_FALSE(master->IsPurchasedProduct(72, "door"));
    // A null product counts as zero owned, so the result of a failed lookup can be passed in.
    EXPECT_EQ(user->GetLocalProductNum(nullptr), 0);
}

TEST_F(MasterData, ASecondStoreRemovesItselfAndTheFirstKeepsItsData) {
    StartStores();
    master->ConstantList()["x"] = "1";
    // The newcomer is removed while it is being added, so the handle is already empty when
    // AddComponent returns.
    const Handle<MasterDataManager> second = Object::Create("second").AddComponent<MasterDataManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(MasterDataManager::Instance(), master);
    EXPECT_EQ(master->GetStringConstant("x", ""), "1");
}

}  // namespace
}  // namespace quillora::data::test
