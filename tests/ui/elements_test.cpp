/*
 * Tests the base dialog with a small one of its own, whose layout is added as a resource before it
 * is first opened. Opening it ties buttons and toggles to methods through their names, and those
 * methods note how many frames after the release they ran. The tests press controls and read these
 * notes, or open several dialogs to check closing, end callbacks and stacking order.
 */
#include <gmock/gmock.h>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/toggle.h"
#include "ui/elements/ksui_modal.h"
#include "ui/lobby_test.h"

namespace quillora::test {
namespace {

using ui::KSUIModal;

/// A dialog whose controls are wired by their names.
class Wired : public KSUIModal {
public:
    static void Describe(ComponentType<Wired>& type) {
        // Controls reach the methods through these names: BtnPoke calls Poke and TogOnAuto calls
        // OnAuto. A method left out here could not be found by name.
        type.Method("Poke", &Wired::Poke)
            .Method("OnAuto", &Wired::OnAuto)
            .Method("Close", &Wired::Close)
            .Method("Break", &Wired::Break);
    }
    void Init() override {
        GenericBtnsMap();
        GenericTogBtnsMap();
    }
    // pressedAt holds the frame in which the release is due, so the number noted is the delay
    // after it: 0 for the same frame, 1 for the next.
    void Poke() { notes.push_back(fmt::format("poke {}", Clock::FrameCount() - pressedAt)); }
    void OnAuto(bool on) { notes.push_back(fmt::format("auto {} {}", on, Clock::FrameCount() - pressedAt)); }
    void Close() { Hide(); }
    void Break() { throw Error("the lamp broke"); }

    std::vector<std::string> notes;
    std::int64_t pressedAt = 0;
};
REGISTER_COMPONENT(Wired, KSUIModal);

class Elements : public LobbyTest {
protected:
    Elements() {
        AddResource("Prefabs/Modals/Wired.xml", R"(
            <Widget anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><Wired effectType="FADE"/>
              <VerticalLayoutGroup spacing="10" childAlignment="MiddleCenter" childControlWidth="false"
                                   childControlHeight="false"/>
              <Include template="Prefabs/Parts/Button" name="BtnPoke" label="Poke"/>
              <Include template="Prefabs/Parts/Button" name="btnPoke" label="lower case"/>
              <Include template="Prefabs/Parts/Button" name="Btn" label="no name"/>
              <Include template="Prefabs/Parts/Button" name="BtnClose" label="Close"/>
              <Include template="Prefabs/Parts/Button" name="BtnBreak" label="Break"/>
              <Widget name="TogOnAuto" sizeDelta="72 72">
                <Image sprite="Sprites/UI/button" type="Sliced" color="@night_raised"/><Toggle graphic="Mark"/>
                <Widget name="Mark" sizeDelta="40 40"><Image sprite="Sprites/UI/Icons/check" color="@ruby"/></Widget>
              </Widget>
            </Widget>)");
    }

    Wired& Open() {
        const Handle<Wired> wired = Lobby().ShowModal<Wired>("Modals/Wired");
        EXPECT_TRUE(wired);
        RunSeconds(0.5);
        return *wired;
    }

    void Press(Wired& wired, std::string_view name) {
        wired.pressedAt = Clock::FrameCount() + 3;  // The release arrives in the third frame.
        ClickControl(name);
        // A button's method runs an update later than its release, so two more frames let it
        // finish before the test looks at the notes.
        RunFrames(2);
    }
};

TEST_F(Elements, ButtonsCallTheirMethodsOnALaterUpdateAndTogglesAtOnce) {
    Wired& wired = Open();
    Press(wired, "BtnPoke");
    Press(wired, "btnPoke");
    Press(wired, "Btn");
    EXPECT_TRUE(log.Contains("has no method ''"));
    Press(wired, "TogOnAuto");
    Press(wired, "TogOnAuto");
    // Two poke buttons were pressed but one note is expected: the prefix is case-sensitive, so
    // "btnPoke" is not wired. "Btn" leaves an empty method name, which is only logged.
    EXPECT_THAT(wired.notes, testing::ElementsAre("poke 1", "auto true 0", "auto false 0"));
}

TEST_F(Elements, AMethodThatThrowsEndsOnlyItselfAndIsLoggedOnce) {
    Wired& wired = Open();
    Press(wired, "BtnBreak");
    // Taking the errors also clears them; left in place, they would fail the test when the
    // recorder is destroyed.
    EXPECT_EQ(log.TakeErrors(), "the lamp broke\n");
    Press(wired, "BtnPoke");
    EXPECT_THAT(wired.notes, testing::ElementsAre("poke 1"));
}

TEST_F(Elements, ClosingEveryDialogEndsOnlyTheOneOnTop) {
    std::vector<int> ended;
    for (int i = 1; i <= 3; ++i) {
        Lobby().ShowModal<Wired>("Modals/Wired", {}, [&ended, i](const ui::Params&) { ended.push_back(i); });
    }
    Lobby().CloseAllModals();
    RunFrames();
    // Three dialogs were opened, yet only the callback of the last may run; the other two go
    // without ending.
    EXPECT_THAT(ended, testing::ElementsAre(3));
    EXPECT_FALSE(FindComponent<Wired>());
    EXPECT_EQ(Shared<World>().FindScene(ui::SceneName::MAIN_SCENE)->Find("UIManager/ModalCanvas/Modals")->ChildCount(),
              0);
    ClickAt(*ScreenCenterOf(*FindShownControl("Below")));
    EXPECT_EQ(belowPresses, 1) << "the screen takes presses again";
}

TEST_F(Elements, AClosingDialogIgnoresItsControlsAndEndsOnce) {
    Wired& wired = Open();
    int ends = 0;
    wired.Hide([&] { ++ends; });
    RunSeconds(0.1);
    ASSERT_TRUE(FindShownControl("BtnPoke")) << "still fading out";
    // These presses and the second Hide fall within the fade, while the dialog still exists. None
    // may leave a second end behind, and `wired` must not be used after the wait below.
    Press(wired, "BtnPoke");
    Press(wired, "BtnClose");
    wired.Hide();
    RunSeconds(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(FindShownControl("BtnPoke"));
}

TEST_F(Elements, StackedDialogsAreNumberedFromTheHighestOpenOne) {
    const Handle<Wired> first = Lobby().ShowModal<Wired>("Modals/Wired", {}, {}, false);
    const Handle<Wired> second = Lobby().ShowModal<Wired>("Modals/Wired", {}, {}, false);
    const Handle<Wired> third = Lobby().ShowModal<Wired>("Modals/Wired", {}, {}, false);
    EXPECT_EQ(third->Order, 3);
    second->HideImmediately();
    RunFrames();
    // Orders 1 and 3 are still open, so the next is 3 + 1 = 4. Counting the open dialogs would
    // give 3 again and clash with the third.
    EXPECT_EQ(Lobby().ShowModal<Wired>("Modals/Wired", {}, {}, false)->Order, 4);
    EXPECT_TRUE(first->Owner().IsActiveSelf()) << "opened without hiding the others";

    first->HideAll();
    RunSeconds(0.5);
    EXPECT_FALSE(FindComponent<Wired>());
}

}  // namespace
}  // namespace quillora::test
