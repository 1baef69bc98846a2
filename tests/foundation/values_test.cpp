/*
 * Checks the value helpers of the foundation: names and addresses, text cutting, CSV, JSON and XML
 * records, times and dictionaries. The tests do not depend on each other, and most pair an
 * ordinary value with inputs at the edge of what the helper accepts.
 */
#include "foundation/extensions/collections.h"
#include "foundation/extensions/strings.h"
#include "foundation/formats/csv_file.h"
#include "foundation/formats/json_helper.h"
#include "foundation/formats/xml_util.h"
#include "foundation/read_only_dictionary.h"
#include "foundation/text/string_util.h"
#include "foundation/time_util.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

TEST(Names, AreCheckedByLengthAndBlock) {
    for (const char* good : {"Mio", "Мария А", "美緒みお", "\uA4CF", "12345678"}) {
        EXPECT_TRUE(StringUtil::NickNameValidae(good, 8)) << good;
    }
    for (const char* bad : {"", "123456789", "😀", "™", "★", "\u0800", "\uA4D0", "\xFF"}) {
        EXPECT_FALSE(StringUtil::NickNameValidae(bad, 8)) << bad;
    }
}

TEST(Addresses, AreCheckedByPattern) {
    for (const char* good : {"Mio.K+1@Example.org", "@ab.cd", R"("a b"@ab..cd.ef)"}) {
        EXPECT_TRUE(StringUtil::EmailIsValid(good)) << good;
    }
    // Outside quotes, dots may not lead, trail or double before the @, and one-letter labels after
    // it fail.
    for (const char* bad : {"", ".a@ab.cd", "a..b@ab.cd", "a.@ab.cd", "a@ab.c", "a@b.cd"}) {
        EXPECT_FALSE(StringUtil::EmailIsValid(bad)) << bad;
    }
    EXPECT_TRUE(StringUtil::IPValidate("::1"));
    EXPECT_FALSE(StringUtil::IPValidate("1.2.3.256"));
}

TEST(Strings, AreCutByUnitsNotBytes) {
    // Units are those of UTF-16, where the emoji takes two, so 1 + 1 + 2 uses up the 4. A count
    // beyond the end gives the whole text, and a negative one throws.
    EXPECT_EQ(StringExtension::Left("みお😀!", 4), "みお😀");
    EXPECT_EQ(StringExtension::Right("みお", 5), "みお");
    EXPECT_THROW(StringExtension::Left("a", -1), Error);
    EXPECT_EQ(FirstCharToUpper("élan"), "Élan");
}

TEST(Csv, ReadsBackWhatItWrites) {
    CSVFile table("a,b\r\n\"say \"\"hi\"\",\nthen go\"");
    EXPECT_EQ(table.rows, (std::vector<CSVFile::Row>{{"a", "b"}, {"say \"hi\",\nthen go"}}));
    table.AddColumn(1);
    table.AddRow(-1);
    table.RemoveColumn(-2);
    // Writing quotes each cell and ends each row with a bare newline, whatever the input used.
    // Reading it back gives equal rows, so the last newline does not start another one.
    EXPECT_EQ(table.ToString(), "\"a\",\"b\",\"\"\n\"say \"\"hi\"\",\nthen go\"\n\"\"\n");
    EXPECT_EQ(CSVFile(table.ToString()).rows, table.rows);
}

TEST(JsonRecords, WidenFloatsAndNeverThrowOnBadText) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector{Vec2(0.1f, 2)}), R"([{"x":0.100000001490116,"y":2.0}])");
    // A missing "y" reads as 0. Bad text or a value of the wrong type gives an empty result
    // instead of an error.
    EXPECT_EQ(JsonHelper::FromJson<Vec3>(R"({"x":0.100000001490116,"z":3})"), Vec3(0.1f, 0, 3));
    for (const char* bad : {"", "{", R"({"x":"far"})"}) {
        EXPECT_FALSE(JsonHelper::FromJson<Vec2>(bad)) << bad;
    }
}

TEST(XmlRecords, SurviveAFile) {
    struct Note {
        static Note FromXml(const XmlNode& root) { return {root.Text()}; }
        XmlNode ToXml() const { return XmlNode::Element("Note", text); }
        std::string text;
    };
    const TemporaryFolder folder;
    // The text has an ampersand and an angle bracket, which must be escaped in the file and
    // restored on reading.
    XmlUtil::Seialize(folder / "note", Note{"灯 & <lamp>"});
    EXPECT_EQ(XmlUtil::Deserialize<Note>(folder / "note").text, "灯 & <lamp>");
}

TEST(Times, RoundDownAndCountCalendarDays) {
    using namespace TimeUtil;
    // Rounding goes towards the earlier second, so -0.5 becomes -1 and not 0.
    EXPECT_EQ(ToEpochSeconds(FromEpochSeconds(1.999)), 1);
    EXPECT_EQ(ToEpochSeconds(FromEpochSeconds(-0.5)), -1);
    // The moments are 25.5 hours apart but count as 2 days: in UTC they run from 23:00 to 00:30,
    // across two midnights.
    EXPECT_EQ(CalcDaysSpan(FromEpochSeconds(1582930800), FromEpochSeconds(1583022600)), 2);
}

TEST(Dictionaries, AViewFollowsItsDictionaryButCannotChangeIt) {
    using Map = OrderedMap<std::string, int>;
    const auto map = std::make_shared<Map>(Map{{"a", 1}});
    ReadOnlyDictionary<std::string, int> view(map);
    // AddRange works in order and stops at the key that exists: "b" is already in, "a" keeps its 1
    // and "c" is not reached. The view, made earlier, shows this and the renaming.
    EXPECT_THROW(AddRange(*map, Map{{"b", 2}, {"a", 9}, {"c", 3}}), Error);
    RenameKey(*map, "a", "z");
    EXPECT_THROW(view.Remove("b"), Error);
    EXPECT_EQ(view.Keys(), (std::vector<std::string>{"b", "z"}));
    EXPECT_EQ(view.Values(), (std::vector{2, 1}));
}

}  // namespace
}  // namespace quillora::test
