/*
 * Pins down how expressions assign, compare, calculate and go through a JSON save and load. Unset
 * names count as 0, and an assignment whose right side cannot be calculated stores 0. The
 * assignment table runs on one shared Expressions object, so the order of its rows matters, while
 * the comparison table builds a fresh one per row. The last test feeds the output of ToJson to
 * FromJson and then tries broken texts on a copy.
 */
#include "engine/state/expressions.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using namespace engine;

using StoryVariables = RuntimeTest;

TEST_F(StoryVariables, AssignmentsFollowTheOldLooseRules) {
    const struct {
        std::string_view expression;
        bool assigned;
        // The name is what stands before the first equals sign, less the outer spaces: b += 1 sets
        // a variable called "b +", and c == 1 sets c to 0.
        std::string_view name;
        float value;
    } cases[] = {
        {"a = a * 3 + 1", true, "a", 7.0f},
        {"a++", true, "a", 8.0f},
        {"a --", true, "a", 7.0f},
        {"x = 10 / 4", true, "x", 2.5f},
        {"x = 7 % 3", true, "x", 1.0f},
        {"x = -7 % 3", true, "x", -1.0f},
        {"x = foo(", true, "x", 0.0f},
        {"x = 2 - -3", true, "x", 5.0f},
        {"x = (1 + 2) * 2", true, "x", 6.0f},
        {"x = a > 3", true, "x", 1.0f},
        // The letters of an exponent are a variable that was never set, so 1e5 reads as 10.
        {"x = 1e5", true, "x", 10.0f},
        {"x = +1", true, "x", 0.0f},
        {"x = 'q'", true, "x", 0.0f},
        {"b += 1", true, "b +", 1.0f},
        {"c == 1", true, "c", 0.0f},
        {"= 5", false, "", 0.0f},
        {"nothing", false, "", 0.0f},
        {"++", false, "", 0.0f},
        {"", false, "", 0.0f},
    };
    Expressions variables;
    // The rows build on this 2: a becomes 2 * 3 + 1 = 7, then 8, then 7 again, which is why a > 3
    // gives 1 further down.
    variables.Variables["a"] = 2.0f;
    for (const auto& [expression, assigned, name, value] : cases) {
        EXPECT_EQ(variables.Assign(expression), assigned) << expression;
        if (assigned) {
            EXPECT_FLOAT_EQ(variables.Get(name), value) << expression;
        }
    }
}

TEST_F(StoryVariables, ConditionsCompareWithinATolerance) {
    const struct {
        std::optional<std::string_view> condition;
        // For a bare ==, 7.0005 still equals 7 and 7.002 does not, so the tolerance lies between
        // 0.0005 and 0.002.
        float a;
        bool holds;
    } cases[] = {
        {"a == 7", 7.0005f, true},
        {"a == 7", 7.002f, false},
        {"a != 7", 7.002f, true},
        {"a != 7", 7.0f, false},
        {"a > 3 && b == 0", 4.0f, true},
        {"a < 0 || a == 7", 7.0f, true},
        {"a < 0 || a == 8", 7.0f, false},
        {"(a > 3) && (a < 5)", 4.0f, true},
        {"(a > 3) && (a < 5)", 6.0f, false},
        // With parentheses the whole text is arithmetic, where == is exact.
        {"(a == 7)", 7.0005f, false},
        {"(a < 0) || (a == 7)", 7.0f, true},
        {"a", 0.5f, true},
        {"a", 0.0f, false},
        {"\"x\" == \"y\"", 1.0f, true},
        {"", 1.0f, false},
        {"||", 1.0f, false},
        {std::nullopt, 1.0f, false},
    };
    for (const auto& [condition, a, holds] : cases) {
        Expressions variables;
        variables.Variables["a"] = a;
        EXPECT_EQ(variables.Compare(condition), holds) << condition.value_or("null") << " with a = " << a;
    }
}

TEST_F(StoryVariables, ArithmeticWithoutNamesFailsAsNaN) {
    EXPECT_FLOAT_EQ(Expressions::ExpressionResult("1 + 2 * 3"), 7.0f);
    EXPECT_TRUE(std::isnan(Expressions::ExpressionResult("")));
    EXPECT_TRUE(std::isnan(Expressions::ExpressionResult("1 +")));
    Expressions variables;
    // Eval turns the NaN of a failed calculation into 0.
    EXPECT_FLOAT_EQ(variables.Eval("1 +"), 0.0f);
    variables.Variables["big"] = 1e30f;
    variables.Variables["tiny"] = 1e-30f;
    // The 1e0 reads as 10, as in the table above, so 1e30 becomes 1e29. The value of big itself
    // must keep its exponent.
    EXPECT_FLOAT_EQ(variables.Eval("big / 1e0"), 1e29f);
    EXPECT_GT(variables.Eval("tiny * 1"), 0.0f);
    EXPECT_EQ(Expressions::Substring("abc", 1, 0), "");
    EXPECT_EQ(Expressions::Substring("abc", 1, 1), "b");
    // Without a length the rest of the text is returned, except from index 0, which gives an empty
    // text.
    EXPECT_EQ(Expressions::Substring("abc", 0), "");
    EXPECT_EQ(Expressions::Substring("abc", 1), "bc");
}

TEST_F(StoryVariables, JsonKeepsWhatItDoesNotNameAndSurvivesEndlessNumbers) {
    Expressions variables;
    variables.StringVariables["A.style"] = "red";
    EXPECT_TRUE(variables.FromJson(R"({"fvar":{"a":1}})"));
    EXPECT_EQ(variables.Get("a"), 1.0f);
    EXPECT_EQ(variables.StringVariables["A.style"], "red");

    // A division by zero is endless; the save must still read back.
    EXPECT_TRUE(variables.Assign("big = 1 / 0"));
    EXPECT_TRUE(variables.Assign("low = -1 / 0"));
    const std::string json = variables.ToJson();
    Expressions read;
    ASSERT_TRUE(read.FromJson(json)) << json;
    // The infinity is saved as the largest finite float, with its sign kept.
    EXPECT_EQ(read.Get("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(read.Get("low"), -std::numeric_limits<float>::max());
    EXPECT_EQ(read.StringVariables["A.style"], "red");

    for (const std::string_view bad : {"", "[1]", "\"text\"", "{\"fvar\":[1]}", "{\"fvar\":{\"a\":\"x\"}}"}) {
        // A failed load must change nothing, even when the text is valid JSON with a wrong type
        // deep inside.
        Expressions untouched = read;
        EXPECT_FALSE(untouched.FromJson(bad)) << bad;
        EXPECT_EQ(untouched.ToJson(), json) << bad;
    }
}

}  // namespace
}  // namespace quillora::test
