/*
 * Writes small XML files as resources, builds objects from them and checks the fields set and the
 * notes that Probe components leave. It covers the order of hooks in a scene, the merging of an
 * included template with what its user adds, cloning, and the refusal of faulty files.
 */
#include <gmock/gmock.h>

#include "platform/scene/probe.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;
using Templates = RuntimeTest;

TEST_F(Templates, AllOfASceneExistsBeforeItsFirstHook) {
    AddResource("Scenes/Stage.xml", R"(<Scene>
        <Object name="a"><Probe friendly="b"/></Object>
        <Object name="b" active="false"><Probe/></Object>
    </Scene>)");
    ASSERT_TRUE(Shared<World>().LoadScene("Stage"));
    // "a" comes first yet already finds "b" in its create hook. "b" is inactive, so it is created
    // but not enabled, and later destroyed with no disable.
    EXPECT_EQ(Probe::TakeNotes(), "a create with b, a enable, b create");
    Shared<World>().UnloadScene("Stage");
    EXPECT_EQ(Probe::TakeNotes(), "a disable, a destroy, b destroy");
    EXPECT_FALSE(FindComponent<Probe>());
}

TEST_F(Templates, IncludesTakeParametersStylesOverridesAndChildren) {
    AddResource("styles.xml", R"(<Styles><Value name="ruby" value="#ff0000"/>
        <Style name="loud" color="@ruby 0.5" weight="9" mood="TENSE"/></Styles>)");
    AddResource("Frame.xml", R"(<Object><Param name="heft" default="1"/><Probe style="loud" weight="${heft}"/>
        <Object name="Title"><Probe weight="2"/></Object><Object name="Body" slot="true"/></Object>)");
    AddResource("Dialog.xml", R"(<Include template="Frame" heft="3" scale="2"><Probe mood="calm"/>
        <Override target="Title" active="false"><Probe weight="4"/></Override><Object name="Text"/></Include>)");

    const Handle<Object> dialog = Instantiate("Dialog");
    const Handle<Probe> probe = dialog->GetComponent<Probe>();
    EXPECT_EQ(dialog->Name(), "Dialog");
    EXPECT_EQ(dialog->LocalScale(), Vec3(2));
    // The heft of 3 given by the dialog replaces the default of 1, and an attribute written on the
    // probe wins over the 9 of its style.
    EXPECT_EQ(probe->weight, 3);
    EXPECT_EQ(probe->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(probe->mood, Probe::Mood::CALM);
    EXPECT_FALSE(dialog->Find("Title")->IsActive());
    EXPECT_EQ(dialog->Find("Title")->GetComponent<Probe>()->weight, 4);
    // "Body" is marked as the slot, so the dialog's own child goes there.
    EXPECT_TRUE(dialog->Find("Body/Text"));
}

TEST_F(Templates, ACloneRefersAndReportsToItself) {
    AddResource("Row.xml",
                R"x(<Object><Probe friendly="Star" onPoke="Rate(4)"/><Object name="Star"><Probe/></Object></Object>)x");
    Object& copy = Instantiate("Row")->Clone({});
    copy.SetName("Copy");
    const Handle<Probe> probe = copy.GetComponent<Probe>();
    EXPECT_EQ(probe->friendly->Owner().Parent(), Handle(copy));

    Probe::TakeNotes();
    probe->onPoke.DisconnectAll();
    // The connection made in the template outlasts DisconnectAll, and its Rate(4) is called on the
    // copy. A bool does not pass for the int of Rate, so only one note follows.
    probe->onPoke.Emit();
    EXPECT_FALSE(probe->TryInvoke("Rate", true));
    EXPECT_EQ(Probe::TakeNotes(), "Copy rated 4");
}

TEST_F(Templates, AMistakeNamesItsFileAndLineAndLeavesNothing) {
    for (const std::string mistake :
         {"<Nothing/>", R"(<Probe weight="heavy"/>)", R"(<Probe size="1"/>)", R"(<Probe friendly="Nobody"/>)",
          R"(<Probe style="plaid"/>)", R"(<Include template="Bad"/>)", R"(<Include template="Gone"/>)", "<Probe"}) {
        AddResource("Bad.xml", "<Object><Probe/>\n<Object>" + mistake + "</Object></Object>");
        Restart();
        EXPECT_FALSE(Instantiate("Bad")) << mistake;
        EXPECT_THAT(log.TakeErrors(), HasSubstr("Bad.xml:2")) << mistake;
        RunFrames();
        EXPECT_EQ(Probe::TakeNotes(), "");
    }
}

}  // namespace
}  // namespace quillora::test
