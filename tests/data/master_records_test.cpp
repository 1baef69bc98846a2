/*
 * Checks how MsgPack values become typed records, without starting a store. Map records are filled
 * by key and array records by position; both refuse a value of the wrong type with an error, which
 * ErrorOf turns into text for the tests to search. Drama records also answer questions about their
 * own lists, such as which episode is the prologue and which manifest fits a serial. The last test
 * covers the separate binary form, which keeps far less than the map does.
 */
#include "data/master/master_records.h"

#include <gmock/gmock.h>

#include "support/expect_error.h"

namespace quillora::data {
namespace {

using quillora::test::ErrorOf;
using testing::HasSubstr;

// The least an episode needs for the prologue rule: an id to recognise it by and a type to choose
// on. All share one title, as only ids are compared.
MsgPack Episode(int id, int type) {
    return MsgPack::Map({{"episode_id", id}, {"episode_type", type}, {"title", "Ep"}});
}

TEST(MasterRecords, ADramaMapFillsWhatItNamesAndPassesOverTheRest) {
    // The unknown key holds an array, so the reader has to step over a nested value and still find
    // the keys after it. "desc" is used at both levels, once for the drama and once for its
    // episode, and the two must not mix.
    const MsgPack map = MsgPack::Map({
        {"drama_id", 7},
        {"version", "1.2"},
        {"serial", 5},
        {"package_name", "com.quillora.lamp"},
        {"desc", "A house by the sea"},
        {"sex", 2},
        {"unknown", MsgPack::Array({1, 2})},
        {"episode_list", MsgPack::Array({MsgPack::Map({{"episode_id", 70},
                                                       {"key", "ep1"},
                                                       {"story_id", 3},
                                                       {"chapter_num", 4},
                                                       {"drama_id", 7},
                                                       {"desc", "First"}})})},
        {"manifest_list",
         MsgPack::Array({MsgPack::Map({{"serial", 5}, {"url", "u"}, {"hash", "h"}, {"key", "k"}, {"drama_id", 7}})})},
    });
    const DramaMasterDataPtr drama = DramaMasterData::Unpack(map);
    EXPECT_EQ(drama->DramaId, 7);
    EXPECT_EQ(drama->Version, "1.2");
    EXPECT_EQ(drama->PackageName, "com.quillora.lamp");
    EXPECT_EQ(drama->description, "A house by the sea");
    EXPECT_EQ(drama->Sex, 2);
    // The map has no title, and a field without a key stays empty instead of raising an error.
    EXPECT_EQ(drama->title, "");
    // ASSERT ends the test when the size is wrong, which keeps the indexing below from reading
    // past the end.
    ASSERT_EQ(drama->EpisodeList.size(), 1u);
    EXPECT_EQ(drama->EpisodeList[0]->EpisodeId, 70);
    EXPECT_EQ(drama->EpisodeList[0]->key, "ep1");
    EXPECT_EQ(drama->EpisodeList[0]->ChapterNum, 4);
    EXPECT_EQ(drama->EpisodeList[0]->description, "First");
    // The story is looked up by episode id: 70 leads to story 3, and an id the drama does not have
    // gives 0.
    EXPECT_EQ(drama->GetStoryId(70), 3);
    EXPECT_EQ(drama->GetStoryId(71), 0);
    ASSERT_EQ(drama->ManifestList.size(), 1u);
    EXPECT_EQ(drama->ManifestList[0].hash, "h");
    EXPECT_EQ(drama->ManifestList[0].encryption_key, "k");

    // Without the lists the drama has none, and reading them does not fail.
    const DramaMasterDataPtr bare = DramaMasterData::Unpack(MsgPack::Map({{"drama_id", 8}}));
    EXPECT_TRUE(bare->EpisodeList.empty());
    EXPECT_EQ(bare->PrologueEpisodeId(), 0);
    EXPECT_EQ(bare->GetManifestData(1), nullptr);
}

// Records convert nothing: "7" is no integer, 12 is no text and true is not 1. This differs from
// the constants of the store, where a number in a reply is turned into text. The integer
// 5000000000 is refused because it exceeds 2147483647, so it is never cut down to fit.
TEST(MasterRecords, ValueTypesAreStrict) {
    EXPECT_THAT(ErrorOf([] { DramaMasterData::Unpack(MsgPack::Map({{"drama_id", "7"}})); }), HasSubstr("integer"));
    EXPECT_THAT(ErrorOf([] { DramaMasterData::Unpack(MsgPack::Map({{"version", 12}})); }), HasSubstr("text"));
    EXPECT_THAT(ErrorOf([] {
                    DramaMasterData::Unpack(MsgPack::Map({{"drama_id", 5000000000}}));
                }),
                HasSubstr("32-bit"));
    EXPECT_THAT(ErrorOf([] { DramaMasterData::Unpack(MsgPack::Array({})); }), HasSubstr("map"));
    EXPECT_THAT(ErrorOf([] {
                    EpisodeMasterData::Unpack(MsgPack::Map({{"episode_type", true}}));
                }),
                HasSubstr("integer"));
}

TEST(MasterRecords, TheProloguesAreTheFirstOfTypeTwoOrTheOnlyEpisode) {
    // A single episode is the prologue whatever its type, so {11, 1} gives 11. With several, the
    // first of type 2 wins, so 12 comes before 13. Three episodes without a type 2 give 0, as does
    // an empty list.
    const struct {
        std::vector<std::pair<int, int>> episodes;
        int prologue;
    } cases[] = {
        {{{11, 1}}, 11},
        {{{11, 1}, {12, 1}, {13, 3}}, 0},
        {{{11, 1}, {12, 2}, {13, 2}}, 12},
        {{}, 0},
    };
    for (const auto& [episodes, prologue] : cases) {
        MsgPack list = MsgPack::Array();
        for (const auto& [id, type] : episodes) {
            list.Add(Episode(id, type));
        }
        EXPECT_EQ(DramaMasterData::Unpack(MsgPack::Map({{"episode_list", list}}))->PrologueEpisodeId(), prologue)
            << episodes.size() << " episodes";
    }
}

TEST(MasterRecords, AManifestIsFoundBySerialAndAnyNewerSerialGivesTheNewest) {
    const MsgPack map =
        MsgPack::Map({{"manifest_list", MsgPack::Array({MsgPack::Map({{"serial", 3}, {"url", "three"}}),
                                                        MsgPack::Map({{"serial", 5}, {"url", "five"}})})}});
    const DramaMasterDataPtr drama = DramaMasterData::Unpack(map);
    // Serials 3 and 5 exist. A listed serial gives its own manifest, and 9 lies above the newest,
    // so it gives 5. The gap at 4 and the older 1 give null. The first element spells out
    // std::pair so that the compiler can deduce the type of the list.
    for (const auto& [serial, url] : {std::pair{5, "five"}, {3, "three"}, {9, "five"}, {4, ""}, {1, ""}}) {
        const ManifestData* manifest = drama->GetManifestData(serial);
        // A null manifest is turned into an empty url, so found and missing cases share one
        // comparison.
        EXPECT_EQ(manifest ? manifest->url : "", url) << "serial " << serial;
    }
}

TEST(MasterRecords, BannersTakeTheirLongNames) {
    const MsgPack map = MsgPack::Map({
        {"name", "QUILLORA_TITLE"},
        {"type", 2},
        {"banner_list", MsgPack::Array({MsgPack::Map({{"dr", 7}, {"ep", 0}, {"thumb", 4}, {"extra", "x"}})})},
    });
    const DramaGroupDataPtr group = DramaGroupData::Unpack(map);
    EXPECT_EQ(group->Name, "QUILLORA_TITLE");
    EXPECT_EQ(group->DisplayType, 2);
    ASSERT_EQ(group->BannerList.size(), 1u);
    // Exactly three entries are expected, so "extra" must have been dropped. The episode 0 is kept
    // as a value and not treated as missing.
    const DramaGroupData::Banner expected{{"drama_id", 7}, {"episode_id", 0}, {"thumbnail_type_id", 4}};
    EXPECT_EQ(group->BannerList[0], expected);
    // Unlike the optional keys of a drama, the parts of a banner are required, and the error names
    // the first one that is missing.
    EXPECT_THAT(
        ErrorOf([] {
            DramaGroupData::Unpack(MsgPack::Map({{"banner_list", MsgPack::Array({MsgPack::Map({{"dr", 7}})})}}));
        }),
        HasSubstr("\"ep\""));
}

TEST(MasterRecords, ArrayRecordsReadFixedPositions) {
    // Positions 2, 3 and 4 hold the hash, the key and the size. Swapping the last two, as below,
    // puts a number where a text is due and fails instead of shifting the fields.
    const auto resource =
        DramaResourceMasterData::Unpack(MsgPack::Array({"https://x/a", "bg/a.png", "abc", "key", 12}));
    EXPECT_EQ(resource->Hash, "abc");
    EXPECT_EQ(resource->EncryptionKey, "key");
    EXPECT_EQ(resource->Kb, 12);
    EXPECT_THAT(ErrorOf([] {
                    DramaResourceMasterData::Unpack(MsgPack::Array({"u", "p", "h", 12, "key"}));
                }),
                HasSubstr("text"));

    // Six items make a complete product; the amount, the bonus and the deal flag then keep 0, 0
    // and false.
    const MsgPack shortShop = MsgPack::Array({1, 2, "Rubies", "Ten rubies", "sku.10", "0.99"});
    const auto six = ShopProductMasterData::Unpack(shortShop);
    EXPECT_EQ(six->Price, "0.99");
    EXPECT_EQ(six->Num, 0);
    EXPECT_EQ(six->Bonus, 0);
    EXPECT_FALSE(six->DealFlg);
    // Once a seventh item is present, all nine are required. Items are counted from 0, so seven
    // items (0 to 6) fail on "item 7" and eight fail on "item 8". Working on a copy leaves the
    // short form as it was.
    MsgPack longShop = shortShop;
    longShop.Add(10);
    EXPECT_THAT(ErrorOf([&] { ShopProductMasterData::Unpack(longShop); }), HasSubstr("item 7"));
    longShop.Add(2);
    EXPECT_THAT(ErrorOf([&] { ShopProductMasterData::Unpack(longShop); }), HasSubstr("item 8"));
    longShop.Add(true);
    const auto nine = ShopProductMasterData::Unpack(longShop);
    EXPECT_EQ(nine->Num, 10);
    EXPECT_EQ(nine->Bonus, 2);
    EXPECT_TRUE(nine->DealFlg);

    // Item 4 is the episode and item 6 the price in rubies. A ninth item is accepted here, while
    // the store tests build the same record from eight.
    const auto product = LocalProductMasterData::Unpack(MsgPack::Array({4, "door", 2, 7, 70, 3, 5, 0, 1}));
    EXPECT_EQ(product->Key, "door");
    EXPECT_EQ(product->EpisodeId, 70);
    EXPECT_EQ(product->Rubies, 5);
    EXPECT_THAT(ErrorOf([] { LocalProductMasterData::Unpack(MsgPack::Array({4, "door"})); }), HasSubstr("item 2"));
}

TEST(MasterRecords, MapRecordsOfTheShopAndTheSearch) {
    // The amounts differ (2 and 500), so reading asset_num into the field meant for ex_asset_num
    // would show.
    const auto exchange = ExchangeProductMasterData::Unpack(MsgPack::Map({{"asset_id", 1},
                                                                          {"asset_group_id", 3},
                                                                          {"asset_num", 2},
                                                                          {"ex_asset_group_id", 4},
                                                                          {"ex_asset_num", 500},
                                                                          {"desc", "Two tickets"}}));
    EXPECT_EQ(exchange->ExchangeAssetNum, 500);
    EXPECT_EQ(exchange->Description, "Two tickets");
    const auto found =
        SimpleDramaMasterData::Unpack(MsgPack::Map({{"drama_id", 3}, {"new_flg", 1}, {"package_name", "p"}}));
    // new_flg is an integer here, whereas the deal flag of a shop product above is given as true.
    EXPECT_EQ(found->NewFlg, 1);
    EXPECT_EQ(found->PackageName, "p");
}

TEST(MasterRecords, TheBinaryFormHoldsOnlyTheVersion) {
    DramaMaster master;
    master.DramaList[7] = DramaMasterData::Unpack(MsgPack::Map({{"drama_id", 7}}));
    const Bytes bytes = content::BinaryUtil::BinaryWrite([&](content::BinaryWriter& writer) { master.Write(writer); });
    // Four little-endian 32-bit integers: 0, 1, 4 and 1. The id 7 is not among them, so nothing
    // that was unpacked from the map can be restored from these bytes.
    EXPECT_EQ(ToHex(bytes),
              "00000000"
              "01000000"
              "04000000"
              "01000000");

    DramaMaster read;
    content::BinaryUtil::BinaryRead(bytes, [&](content::BinaryReader& reader) { read.Read(reader); });
    // The entry survives but comes back under key 0, since its id was not written. The ASSERT also
    // keeps begin() from being used on an empty list.
    ASSERT_EQ(read.DramaList.size(), 1u);
    EXPECT_EQ(read.DramaList.begin()->first, 0);

    DramaMasterData drama;
    // The bytes spell the integer 2. The drama reader refuses that version, and the comparison
    // covers the whole message, so its spelling is part of the test.
    EXPECT_EQ(ErrorOf([&] {
                  content::BinaryUtil::BinaryRead(Bytes{2, 0, 0, 0},
                                                  [&](content::BinaryReader& reader) { drama.Read(reader); });
              }),
              "unkown version");
}

}  // namespace
}  // namespace quillora::data
