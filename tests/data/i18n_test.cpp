/*
 * Checks the language list, the text tables and the lookup that falls back to built-in texts or to
 * the key. A table reaches MasterDataManager either from a server reply, which also writes it to
 * the cache, or from a cache file named after the language's number. Tests therefore drive it
 * through replies or through files written as hexadecimal, then ask I18N. What I18N answers also
 * depends on the user's chosen language and, while none is chosen, on the device's, both of which
 * the tests set directly.
 */
#include <gmock/gmock.h>

#include "data_test.h"
#include "platform/device/device_info.h"
#include "support/expect_error.h"

namespace quillora::data::test {
namespace {

using quillora::test::ErrorOf;
using testing::HasSubstr;

/// Version "3" of language 2 with the one text A = "Hi".
constexpr std::string_view ONE_TEXT_TABLE =
    "01000000"
    "0133"
    "02000000"
    "01000000"
    "09000000"
    "01000000"
    "0141"
    "024869";

MsgPack TextsReply(int language, const char* version, MsgPack entries) {
    return MsgPack::Map({{"language_id", language}, {"version", version}, {"i18n", std::move(entries)}});
}

// The title repeats the iso code, since these tests look at the number, version and code.
MsgPack Language(int id, const char* iso, const char* version = "1") {
    return MsgPack::Map({{"id", id}, {"title", iso}, {"version", version}, {"iso", iso}});
}

class Localisation : public DataTest {
protected:
    Localisation() { StartStores(); }

    void SetUserLanguage(int id) { user->UserStatus().LanguageId = id; }
    // Writes only the file. An installed table stays as it is until the cache is loaded.
    void WriteTable(int language, std::string_view hex) {
        WriteFile(CacheFile(fmt::format("lang/{}", language)), FromHex(hex));
    }
};

TEST_F(Localisation, AReceivedTableIsCachedInItsFixedFormAndInstalled) {
    master->ResponseI18NList(
        TextsReply(2, "3", MsgPack::Array({MsgPack::Array({" A ", "first"}), MsgPack::Array({"A", " Hi\n"})})));
    // In the expected bytes the entry's block length is 9 and leaves itself out: version 4, key 1
    // + 1 and text 1 + 2. The reply's two entries became one, because keys and texts are trimmed
    // and the later of two equal keys wins.
    EXPECT_EQ(FileHex(CacheFile("lang/2")), ONE_TEXT_TABLE);
    SetUserLanguage(2);
    EXPECT_EQ(MasterDataManager::I18N("A"), "Hi");
    EXPECT_TRUE(MasterDataManager::ExistI18NKey("A"));
    // Keys are case-sensitive, and a lookup that finds nothing gives back what was asked.
    EXPECT_FALSE(MasterDataManager::ExistI18NKey("a"));
    EXPECT_EQ(MasterDataManager::I18N("a"), "a");
    // A language given as an argument overrides the user's. Language 3 has no table, so the key
    // comes back.
    EXPECT_EQ(MasterDataManager::I18N("A", 3), "A");
}

TEST_F(Localisation, AMissingTableOrLanguageShowsTheKey) {
    EXPECT_EQ(MasterDataManager::I18N("X"), "X");
    master->ResponseI18NList(TextsReply(1, "1", MsgPack::Array({MsgPack::Array({"X", "Ex"})})));
    // The table for language 1 is installed, but no language is chosen yet.
    EXPECT_EQ(MasterDataManager::I18N("X"), "X");
    SetUserLanguage(1);
    // Keys are trimmed when a table is received, not when one is looked up, so the leading space
    // makes this a different key.
    EXPECT_EQ(MasterDataManager::I18N(" X"), " X");
    EXPECT_EQ(MasterDataManager::I18N("X"), "Ex");
}

TEST_F(Localisation, TextsThatMayShowBeforeTheCatalogueComeBuiltInInTheLanguageKnownSoFar) {
    constexpr const char* KEY = "NETWORK_DEFAULT_ERROR";
    constexpr const char* ENGLISH = "The connection failed. Please check your network and try again.";
    constexpr const char* JAPANESE = "通信に失敗しました。ネットワークを確認して、もう一度お試しください。";
    // A chosen language beats the device's even where it has no built-in text: language 3 on a
    // Japanese device gives English.
    const struct {
        int userLanguage;
        const char* device;
        const char* expected;
    } cases[] = {
        // While no language is chosen, the system's decides.
        {0, "en", ENGLISH},
        {0, "ja", JAPANESE},
        {0, "de", ENGLISH},
        // Then the chosen one, in English where the table has no such language.
        {8, "en", JAPANESE},
        {1, "ja", ENGLISH},
        {3, "ja", ENGLISH},
    };
    for (const auto& [userLanguage, device, expected] : cases) {
        SetUserLanguage(userLanguage);
        Shared<DeviceInfo>().language = device;
        EXPECT_EQ(MasterDataManager::I18N(KEY), expected) << userLanguage << " on " << device;
    }
    // The catalogue's own text wins wherever it has the key.
    master->ResponseI18NList(TextsReply(8, "1", MsgPack::Array({MsgPack::Array({KEY, "接続できません"})})));
    // The received table holds just the one key. The other text below still comes from the
    // built-in ones, so the fallback works key by key and not for a table as a whole.
    SetUserLanguage(8);
    EXPECT_EQ(MasterDataManager::I18N(KEY), "接続できません");
    EXPECT_EQ(MasterDataManager::I18N("TAP_TO_RETRY"), "画面をクリックすると、もう一度接続します");
}

TEST_F(Localisation, AReplyWithoutItsPartsChangesNothingAndAMalformedEntryFailsWhole) {
    master->ResponseI18NList(TextsReply(2, "3", MsgPack::Array({MsgPack::Array({"A", "Hi"})})));
    // Each reply lacks a different one of the three members. It is ignored without an error, and a
    // version "9" showing up later would betray that one was taken.
    for (const MsgPack& partial : {MsgPack::Map({{"version", "9"}, {"i18n", MsgPack::Array()}}),
                                   MsgPack::Map({{"language_id", 2}, {"i18n", MsgPack::Array()}}),
                                   MsgPack::Map({{"language_id", 2}, {"version", "9"}})}) {
        master->ResponseI18NList(partial);
    }
    // The bad entries are one without a text, one whose text is a number and one that is no array.
    // A good entry "C" goes before each, so keeping part of the table would be noticed.
    for (const MsgPack& entry : {MsgPack::Array({"B"}), MsgPack::Array({"B", 3}), MsgPack("B")}) {
        EXPECT_NE(ErrorOf([&] {
                      master->ResponseI18NList(TextsReply(2, "9", MsgPack::Array({MsgPack::Array({"C", "c"}), entry})));
                  }),
                  "");
    }
    // Both the installed table and its file must be untouched, so a reply has to be parsed in full
    // before either is replaced.
    EXPECT_EQ(master->GetI18nMaster(2)->Version, "3");
    EXPECT_EQ(FileHex(CacheFile("lang/2")), ONE_TEXT_TABLE);
}

TEST_F(Localisation, TheFileNameDecidesTheLanguageOfACachedTable) {
    // The table's own bytes say language 2, but it is stored under 6. The number inside is not
    // used to install it.
    WriteTable(6, ONE_TEXT_TABLE);
    EXPECT_TRUE(master->LoadI18nMaster(6));
    EXPECT_EQ(master->GetI18nMaster(2), nullptr);
    EXPECT_EQ(MasterDataManager::I18N("A", 6), "Hi");
    // A language without a cache file answers false and raises no error.
    EXPECT_FALSE(master->LoadI18nMaster(5));
}

TEST_F(Localisation, AnEntryIsReadToItsBlockEndWhateverItsBodyHeld) {
    // The entry's block is two bytes longer than its body; the second entry follows them.
    WriteTable(2,
               "01000000"
               "0133"
               "02000000"
               "02000000"
               "0b000000"
               "01000000"
               "0141"
               "024869"
               "ffff"
               "08000000"
               "01000000"
               "0142"
               "0162");
    ASSERT_TRUE(master->LoadI18nMaster(2));
    // The first block is 11 bytes, its body 9. A reader that went on from the body's end would
    // take ff ff 08 00 as the next length, 589823, and lose the second entry.
    EXPECT_EQ(MasterDataManager::I18N("A", 2), "Hi");
    EXPECT_EQ(MasterDataManager::I18N("B", 2), "b");
}

TEST_F(Localisation, AnUnreadableCacheAnswersFalseAndKeepsTheInstalledTable) {
    master->ResponseI18NList(TextsReply(2, "3", MsgPack::Array({MsgPack::Array({"A", "Hi"})})));
    // Each case damages one thing. A repeated key is an error here, though in a reply the later
    // entry wins. The short file loses its last two bytes, so a text of length 2 has one length
    // byte and nothing after it.
    const struct {
        const char* what;
        std::string hex;
    } cases[] = {
        {"another format",
         "02000000"
         "0133"
         "02000000"
         "00000000"},
        {"an entry of another version",
         "01000000"
         "0133"
         "02000000"
         "01000000"
         "09000000"
         "02000000"
         "0141"
         "024869"},
        {"a key listed twice",
         "01000000"
         "0133"
         "02000000"
         "02000000"
         "09000000"
         "01000000"
         "0141"
         "024869"
         "09000000"
         "01000000"
         "0141"
         "024869"},
        {"a file cut short", std::string(ONE_TEXT_TABLE.substr(0, ONE_TEXT_TABLE.size() - 4))},
        {"a body longer than its block",
         "01000000"
         "0133"
         "02000000"
         "01000000"
         "05000000"
         "01000000"
         "0141"
         "024869"},
        {"more entries than the file holds",
         "01000000"
         "0133"
         "02000000"
         "ffffff7f"},
        {"an empty file", ""},
    };
    for (const auto& [what, hex] : cases) {
        WriteTable(2, hex);
        EXPECT_FALSE(master->LoadI18nMaster(2)) << what;
        EXPECT_FALSE(master->LoadLocalI18n(2)) << what;
        // The old text must survive each failed load, so a table is installed only once it has
        // been read to the end.
        EXPECT_EQ(MasterDataManager::I18N("A", 2), "Hi") << what;
    }
}

TEST_F(Localisation, ACachedTableIsCurrentOnlyWhenItsVersionIsTheLanguagesAndStaysInstalledWhenNot) {
    WriteTable(2, ONE_TEXT_TABLE);
    // Without a language list there is no version to compare with, so the table does not count as
    // current.
    EXPECT_FALSE(master->LoadLocalI18n(2));
    master->ResponseLanguageList(MsgPack::Array({Language(1, "en"), Language(2, "es", "3")}));
    EXPECT_TRUE(master->LoadLocalI18n(2));
    master->ResponseLanguageList(MsgPack::Array({Language(2, "es", "4")}));
    // The file still holds version "3" while the list now asks for "4". False tells the caller
    // that a newer table is needed, and the old texts stay usable meanwhile.
    EXPECT_FALSE(master->LoadLocalI18n(2));
    EXPECT_EQ(MasterDataManager::I18N("A", 2), "Hi");
    EXPECT_FALSE(master->LoadLocalI18n(7));
}

TEST_F(Localisation, TheTokenReplysLanguagesTakeNumberOrTextIdsAndFailOnAMissingMember) {
    master->ResponseLanguageList(Json::Parse(
        R"([{"id":1,"title":"English","version":"2","iso":"en"},{"id":"8","title":"日本語","version":"1","iso":"ja"}])"));
    // The second id came as the text "8" and is found below by its number.
    ASSERT_EQ(master->LanguageList().size(), 2u);
    EXPECT_EQ(master->GetLanguageMasterData(8)->Title, "日本語");
    EXPECT_EQ(master->GetLanguageMasterData(1)->Version, "2");
    EXPECT_EQ(master->GetLanguageMasterData(3), nullptr);

    EXPECT_THAT(
        ErrorOf([&] {
            master->ResponseLanguageList(Json::Parse(
                R"([{"id":3,"title":"Deutsch","version":"1","iso":"de"},{"id":4,"title":"Français","iso":"fr"}])"));
        }),
        HasSubstr("version"));
    // Unlike a text table, the list is not replaced as a whole: the old records are gone, and
    // those read before the error remain.
    ASSERT_EQ(master->LanguageList().size(), 1u);
    EXPECT_EQ(master->LanguageList()[0]->isoName, "de");
    EXPECT_NE(
        ErrorOf([&] { master->ResponseLanguageList(Json::Parse(R"([{"id":"x","title":"","version":"","iso":""}])")); }),
        "");
}

TEST_F(Localisation, TheDefaultLanguageIsTheUsersElseTheDevicesElseTheFirst) {
    // An empty list has no default, so callers must expect null.
    EXPECT_EQ(master->GetDefaultLanguage(), nullptr);
    master->ResponseLanguageList(MsgPack::Array({Language(1, "en"), Language(3, "de"), Language(12, "it")}));
    // A stored language missing from the list does not fall back to the device's: 5 on a German
    // device gives the first record, not 3. The device code "it" also ends at the first record,
    // although the list has Italian as 12.
    const struct {
        int userLanguage;
        const char* device;
        int expected;
    } cases[] = {
        {0, "de", 3}, {0, "it", 1}, {12, "de", 12}, {5, "de", 1}, {0, "ja", 1},
    };
    for (const auto& [userLanguage, device, expected] : cases) {
        SetUserLanguage(userLanguage);
        Shared<DeviceInfo>().language = device;
        EXPECT_EQ(master->GetDefaultLanguage()->LanguageId, expected) << userLanguage << " on " << device;
    }
    // A stored language that the list lacks picks the first record without a code.
    master->ResponseLanguageList(MsgPack::Array({Language(1, "en"), MsgPack::Map({{"id", 4}, {"iso", ""}})}));
    SetUserLanguage(5);
    // With 5 and no codeless record, the cases above ended at the first record. Here the one with
    // an empty code goes before it.
    EXPECT_EQ(master->GetDefaultLanguage()->LanguageId, 4);
}

TEST_F(Localisation, TheUsersStoredLanguageIsLoadedFromTheCacheAtStart) {
    WriteTable(2, ONE_TEXT_TABLE);
    // The fifth word is the language's number, 2. Both files must exist before the restart, which
    // reads them.
    WriteFile(UserFile("user_status"), FromHex("01000000"
                                               "00000000"
                                               "00000000"
                                               "00000000"
                                               "02000000"));
    RestartStores();
    // No language list has arrived in this test, so the cached table is usable at start without a
    // version check.
    EXPECT_EQ(MasterDataManager::I18N("A"), "Hi");

    // With the file gone, the same stored language finds no table. This shows that the text came
    // from the cache and not from memory kept across the restart.
    std::filesystem::remove(CacheFile("lang/2"));
    RestartStores();
    EXPECT_EQ(MasterDataManager::I18N("A"), "A");
}

}  // namespace
}  // namespace quillora::data::test
