/*
 * Checks the helpers that the stage modules build on: keyed lists that keep an order, named
 * arguments, lenient number parsing and eased locations. Most tests walk a table of inputs and
 * expected results. The list tests start from records that are all alike, so key order and
 * reported calls carry the result. The location tests work out their expected numbers from the
 * easing formulas.
 */
#include "engine/modules/module_base.h"

#include <gtest/gtest.h>

#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using namespace engine;

struct Record {
    int value = 0;
    Json ToJson() const { return Json::Map({{"value", value}}); }
    static Record FromJson(const Json& json) { return {json.GetInt32("value")}; }
};

// The order of the keys becomes the order of the list, and each record has the value 0.
ObjectList<Record> ListOf(std::initializer_list<std::string> keys) {
    ObjectList<Record> list;
    for (const std::string& key : keys) {
        list.Set(key, {});
    }
    return list;
}

std::vector<std::string> Keys(const ObjectList<Record>& list) {
    std::vector<std::string> keys;
    for (const auto& [key, record] : list.list) {
        keys.push_back(key);
    }
    return keys;
}

using ModuleHelpers = RuntimeTest;

// Shared keys are reported as modified even when both records are equal. Additions and changes
// come first in wanted order, then removals or neighbouring pairs to reorder: wanting A C B over A
// B ends with the pairs A C and C B.
TEST_F(ModuleHelpers, ListDiffsCallBackInStageOrder) {
    const struct {
        std::initializer_list<std::string> current;
        std::initializer_list<std::string> applied;
        std::vector<std::string> calls;
    } cases[] = {
        {{"A", "B", "C"}, {}, {"add A", "add B", "add C"}},
        {{"B", "A"}, {"A", "B"}, {"modify B", "modify A", "reorder B A"}},
        {{"A"}, {"A", "B", "C"}, {"modify A", "remove B", "remove C"}},
        {{"C"}, {"A", "B"}, {"add C", "remove A", "remove B"}},
        {{"A", "C", "B"}, {"A", "B"}, {"modify A", "add C", "modify B", "reorder A C", "reorder C B"}},
    };
    for (const auto& [current, applied, calls] : cases) {
        const ObjectList<Record> wanted = ListOf(current);
        ObjectList<Record> shown = ListOf(applied);
        std::vector<std::string> log;
        // The callbacks only log, so the final order of the shown list is the work of the
        // comparison itself.
        CompareListStates<Record>(
            wanted, shown, [&](const std::string& key, const Record&) { log.push_back("add " + key); },
            [&](const std::string& key, const Record&, Record&) { log.push_back("modify " + key); },
            [&](const std::string& back, const std::string& front) { log.push_back("reorder " + back + " " + front); },
            [&](const std::string& key) { log.push_back("remove " + key); });
        EXPECT_EQ(log, calls);
        EXPECT_EQ(Keys(shown), Keys(wanted));
    }
}

// The front is the later place in the list. A front name alone goes to the end, a back name alone
// to the start. With C and A, A moves right behind C, giving B C A; A and C are already in order,
// so nothing moves although B stands between them.
TEST_F(ModuleHelpers, ReorderMovesOnePairInFrontOfAnother) {
    const struct {
        std::optional<std::string> back;
        std::optional<std::string> front;
        bool moved;
        std::vector<std::string> order;
    } cases[] = {
        {std::nullopt, "C", false, {"A", "B", "C"}}, {std::nullopt, "A", true, {"B", "C", "A"}},
        {"B", std::nullopt, true, {"B", "A", "C"}},  {"A", std::nullopt, false, {"A", "B", "C"}},
        {"C", "A", true, {"B", "C", "A"}},           {"A", "C", false, {"A", "B", "C"}},
        {"x", "y", false, {"A", "B", "C"}},
    };
    for (const auto& [back, front, moved, order] : cases) {
        ObjectList<Record> list = ListOf({"A", "B", "C"});
        EXPECT_EQ(list.Reorder(back, front), moved) << back.value_or("-") << " " << front.value_or("-");
        EXPECT_EQ(Keys(list), order) << back.value_or("-") << " " << front.value_or("-");
    }
    ObjectList<Record> list = ListOf({"A"});
    list.Set("A", {7});
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get("A")->value, 7);
    EXPECT_EQ(list.Get(""), nullptr);
    // Nothing is found by an empty key, yet setting one twice still keeps one pair.
    list.Set("", {1});
    list.Set("", {2});
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"A", ""}));
    // Removal does find the empty key, so the JSON below holds A alone, and a missing key changes
    // nothing.
    list.Remove("");
    list.Remove("missing");
    EXPECT_EQ(ObjectList<Record>::FromJson(list.ToJson()).Get("A")->value, 7);
    EXPECT_EQ(list.ToJson().ToJson(), R"({"list":[{"Key":"A","Value":{"value":7}}]})");
}

TEST_F(ModuleHelpers, NamedArgumentsUseUpNoDefaultNames) {
    static constexpr std::string_view NAMES[] = {"style", "expression", "x", "y", "scale"};
    const std::vector<std::string> args{"Alice", "enter", "casual", "x:10", "smile"};
    // Reading starts at index 2. The pair x:10 takes no default name, so casual becomes style and
    // smile becomes expression, not y.
    const NamedArgMap named = NamedArgs(args, 2, NAMES);
    EXPECT_EQ(Lookup(named, "style"), "casual");
    EXPECT_EQ(Lookup(named, "expression"), "smile");
    EXPECT_EQ(Lookup(named, "x"), "10");
    EXPECT_EQ(named.size(), 3u);
    // Quotes around a key and a value go; a colon at the start makes no key, and without default names it is dropped.
    const std::vector<std::string> odd{R"(y": "5)", ":odd", "a:b:c"};
    const NamedArgMap oddNamed = NamedArgs(odd, 0);
    EXPECT_EQ(Lookup(oddNamed, "y"), "5");
    // The split is at the first colon, so later colons stay in the value.
    EXPECT_EQ(Lookup(oddNamed, "a"), "b:c");
    EXPECT_EQ(oddNamed.size(), 2u);
    const std::vector<std::string> more{"a", "b", "c", "d", "e", "f"};
    // Six values meet five names, and the sixth is dropped.
    EXPECT_EQ(NamedArgs(more, 0, NAMES).size(), 5u);

    EXPECT_EQ(ParseFloatOr(" 1.5 ", 0.0f), 1.5f);
    EXPECT_EQ(ParseFloatOr("1,5", 2.0f), 2.0f);
    EXPECT_EQ(ParseIntOr(std::nullopt, 3), 3);
    EXPECT_TRUE(ParseBoolOr(" TRUE ", false));
    EXPECT_TRUE(ParseBoolOr("yes", true));
}

TEST_F(ModuleHelpers, LocationsStepByEaseWithAGeometricScale) {
    Location from;
    Location to;
    to.x = 100.0f;
    to.scale = 4.0f;
    // Half way, inquad gives 0.25, so x is 25 and the scale is 4 to the power 0.25, about 1.41,
    // not the linear 1.75.
    const Location half = Location::Lerp(from, to, 0.5f, "inquad");
    EXPECT_FLOAT_EQ(half.x, 25.0f);
    EXPECT_FLOAT_EQ(half.scale, std::pow(4.0f, 0.25f));
    EXPECT_FLOAT_EQ(Location::Lerp(from, to, 0.5f, std::nullopt).scale, 2.0f);
    // Ease names are case-sensitive: this one is unknown and runs linearly to 50, where outquad
    // would give 75.
    EXPECT_FLOAT_EQ(Location::Lerp(from, to, 0.5f, "OutQuad").x, 50.0f);
    EXPECT_EQ(Location::Lerp(from, to, 1.2f, "inquad").x, 100.0f);

    for (const std::string_view ease : {"inquad", "outquad", "inoutquad", "incube", "outcube", "inoutcube", "inexpo",
                                        "outexpo", "inoutexpo", "inback", "outback", "inoutback"}) {
        EXPECT_NEAR(Ease(ease, 0.0f), 0.0f, 0.002f) << ease;
        EXPECT_NEAR(Ease(ease, 1.0f), 1.0f, 0.002f) << ease;
    }
    EXPECT_LT(Ease("inback", 0.2f), 0.0f);
    EXPECT_GT(Ease("outback", 0.8f), 1.0f);
    EXPECT_FLOAT_EQ(Ease("outcube", 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(Ease("inoutquad", 0.75f), 0.875f);
    EXPECT_FLOAT_EQ(Ease("inexpo", 0.5f), std::exp2(-5.0f));

    Location place;
    EXPECT_TRUE(place.ParseKey("posID", "left"));
    EXPECT_EQ(place.GetPos(), Vec2(0.0f));
    EXPECT_TRUE(place.ParseKey("posID", ""));
    EXPECT_FALSE(place.id);
    EXPECT_FALSE(place.ParseKey("X", "3"));
    // An unreadable number still counts as a taken key and leaves the value alone, while the
    // capital X above is refused.
    EXPECT_TRUE(place.ParseKey("scale", "big"));
    EXPECT_EQ(place.scale, 1.0f);

    // Framing an object: its position scaled, less half the design size, undone by the layer's influence.
    const Location framing = Location::Framing(Vec2(500.0f, 400.0f), 2.0f, 0.5f, Vec2(1000.0f, 800.0f));
    // The scale is 1 + (2 - 1) / 0.5 = 3. For x, 500 * 2 - 500 = 500, divided by 0.5 and by 3,
    // gives about 333.3.
    EXPECT_FLOAT_EQ(framing.scale, 3.0f);
    EXPECT_FLOAT_EQ(framing.x, 2.0f * (1000.0f - 500.0f) / 3.0f);
    EXPECT_FLOAT_EQ(framing.y, 2.0f * (800.0f - 400.0f) / 3.0f);
}

}  // namespace
}  // namespace quillora::test
