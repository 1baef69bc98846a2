/*
 * Checks trimming, number parsing and formatting, broken Unicode, colours and Euler angles;
 * unreadable numbers and colours give an empty result, not an exception.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace quillora::test {
namespace {

TEST(Text, TrimsUnicodeBlanksOnly) {
    EXPECT_EQ(Trim("\u3000 こんにちは\u00A0\r\n"), "こんにちは");
    EXPECT_EQ(Trim(" \t"), "");
    // The bytes E3 80 80 make a wide blank, but a space splits them here, so they are left alone.
    EXPECT_EQ(Trim("\xE3\x80 \x80"), "\xE3\x80 \x80");
}

TEST(Text, ParsesWholeNumbersOrNothing) {
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseFloat("-1.5e1"), -15.0f);
    for (const char* bad : {"", "1.0", "12x", "+-1", "2147483648"}) {
        EXPECT_FALSE(ParseInt(bad)) << bad;
    }
    for (const char* bad : {"1,5", "inf", "nan", "1e999"}) {
        EXPECT_FALSE(ParseDouble(bad)) << bad;
    }
}

TEST(Text, FormatsForPeople) {
    EXPECT_EQ(FormatNumber(1e10f), "10000000000");
    EXPECT_EQ(FormatNumber(0.1f), "0.1");
    EXPECT_EQ(GroupDigits(-123456), "-123,456");
    // An inserted value is not scanned again, and braces without an argument stay as written.
    EXPECT_EQ(Substitute("{0} of {1} {2} { {x}", "{1}", 7), "{1} of 7 {2} { {x}");
}

TEST(Text, ConvertsMalformedInputWithoutFailing) {
    EXPECT_EQ(Utf16Length("a😀"), 3u);
    EXPECT_EQ(ToValidUtf8("a\xFF"
                          "b\xE3\x80"),
              "a\uFFFDb\uFFFD");
    // Three units cut the second pair in half, leaving a lone surrogate.
    EXPECT_EQ(ToUtf8(std::u16string_view(u"😀😀").substr(0, 3)), "😀\uFFFD");
}

TEST(Math, ReadsColours) {
    EXPECT_EQ(Color::Parse("#FF000080"), Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(Color::Parse("#0f0"), Color::Parse("Lime"));
    EXPECT_FALSE(Color::Parse("#12345"));
    EXPECT_FALSE(Color::Parse("#gg0000"));
}

TEST(Math, EulerAnglesGiveTheSameRotationBackAlsoAtThePoles) {
    for (const Vec3 angles : {Vec3(10, 200, -30), Vec3(90, 40, 25), Vec3(-90, 10, 70)}) {
        // A quaternion and its negative are the same rotation, hence abs. At the poles several
        // sets of angles give one rotation, so angles are not compared.
        EXPECT_NEAR(std::abs(glm::dot(FromEuler(ToEuler(FromEuler(angles))), FromEuler(angles))), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(ToEuler(FromEuler({10, 200, -30})).z, 330.0f, 1e-3f);
}

}  // namespace
}  // namespace quillora::test
