/*
 * Pins the binary layout of the two save records by writing them into memory and comparing the
 * bytes, as hex digits, with strings built by hand. Integers appear low byte first, and each text
 * follows a length byte that the expected string spells out. The reading tests feed such bytes
 * back through Read, whether written by the record itself, built in an older format, or damaged on
 * purpose. A last test fills both records from a server map instead. A change to the order, width
 * or text form of a field shows up here as a mismatch.
 */
#include "episode/saves/save_records.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "support/expect_error.h"

namespace quillora::episode::test {
namespace {

using content::BinaryUtil::BinaryRead;
using content::BinaryUtil::BinaryWrite;
using quillora::test::ErrorOf;
using testing::ElementsAre;

// Runs the item's own Write against an in-memory writer, so the result holds exactly the bytes the
// record produces, two digits to a byte. Sizes in the tests are therefore size() / 2.
std::string Hex(const content::IBinaryIOItem& item) {
    return ToHex(BinaryWrite([&item](content::BinaryWriter& writer) { item.Write(writer); }));
}

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Comparing i + 1 with the size keeps an empty string from wrapping around, as size() - 1
    // would, and drops a lone last digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Gives the bytes of the text without a length, so callers put the length byte in front
// themselves, such as "13" (19) before a time of 19 characters.
std::string TextHex(std::string_view text) {
    return ToHex(AsBytes(text));
}

// "Ymbr", then the format version.
constexpr std::string_view HEAD_V5 = "596d627205000000";

// The sum is 8 bytes of head, 32 of integers, 1 for the empty time, 4 for Serial, 1 for the dirty
// flag, 1 for the empty Version, 1 + 21 for the JSON and 4 for the history count, which makes 73.
TEST(SaveRecord, ClearedSaveIsSeventyThreeBytes) {
    const UserSaveData save;
    const std::string json = R"({"fvar":{},"svar":{}})";
    EXPECT_EQ(Hex(save), std::string(HEAD_V5) + std::string(64, '0') +  // eight int32 fields of 0
                             "00"                                       // LastPlayedAt ""
                             "01000000"                                 // Serial 1
                             "00"                                       // not dirty
                             "00"                                       // Version ""
                             "15" +
                             TextHex(json) +  // 21 bytes of JSON
                             "00000000");     // no history
    EXPECT_EQ(Hex(save).size() / 2, 73u);
}

// Most neighbouring fields hold different values, so a swap of two of them changes the bytes. 300
// and 260 need a second byte (2c01, 0401), which also fixes the byte order.
TEST(SaveRecord, WritesEveryFieldInItsPlace) {
    UserSaveData save;
    save.DramaId = 7;
    save.EpisodeId = 2;
    save.StoryId = 2;
    save.LanguageId = 1;
    save.ChapterId = 3;
    save.CommandId = 300;
    save.SaveSlot = 1;
    save.Point = 2;
    save.LastPlayedAt = "2024-01-02 03:04:05";
    save.Serial = 2;
    save.SetDirty(true);
    save.Version = "v1";
    save.Variables.Variables["a"] = 1.5f;
    save.Variables.Variables["b"] = 3.0f;
    save.Variables.StringVariables["Mio.face"] = "smile";
    save.EnableHistoryLog();
    save.HistoryTextIDs->assign({11, 260});

    const std::string json = R"({"fvar":{"a":1.5,"b":3.0},"svar":{"Mio.face":"smile"}})";
    // The expected bytes below contain this length as the literal "36", so the check stops the
    // test early if the JSON is edited without it.
    ASSERT_EQ(json.size(), 0x36u);
    EXPECT_EQ(Hex(save), std::string(HEAD_V5) +
                             "07000000"
                             "02000000"
                             "02000000"
                             "01000000"  // drama, episode, story, language
                             "03000000"
                             "2c010000"
                             "01000000"
                             "02000000"  // chapter, command 300, slot, point
                             "13" +
                             TextHex("2024-01-02 03:04:05") +
                             "02000000"  // serial
                             "01"        // dirty
                             "02" +
                             TextHex("v1") + "36" + TextHex(json) +
                             "02000000"
                             "0b000000"
                             "04010000");  // two ids: 11, 260

    // The path comes from the constructor and is not among the bytes, so reading must leave it
    // alone. Comparing the two hex forms then covers the written fields in one go.
    UserSaveData read("somewhere");
    BinaryRead(FromHex(Hex(save)), [&read](content::BinaryReader& reader) { read.Read(reader); });
    EXPECT_EQ(read.Path(), "somewhere");
    EXPECT_EQ(Hex(read), Hex(save));
}

// Against the 73 bytes of a cleared save, the time adds 19 and two ids add 4 each: 73 + 19 + 8 =
// 100. The last 24 digits are 12 bytes, the count and the two ids.
TEST(SaveRecord, SaveWithTimeAndTwoIdsIsOneHundredBytes) {
    UserSaveData save;
    save.LastPlayedAt = "2024-01-02 03:04:05";
    save.EnableHistoryLog();
    save.HistoryTextIDs->assign({5, 9});
    const std::string hex = Hex(save);
    EXPECT_EQ(hex.size() / 2, 100u);
    EXPECT_EQ(hex.substr(hex.size() - 24), "020000000500000009000000");
}

TEST(SaveRecord, NumbersAndTextsKeepTheirExactJsonForm) {
    // The variables' text is stored as it is written, so its form must not drift between builds.
    struct Case {
        float number;
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        {0.0f, "", R"({"fvar":{"v":0.0},"svar":{"s":""}})"},
        {-2.0f, "a\"b\\c", R"({"fvar":{"v":-2.0},"svar":{"s":"a\"b\\c"}})"},
        {0.1f, "line\nnext\ttab", R"({"fvar":{"v":0.100000001490116},"svar":{"s":"line\nnext\ttab"}})"},
        {1e20f, "\x01\r\f\b", R"({"fvar":{"v":1.00000002004088E+20},"svar":{"s":"\u0001\r\f\b"}})"},
        {std::numeric_limits<float>::infinity(), "\xC3\xA9",
         R"({"fvar":{"v":3.40282346638529E+38},"svar":{"s":"\u00E9"}})"},
        {-std::numeric_limits<float>::infinity(), "", R"({"fvar":{"v":-3.40282346638529E+38},"svar":{"s":""}})"},
        {123456.0f, "\xF0\x9F\x98\x80~", R"({"fvar":{"v":123456.0},"svar":{"s":"\uD83D\uDE00~"}})"},
    };
    for (const Case& c : cases) {
        UserSaveData save;
        save.Variables.Variables["v"] = c.number;
        save.Variables.StringVariables["s"] = c.text;
        // PrepareUpload is what fills Data from Variables, so it has to run before Data is
        // compared.
        save.PrepareUpload();
        EXPECT_EQ(save.Data, c.json) << c.json;

        UserSaveData read;
        BinaryRead(FromHex(Hex(save)), [&read](content::BinaryReader& reader) { read.Read(reader); });
        EXPECT_EQ(read.Variables.StringVariables.at("s"), c.text);
        // The number is tested for being finite rather than equal, because the infinite cases come
        // back as the largest float and not as what was put in.
        EXPECT_TRUE(std::isfinite(read.Variables.Get("v"))) << c.json;
    }
}

/// A file of an older format version: the fixed head, then what that version held.
Bytes OlderSave(int version, std::string_view json) {
    // DramaId is 7, and the 56 zeros are 28 bytes, the other seven int32 fields. Then come an
    // empty LastPlayedAt, Serial 1, a clear dirty flag and an empty Version.
    std::string hex = "596d6272" + ToHex(BinaryWrite([&](content::BinaryWriter& w) { w.WriteInt32(version); })) +
                      "07000000" + std::string(56, '0') +
                      "00"
                      "01000000"
                      "00"
                      "00";
    // Version 3 ends before the variables, and version 4 adds their JSON. Neither has a history
    // count, which the current version 5 puts last.
    if (version >= 4) {
        hex += ToHex(BinaryWrite([&](content::BinaryWriter& w) { w.WriteString(json); }));
    }
    return FromHex(hex);
}

// One save object is read into twice, because the point is what a read leaves untouched. Version 3
// has no variables, so "kept" survives it. Version 4 replaces the variables, so "kept" goes, but
// it has no history, so the list with 3 stays.
TEST(SaveRecord, OlderVersionsReadWhatTheyHold) {
    UserSaveData save;
    save.Variables.Variables["kept"] = 4.0f;
    save.EnableHistoryLog();
    save.HistoryTextIDs->push_back(3);

    BinaryRead(OlderSave(3, ""), [&save](content::BinaryReader& reader) { save.Read(reader); });
    EXPECT_EQ(save.DramaId, 7);
    EXPECT_EQ(save.Variables.Get("kept"), 4.0f);

    BinaryRead(OlderSave(4, R"({"fvar":{"x":2.0,"trial":1.0},"svar":{"trial":"t"}})"),
               [&save](content::BinaryReader& reader) { save.Read(reader); });
    EXPECT_EQ(save.Variables.Get("x"), 2.0f);
    EXPECT_FALSE(save.Variables.Variables.contains("kept"));
    // Reading drops the number called "trial" but keeps the text of the same name.
    EXPECT_FALSE(save.Variables.Variables.contains("trial"));
    EXPECT_EQ(save.Variables.StringVariables.at("trial"), "t");
    EXPECT_THAT(*save.HistoryTextIDs, ElementsAre(3));
}

// An enabled list without ids does not survive a round trip. The reader starts with a list of its
// own to show that a count of 0 removes it, unlike an older file, which has no count and leaves
// the list in place.
TEST(SaveRecord, EmptyHistoryReadsAsAbsent) {
    UserSaveData save;
    save.EnableHistoryLog();
    UserSaveData read;
    read.EnableHistoryLog();
    BinaryRead(FromHex(Hex(save)), [&read](content::BinaryReader& reader) { read.Read(reader); });
    EXPECT_FALSE(read.HistoryTextIDs);
}

TEST(SaveRecord, DamagedFilesFailWithTheirReason) {
    // Each call reads into a fresh save and returns the message of the error, so one damaged input
    // cannot affect the next.
    const auto readSave = [](const Bytes& bytes) {
        return ErrorOf([&] {
            UserSaveData save;
            BinaryRead(bytes, [&save](content::BinaryReader& reader) { save.Read(reader); });
        });
    };
    Bytes good = FromHex(Hex(UserSaveData()));
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    EXPECT_EQ(readSave(wrongMagic), "read file id error");
    // Six bytes off the end take the 4-byte history count and the last 2 bytes of the JSON, so the
    // text is shorter than its length byte says. Just the presence of an error is checked, not its
    // wording.
    EXPECT_NE(readSave(Bytes(good.begin(), good.end() - 6)), "");

    UserSaveData badJson;
    badJson.Version = "x";
    std::string hex = Hex(badJson);
    const std::string json = TextHex(R"({"fvar":{},"svar":{}})");
    // The broken JSON is 21 bytes long like the one it replaces, so the length byte still fits and
    // the failure comes from parsing the text, not from reading the record.
    hex.replace(hex.find(json), json.size(), TextHex(R"({"fvar":[1,"svar":{}})"));
    EXPECT_THAT(readSave(FromHex(hex)), testing::HasSubstr("story variables"));
}

// This record has its own format version, 1, behind the same four-byte file id. The length before
// the nickname counts bytes, so "Mío" is written with 04.
TEST(DramaSaveRecord, WritesItsFieldsAndRefusesOtherVersions) {
    UserDramaSaveData save;
    save.DramaId = 3;
    save.NickName = "Mío";  // three characters, four bytes
    save.Version = "2";
    EXPECT_EQ(Hex(save),
              "596d6272"
              "01000000"
              "03000000"
              "04" +
                  TextHex("Mío") +
                  "00"
                  "01" +
                  TextHex("2"));

    UserDramaSaveData read;
    BinaryRead(FromHex(Hex(save)), [&read](content::BinaryReader& reader) { read.Read(reader); });
    EXPECT_EQ(read.NickName, "Mío");
    EXPECT_EQ(read.DramaId, 3);

    UserDramaSaveData other;
    const std::string error = ErrorOf([&] {
        // A drama id of 9 follows the unknown version. DramaId staying 0 shows that the version is
        // refused before any field is stored.
        BinaryRead(FromHex("596d6272"
                           "02000000"
                           "09000000"),
                   [&other](content::BinaryReader& r) { other.Read(r); });
    });
    // The match is letter for letter, so the spelling here has to stay the same as in the message
    // the reader throws.
    EXPECT_EQ(error, "unkown version");
    EXPECT_EQ(other.DramaId, 0);
}

// The "data" text is parsed into Variables, and a key the record does not know is skipped rather
// than refused. Serial, the dirty flag, the history and the path are not in the map, so they keep
// the values of a new save.
TEST(SaveRecord, UnpacksTheServersMap) {
    const MsgPack map = MsgPack::Map({{"drama_id", 7},
                                      {"episode_id", 2},
                                      {"story_id", 2},
                                      {"language_id", 1},
                                      {"chapter_id", 3},
                                      {"command_id", 12},
                                      {"save_slot", 1},
                                      {"point", 2},
                                      {"last_played_at", "2024-01-02 03:04:05"},
                                      {"version", "v"},
                                      {"data", R"({"fvar":{"a":1.0},"svar":{}})"},
                                      {"unknown", MsgPack::Array()}});
    const UserSaveData save = UserSaveData::Unpack(map);
    EXPECT_EQ(save.Serial, 1);
    EXPECT_EQ(save.CommandId, 12);
    EXPECT_EQ(save.LastPlayedAt, "2024-01-02 03:04:05");
    EXPECT_EQ(save.Variables.Get("a"), 1.0f);
    EXPECT_FALSE(save.IsDirty());
    EXPECT_FALSE(save.HistoryTextIDs);
    EXPECT_TRUE(save.Path().empty());

    const UserDramaSaveData drama =
        UserDramaSaveData::Unpack(MsgPack::Map({{"drama_id", 7}, {"nickname", "Rin"}, {"version", "3"}}));
    EXPECT_EQ(drama.NickName, "Rin");
    EXPECT_EQ(drama.DramaId, 7);
}

}  // namespace
}  // namespace quillora::episode::test
