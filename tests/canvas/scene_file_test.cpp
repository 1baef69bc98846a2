/*
 * Checks how canvas scene files and keyframe animations are read, merged, edited and written back.
 * A scene test puts small XML files in place with AddFile, loads one into a CanvasData and looks
 * at the nodes, layers and text that come out; AddFile has to precede the Load that needs the
 * file. A CanvasData can be loaded again, and the new scene replaces the old one. The animation
 * tests need no files: they hand XML text to Animation::LoadXML and sample the curves at times in
 * milliseconds.
 */
#include "canvas/canvas_fixture.h"
#include "canvas/scene/canvas_data.h"
#include "canvas/scene/keyframe_animation.h"
#include "support/expect_error.h"

namespace quillora::test {
namespace {

using canvas::Animation;
using canvas::CanvasData;
using canvas::SceneNode;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

class SceneFileTest : public CanvasTest {
protected:
    // Keeps the order of Nodes(), so one ElementsAre checks both which nodes a load gave and how
    // the files were merged.
    std::vector<std::string> Ids(const CanvasData& data) const {
        std::vector<std::string> ids;
        for (const auto& node : data.Nodes()) {
            ids.push_back(node->id + ":" + node->type);
        }
        return ids;
    }
};

// The node list runs main, b, a, c: main's two includes and shared, b's shared, a's include,
// shared and onlyA, then c's onlyA. GetNode answers with the first match, so this order decides
// which file wins: shared has x 1 from main, not 3 or 2.
TEST_F(SceneFileTest, MergesIncludesMainFirstThenLaterIncludesBeforeEarlierOnes) {
    AddFile("dir/main.xml", R"(<canvas w="720" h="1280" mood="calm">
        <layer name="sky" camera="background"/><include path="a.xml"/><include path="b.xml"/>
        <node name="shared" x="1"/><!-- a comment --></canvas>)");
    AddFile("dir/a.xml", R"(<canvas w="5"><include path="c.xml"/><node name="shared" x="2"/><node name="onlyA"/>
        <layer name="ground" camera="character" influence="oops"/></canvas>)");
    AddFile("dir/b.xml", R"(<canvas><node name="shared" x="3"/><layer camera="foreground"/></canvas>)");
    AddFile("dir/c.xml", R"(<canvas><node name="onlyA" x="4"/></canvas>)");

    CanvasData data;
    ASSERT_TRUE(data.Load("dir/main.xml"));
    // Ordered differently from the nodes: a file is entered after its own includes, so c precedes
    // a, while siblings keep their document order.
    EXPECT_THAT(data.includes, ElementsAre("dir/c.xml", "dir/a.xml", "dir/b.xml"));
    EXPECT_EQ(data.Width(), 720);
    EXPECT_EQ(data.Attribute("mood"), "calm");
    EXPECT_FLOAT_EQ(data.GetNode("shared")->x, 1.0f) << "the main file hides its includes";
    EXPECT_FLOAT_EQ(data.GetNode("onlyA")->x, 0.0f) << "a file hides what it includes";
    EXPECT_THAT(Ids(data), ElementsAre("_ID#0:include", "_ID#1:include", "shared:node", "shared:node", "_ID#2:include",
                                       "shared:node", "onlyA:node", "onlyA:node"));
    ASSERT_EQ(data.layers.size(), 2U) << "a layer without a name is skipped";
    EXPECT_EQ(data.layers[1].name, "ground");
    // The text "oops" falls back to 1 and the load goes on, unlike a bad visible value, which
    // raises.
    EXPECT_FLOAT_EQ(data.layers[1].influence, 1.0f) << "an influence that is not a number";

    // The first load used up _ID#0 to _ID#2 and a reload counts on from there, so a generated id
    // must not be kept across loads.
    ASSERT_TRUE(data.Load("dir/main.xml"));
    EXPECT_EQ(data.Nodes()[0]->id, "_ID#3") << "generated ids are not stable across loads";
}

// Loading fails in two ways. A missing, malformed or cyclic file, or one with another root, makes
// Load return false; a value that does not convert, such as visible="0", raises an error that
// names the file. CanvasManager::Load answers false for that second kind too.
TEST_F(SceneFileTest, RefusesMissingMalformedAndCyclicScenesAndNamesTheFileOfABadValue) {
    AddFile("loop/a.xml", R"(<canvas w="1" h="1"><include path="b.xml"/></canvas>)");
    AddFile("loop/b.xml", R"(<canvas><include path="a.xml"/></canvas>)");
    AddFile("broken.xml", "<canvas><node></canvas>");
    AddFile("other.xml", "<scene/>");
    AddFile("dir/zero.xml", R"(<canvas w="720" h="1280"><node name="n" visible="0"/></canvas>)");
    AddFile("dir/decimal.xml", R"(<canvas w="1920.0" h="1080"><node name="n" visible=" FALSE "/></canvas>)");

    CanvasData data;
    for (const char* name : {"loop/a.xml", "broken.xml", "other.xml", "missing.xml"}) {
        EXPECT_FALSE(data.Load(name)) << name;
        EXPECT_TRUE(data.Nodes().empty());
    }
    EXPECT_THAT(ErrorOf([&] { data.Load("dir/zero.xml"); }), HasSubstr("dir/zero.xml"));
    EXPECT_FALSE(CanvasManager::Load("dir/zero.xml"));

    // A size must be a whole number: "1920.0" loads but counts as 0, and that zero width is why
    // CanvasManager refuses the file. The value of visible is read regardless of case and
    // surrounding blanks.
    ASSERT_TRUE(data.Load("dir/decimal.xml"));
    EXPECT_EQ(data.Width(), 0);
    EXPECT_FALSE(data.GetNode("n")->visible);
    EXPECT_FALSE(CanvasManager::Load("dir/decimal.xml")) << "a scene without a size is refused";
    log.TakeErrors();
}

// An "as" attribute chooses the class; without one the element name does, with parts standing for
// variants. GetNodes filters by the element name kept in type, not by Kind, so "parts" finds one
// node and "variants" none.
TEST_F(SceneFileTest, ChoosesTheNodeClassByKindAndKeepsTheElementAsType) {
    AddFile("kinds.xml", R"(<canvas w="1" h="1">
        <background as="image" name="bg" path="a.png" w="10" h="20" a="0.5" unknown="x" x=""/>
        <parts name="face" default="smile"><node name="smile"/><node name="angry"/></parts>
        <node name="holder"><layer name="inner"/><text name="t" size="30">words</text></node>
        <dragonbones name="db" path="figures/pip/pip_ske.json" uiname="Pip"/>
        <spine name="sp" path="figures/sprite/sprite.json" atlas="figures/sprite/sprite.atlas"/></canvas>)");
    CanvasData data;
    ASSERT_TRUE(data.Load("kinds.xml"));

    const auto image = std::dynamic_pointer_cast<canvas::ImageNode>(data.GetNode("bg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, "background");
    EXPECT_EQ(image->Kind(), "image");
    EXPECT_EQ(image->GetSize(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(image->a, 0.5f);
    EXPECT_EQ(image->name, "bg");
    EXPECT_FALSE(image->children) << "an element without content has no child list";

    EXPECT_EQ(data.GetNode("face")->Kind(), "variants");
    EXPECT_EQ(data.GetNodes("parts").size(), 1U);
    EXPECT_TRUE(data.GetNodes("variants").empty());
    // Counts the top-level elements; smile, angry, inner and t are children and stay out.
    EXPECT_EQ(data.GetNodes().size(), 5U);

    const auto& holder = *data.GetNode("holder");
    ASSERT_EQ(holder.children->size(), 2U);
    EXPECT_EQ((*holder.children)[0]->type, "layer") << "a layer below a node is a node";
    // The child list is optional, and absent differs from empty, so check that it exists before
    // reading it.
    EXPECT_TRUE((*holder.children)[1]->children && (*holder.children)[1]->children->empty())
        << "text content makes an empty child list";
    EXPECT_FALSE(data.GetNode("t")) << "child nodes are not found by id";
    EXPECT_EQ(data.GetNode("db")->name, "Pip");

    EXPECT_THAT(data.GetNode("db")->GetAssetsList(),
                ElementsAre("figures/pip/pip_ske.json", "figures/pip/pip_tex.json", "figures/pip/pip_tex.png"));
    // The two images stand in no attribute of the element; a Spine atlas names its own page
    // images.
    EXPECT_THAT(data.GetNode("sp")->GetAssetsList(),
                ElementsAre("figures/sprite/sprite.json", "figures/sprite/sprite.atlas",
                            "figures/sprite/sprite_body.png", "figures/sprite/sprite_hats.png"));
    EXPECT_THAT(data.GetNode("face")->GetVars(), ElementsAre(Pair("face", ElementsAre("smile", "angry"))));
}

// GetVars also looks below the direct children: the parts element sits one node deeper than the
// first variants. Both are called face, so their choices join under one key in the order first
// met, and the second smile is dropped.
TEST_F(SceneFileTest, MergesTheChoicesOfVariantsOfOneName) {
    AddFile("vars.xml", R"(<canvas w="1" h="1"><node name="who">
        <variants name="face"><node name="smile"/><node name="angry"/></variants>
        <node><parts name="face"><node name="smile"/><node name="cry"/><node uiname=""/></parts>
        <variants uiname=""><node name="lost"/></variants></node></node></canvas>)");
    CanvasData data;
    ASSERT_TRUE(data.Load("vars.xml"));
    EXPECT_THAT(data.GetNode("who")->GetVars(), ElementsAre(Pair("face", ElementsAre("smile", "angry", "cry"))));
}

// The first ToXml spells out defaults and included nodes, so its text differs from the source.
// Loading that text and writing it again must then give the same string.
TEST_F(SceneFileTest, WritesXmlThatReadsBackAndLeavesTheIncludesOut) {
    AddFile("w/main.xml", R"(<canvas w="720" h="1280"><layer name="sky" camera="background" influence="0.5"/>
        <include path="part.xml"/>
        <parts name="face" layer="sky" default="a"><image name="a" layer="sky" path="p.png" w="2.5"/></parts>
        <node name="hidden" visible="false" x="3" scale="2"/></canvas>)");
    AddFile("w/part.xml", R"(<canvas><node name="fromPart" uiname="Part"/></canvas>)");
    CanvasData data;
    ASSERT_TRUE(data.Load("w/main.xml"));
    const std::string xml = data.ToXml();
    EXPECT_THAT(xml, HasSubstr(R"(<parts as="variants" name="face" uiname="face" layer="sky" scale="1" default="a">)"));
    EXPECT_THAT(xml, HasSubstr(R"(<image name="a" uiname="a" scale="1" path="p.png" px="0.5")"))
        << "the inherited layer is left out, and so are x and y at 0";
    EXPECT_THAT(xml, HasSubstr(R"(<node name="hidden" uiname="hidden" visible="False" x="3" scale="2" />)"));
    EXPECT_THAT(xml, testing::Not(HasSubstr("<include")));

    // The written file includes nothing, so fromPart reaches the second load because it was
    // written inline.
    AddFile("w/written.xml", xml);
    CanvasData again;
    ASSERT_TRUE(again.Load("w/written.xml"));
    EXPECT_EQ(again.ToXml(), xml);
    EXPECT_EQ(again.GetNode("fromPart")->name, "Part");
    EXPECT_FALSE(again.GetNode("hidden")->visible);
    EXPECT_THAT(data.ToJson(), testing::StartsWith(R"({ "attributes": {)"));
    EXPECT_THAT(data.ToJson(), testing::EndsWith("]}"));
}

TEST_F(SceneFileTest, EditsFieldsFromTextAndRecordsChanges) {
    canvas::ImageNode image;
    EXPECT_TRUE(image.SetAttribute("w", "12.5"));
    EXPECT_FLOAT_EQ(image.w, 12.5f);
    EXPECT_FALSE(image.SetAttribute("x", "left"));
    EXPECT_FALSE(image.SetAttribute("kind", "text"));
    EXPECT_FALSE(image.SetAttribute("children", ""));
    EXPECT_FALSE(image.SetAttribute("nothing", "1"));
    EXPECT_TRUE(log.Contains("left"));

    canvas::SceneNode base;
    base.id = "copied";
    base.children.emplace();
    // Copies the fields that a SceneNode has and leaves those of the derived class: the id
    // changes, w stays 12.5.
    image.CopyBaseFrom(&base);
    EXPECT_EQ(image.id, "copied");
    EXPECT_FLOAT_EQ(image.w, 12.5f);

    CanvasData::Modifications changes;
    // Differences add up under their name. A tiny one is dropped, as 0.500001 would not equal 0.5
    // in a float, and y stays listed at 0 after 0.5 and -0.5 cancel out.
    changes.ChangedFloat("x", 0.5f);
    changes.ChangedFloat("x", 0.000001f);
    changes.ChangedFloat("y", 0.5f);
    changes.ChangedFloat("y", -0.5f);
    changes.Changed("flag");
    EXPECT_EQ(std::get<float>(changes.Changes().at("x")), 0.5f);
    EXPECT_EQ(std::get<float>(changes.Changes().at("y")), 0.0f);
    // The entry for flag holds no float to add to, so the call raises.
    EXPECT_THROW(changes.ChangedFloat("flag", 1.0f), Error);
}

TEST(KeyframeAnimation, SamplesCurvesLoopingOnlyPastTheirLength) {
    // The %s is a marker that load replaces. Both key and k are read as keys, pos occurs once for
    // each of two value types, and the last three elements must not make the load fail.
    constexpr std::string_view FILE = R"(<animation loop="%s">
        <curve name="alpha" type="float"><key t="0" v="0"/><k t="1" v="10"/></curve>
        <curve name="pos" type="vec2"><key t="0" x="0" y="0"/><key t="2" x="20" y="-4"/></curve>
        <curve name="pos" type="float"><key t="0" v="7"/></curve>
        <curve name="empty" type="float"/><curve name="odd" type="vec3"/><other/></animation>)";
    const auto load = [&](std::string_view loop) {
        auto animation = std::make_shared<Animation>();
        std::string text(FILE);
        text.replace(text.find("%s"), 2, loop);
        EXPECT_TRUE(animation->LoadXML(text));
        return animation;
    };

    const auto once = load("false");
    const auto* alpha = once->GetCurve<float>("alpha");
    ASSERT_TRUE(alpha);
    // The longest curve sets the length: alpha ends at 1000, the vec2 pos at 2000.
    EXPECT_EQ(once->length, 2000);
    // Outside the keys the nearest key's value holds; between them the curve is linear, so 500 of
    // 1000 gives half of 10.
    const struct {
        int time;
        float value;
    } unlooped[] = {{-5, 0}, {500, 5}, {1000, 10}, {2000, 10}};
    for (const auto& [time, value] : unlooped) {
        EXPECT_FLOAT_EQ(alpha->Get(time), value) << time;
    }
    EXPECT_FLOAT_EQ(once->GetCurve<float>("pos")->Get(0), 7.0f) << "the float curve of that name";
    EXPECT_EQ(once->GetCurve<Vec2>("pos")->Get(1000), Vec2(10, -2));
    EXPECT_FALSE(once->GetCurve<float>("empty")) << "a curve without keys counts as absent";
    EXPECT_FALSE(once->GetCurve<float>("odd"));

    const auto looped = load(" TRUE ");
    // With a period of 2000, time 2500 becomes 500 and gives 5, while 1500 lies past alpha's last
    // key and holds 10.
    const auto* loopedAlpha = looped->GetCurve<float>("alpha");
    EXPECT_EQ(loopedAlpha->length, 2000) << "every curve repeats with the animation's length";
    EXPECT_FLOAT_EQ(loopedAlpha->Get(1500), 10.0f) << "a shorter curve holds until the period ends";
    EXPECT_FLOAT_EQ(loopedAlpha->Get(2000), 10.0f) << "no wrap at exactly the length";
    EXPECT_FLOAT_EQ(loopedAlpha->Get(2500), 5.0f);
    // 1.5 milliseconds become 1: the fraction is cut off, not rounded.
    EXPECT_EQ(canvas::KeyTime(0.0015f), 1);
}

TEST(KeyframeAnimation, RaisesForFilesThatDoNotConvert) {
    Animation animation;
    EXPECT_FALSE(animation.LoadXML("<curves/>"));
    EXPECT_FALSE(animation.GetCurve<float>("alpha"));
    // The first text fails for its missing loop attribute, since a curve without content was
    // accepted in the test above. A curve that has content but no key, here a comment, does raise.
    for (const char* bad : {R"(<animation><curve name="a" type="float"/></animation>)", R"(<animation loop=""/>)",
                            R"(<animation loop="true"><curve name="a" type="float"><!-- no --></curve></animation>)",
                            R"(<animation loop="true"><curve name="a" type="float"><k t="x"/></curve></animation>)",
                            "<animation loop="}) {
        EXPECT_THROW(animation.LoadXML(bad), Error) << bad;
    }
}

}  // namespace
}  // namespace quillora::test
