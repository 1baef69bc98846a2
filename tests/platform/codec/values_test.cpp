/*
 * Checks the JSON, MessagePack and XML codecs, and XPath arithmetic, by parsing input and by
 * building values and writing them out. Malformed input has to end in an Error, or in an empty
 * result from TryParse; a broken XPath expression gives NaN instead.
 */
#include <stop_token>

#include <gmock/gmock.h>

#include "platform/codec/json.h"
#include "platform/codec/msg_pack.h"
#include "platform/codec/xml.h"
#include "platform/core/error.h"
#include "support/expect_error.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(Json, KeepsMemberOrderAndTellsKindsOfNumberApart) {
    // The text starts with a byte order mark, which is skipped. The second z replaces the value
    // but keeps the first one's place. 4294967296 is 2^32, too big for AsInt32, and 1.0 is refused
    // there too because it was written as a fraction.
    const Json json = Json::Parse(
        "\xEF\xBB\xBF"
        R"({"z":1,"a":4294967296,"m":1.0,"z":2,"none":null,"empty":""})");
    EXPECT_EQ(json.ToJson(), R"({"z":2,"a":4294967296,"m":1.0,"none":null,"empty":""})");
    EXPECT_TRUE(json.At("z").IsInt32());
    EXPECT_EQ(json.GetDouble("z"), 2.0);
    EXPECT_THROW(json.At("a").AsInt32(), Error);
    EXPECT_THROW(json.At("m").AsInt32(), Error);
    EXPECT_THROW(json.GetString("z"), Error);
    EXPECT_THROW(json.At("missing"), Error);
    EXPECT_EQ(json.GetString("none", "fallback"), "fallback");
    EXPECT_EQ(json.GetString("empty", "fallback"), "");
}

TEST(Json, WritesWidenedFloatsAndEscapesEverythingOutsideAscii) {
    const Json json = Json::Array({0.7f, 1.0f, 1e20, NAN, std::optional<int>(), "a\"\\\n\u00e9\U0001F600"});
    EXPECT_EQ(json.ToJson(), "[0.699999988079071,1.0,1E+20,null,null,\"a\\\"\\\\\\u000A\\u00E9\\uD83D\\uDE00\"]");
    // Only the string is compared: NAN went out as null and 0.7f lost digits, so the numbers need
    // not survive the trip.
    EXPECT_EQ(Json::Parse(json.ToJson()).At(5), json.At(5));
}

TEST(Json, RefusesMalformedTextWithoutQuotingIt) {
    // The last text is 100,000 open brackets, on which a parser that recursed without a depth
    // limit would run out of stack.
    for (const std::string& text :
         {std::string(), std::string("{\"a\":1,}"), std::string("1 2"), std::string(100'000, '[')}) {
        EXPECT_FALSE(Json::TryParse(text));
    }
    EXPECT_THAT(ErrorOf([] { Json::Parse("{\n\"key\": \"s3cret"); }),
                AllOf(HasSubstr("line 2"), Not(HasSubstr("s3cret"))));
}

TEST(MsgPack, MatchesBytesWrittenByHand) {
    const MsgPack value =
        MsgPack::Map({{"id", "01"}, {"a", MsgPack::Array({nullptr, true, -1, 300, 1.0f, 0.1, MsgPack::Binary({7})})}});
    const Bytes bytes{0x82, 0xA2, 'i',  'd',  0xA2, '0',  '1',  0xA1, 'a',  0x97, 0xC0,
                      0xC3, 0xFF, 0xCD, 0x01, 0x2C, 0xCA, 0x3F, 0x80, 0x00, 0x00, 0xCB,
                      0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A, 0xC4, 0x01, 0x07};
    EXPECT_EQ(value.Encode(), bytes);
    EXPECT_EQ(MsgPack::Decode(bytes), value);
    EXPECT_EQ(value.ToJson(), R"({"id":"01","a":[null,true,-1,300,1.0,0.1,"Bw=="]})");
    // Cuts the 33 bytes at every length from 0 to 32, so that a value can end inside a marker's
    // data or between two items.
    for (size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_THROW(MsgPack::Decode(ByteView(bytes).first(size)), Error) << size;
    }
}

TEST(MsgPack, RefusesHostileData) {
    // The first two claim 4,294,967,295 items or bytes with next to nothing behind them, so a
    // count must be checked before memory is set aside for it. The last nests arrays 100,000 deep.
    const std::vector<Bytes> cases{{0xDD, 0xFF, 0xFF, 0xFF, 0xFF},
                                   {0xDB, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
                                   {0x81, 0x90, 0x01},
                                   {0xC1},
                                   Bytes(100'000, 0x91)};
    for (const Bytes& bytes : cases) {
        EXPECT_THROW(MsgPack::Decode(bytes), Error);
    }
}

TEST(Xml, TellsElementsFromCommentsAndReadsTypesStrictly) {
    const XmlNode root = XmlNode::Parse(
        "<?xml version='1.0' encoding='utf-16'?>\n<a n=' 7 ' on='True'><!--c-->\n<b f='1,5'>夜 &amp; <i>x</i></b></a>");
    // The comment and b are the two children; the line break between them is not one. The declared
    // utf-16 is ignored, since the text is already UTF-8.
    EXPECT_EQ(root.children.size(), 2u);
    ASSERT_EQ(root.Elements().size(), 1u);
    EXPECT_EQ(root.GetInt("n"), 7);
    EXPECT_TRUE(root.GetBool("on"));
    EXPECT_EQ(root.GetFloat("missing", 2.0f), 2.0f);
    EXPECT_EQ(root.Text(), "夜 & x");
    EXPECT_THAT(ErrorOf([&] { root.Child("b")->GetFloat("f"); }), HasSubstr("line 3"));
    EXPECT_THAT(ErrorOf([] { XmlNode::Parse("<a>\n<b></a>", "scene.xml"); }), HasSubstr("scene.xml:2"));
    EXPECT_THROW(XmlNode::Parse(""), Error);
    std::stop_source stop;
    // The stop comes before the parsing, and the document is well-formed, so nothing else can make
    // Parse fail.
    stop.request_stop();
    EXPECT_THAT(ErrorOf([&] { XmlNode::Parse("<a><b/></a>", "big.xml", stop.get_token()); }),
                HasSubstr("big.xml:1: the reading was stopped"));
}

TEST(Xml, WritesEscapedText) {
    XmlNode root = XmlNode::Element("a");
    root.SetAttribute("k", "old").SetAttribute("k", "\"&").Add(XmlNode::Element("b", "1<2"));
    EXPECT_EQ(root.ToXml(false), "<a k=\"&quot;&amp;\">\n  <b>1&lt;2</b>\n</a>\n");
}

TEST(Xml, EvaluatesXPathNumbers) {
    // 6 div 4 is 1.5 and --2 is 2, so the sum is 1 + 3. The sign of mod follows the dividend.
    EXPECT_EQ(EvaluateXPathNumber("1 + 6 div 4 * --2"), 4.0);
    EXPECT_EQ(EvaluateXPathNumber("-7 mod 4"), -3.0);
    EXPECT_EQ(EvaluateXPathNumber("2 > 1"), 1.0);
    for (const char* broken : {"", "+1", "1e5", "(1"}) {
        EXPECT_TRUE(std::isnan(EvaluateXPathNumber(broken))) << broken;
    }
}

}  // namespace
}  // namespace quillora::test
