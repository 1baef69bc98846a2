/*
 * Plays a short script up to its menu of options and checks which options appear, when they accept
 * a tap, and what a paid one does with a full, short or unneeded wallet. The fixture prepares the
 * master data and variables that the script's conditions refer to. The tests then tap controls and
 * let time pass, and read the outcome from the recorded jumps, the open dialogs and the text box.
 */
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "gameui/choice/question_choice_ui.h"
#include "gameui/choice/question_ui.h"
#include "gameui/game_ui_test.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text.h"

namespace quillora::test {
namespace {

// Of the three options, the second depends on a variable and the third on a product key, so the
// fixture's data decides what the menu shows.
constexpr std::string_view CHOICE = R"((Mio)Which way?
choice
{
Stay by the lamp
{
(Mio)I stayed.
}
Follow the light @cnd(brave == 1)
{
(Mio)I followed.
}
Open the letter, [name] @if(open_the_letter)
{
(Mio)I opened it.
}
}
(Mio)The end.)";

class Choices : public GameUiTest {
protected:
    // The product's Key is the name used in the script's @if, which makes the third option a paid
    // one at 1200 rubies. With brave at 0, the second option's condition fails.
    Choices() {
        AddResource("Prefabs/Game/EngineV2/ModalNotEnoughRuby.xml",
                    R"(<Include template="Prefabs/Parts/Dialog"><KSUIModal/></Include>)");
        auto letter = std::make_shared<data::LocalProductMasterData>();
        letter->ID = 7;
        letter->Key = "open_the_letter";
        letter->EpisodeId = EPISODE;
        letter->Rubies = 1200;
        letter->Tickets = 1;
        data::MasterDataManager::Instance()->LocalProducts()[letter->ID] = letter;
        play->variables.Assign("brave = 0");
    }

    /// Plays up to the menu.
    void OpenMenu() {
        Play(CHOICE);
        Manager().SetTextBoxHidden(false);
        Manager().SetUIHidden(false);
        ClickControl("TapArea");
        ClickControl("TapArea");
        // Three frames have passed when this returns, so the timings in the tests start from a
        // menu that is already open.
        RunFrames(3);
    }

    static std::vector<Handle<gameui::QuestionChoiceUI>> Options() {
        return FindComponents<gameui::QuestionChoiceUI>();
    }

    // Writes straight into the user's status, without a server. The tests set it before the menu
    // opens.
    static void SetWallet(int rubies, int tickets) {
        data::UserStatusData& status = data::UserDataManager::Instance()->UserStatus();
        status.Ruby = rubies;
        status.TicketNum = tickets;
    }
};

TEST_F(Choices, ShowTheOptionsWhoseConditionHoldsOneAfterAnother) {
    OpenMenu();
    const auto options = Options();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0]->m_ChoiceText->GetText(), "Stay by the lamp");
    // Delays step by 0.1 seconds over the options shown. The hidden one takes no step, so the paid
    // option gets 0.2 and not 0.3.
    EXPECT_FLOAT_EQ(options[0]->delay, 0.1f);
    // The paid option shows its price, and the player's name in its text.
    EXPECT_EQ(options[1]->Owner().Name(), "PremiumChoice");
    EXPECT_EQ(options[1]->m_ChoiceText->GetText(), "Open the letter, Mio");
    EXPECT_EQ(options[1]->m_RubyNumText->GetText(), "1,200");
    EXPECT_FLOAT_EQ(options[1]->delay, 0.2f);
    // Invisible until its delay has passed, then faded in with the default ease, quick at first, and usable.
    EXPECT_FALSE(options[1]->Btn()->IsInteractable());
    RunFrames(5);
    EXPECT_GT(options[0]->Owner().GetComponent<CanvasGroup>()->alpha, 0.9f);
    EXPECT_LT(options[0]->Owner().GetComponent<CanvasGroup>()->alpha, 1.0f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(options[1]->Owner().GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(options[1]->Btn()->IsInteractable());
}

TEST_F(Choices, ATapInTheFirstHalfSecondIsIgnoredAndALaterOneMovesTheStoryOn) {
    OpenMenu();
    RunSeconds(0.25);
    ClickControl("QuestionChoice");
    EXPECT_TRUE(play->jumps.empty());
    // 0.25 + 0.4 seconds is past the half second in which taps are ignored, so the same tap now
    // counts.
    RunSeconds(0.4);
    ClickControl("QuestionChoice");
    RunSeconds(0.5);
    EXPECT_EQ(play->jumps.size(), 1u);
    EXPECT_TRUE(Options().empty());
    EXPECT_EQ(Shown(), "I stayed.");
}

TEST_F(Choices, ASecondTapWhileTheMenuClosesDoesNothing) {
    // The wallet covers the paid option, so a tap on it that got through could not be stopped by a
    // lack of rubies.
    SetWallet(5000, 5);
    OpenMenu();
    RunSeconds(0.6);
    // The option is looked up before the first tap, while the menu is surely shown; its handle
    // then gives the position to tap during closing.
    const Handle<Object> premium = FindShownControl("PremiumChoice");
    ClickControl("QuestionChoice");
    ClickControl("QuestionChoice");
    ASSERT_TRUE(premium && ScreenCenterOf(*premium));
    ClickAt(*ScreenCenterOf(*premium));
    RunSeconds(0.5);
    EXPECT_EQ(play->jumps.size(), 1u);
    EXPECT_TRUE(FindComponents<ui::KSUIModal>().empty());
    EXPECT_EQ(Shown(), "I stayed.");
}

TEST_F(Choices, AnOptionThatCostsMoreThanTheWalletOpensTheNotEnoughRubyDialog) {
    // One ruby short of the price of 1200. The single ticket does not make up for it.
    SetWallet(1199, 1);
    OpenMenu();
    RunSeconds(0.6);
    EXPECT_TRUE(FindShownControl("BtnChoiceVideoBonus")) << "a video could unlock the option";
    ClickControl("PremiumChoice");
    RunFrames(2);
    EXPECT_TRUE(play->jumps.empty());
    // Inactive objects are included because the menu itself is a modal that is hidden while the
    // dialog is up; the two together make the count.
    const auto modals = FindComponents<ui::KSUIModal>(Search::IncludeInactive);
    ASSERT_EQ(modals.size(), 2u);
    EXPECT_EQ(modals.back()->Data().Text("title"), "NOT_ENOUGH_RUBY_TO_CHOICE");
    // The menu waits under the dialog, and comes back when it closes.
    modals.back()->HideImmediately();
    RunFrames(2);
    EXPECT_TRUE(FindShownControl("PremiumChoice"));
}

TEST_F(Choices, AnOwnedPaidOptionIsFreeAndRunsAtOnce) {
    // Product 7 is now the user's, so the option loses its price and appears as a plain
    // "QuestionChoice".
    data::UserDataManager::Instance()->LocalProducts()[7] = 1;
    OpenMenu();
    ASSERT_EQ(Options().size(), 2u);
    EXPECT_EQ(Options()[1]->Owner().Name(), "QuestionChoice");
    EXPECT_FALSE(FindShownControl("BtnChoiceVideoBonus")) << "nothing is left for a video to unlock";
    RunSeconds(0.6);
    // Both options now have the same name, so the second is tapped by its position rather than by
    // name.
    ClickAt(*ScreenCenterOf(Options()[1]->Owner()));
    RunSeconds(0.5);
    EXPECT_EQ(Shown(), "I opened it.");
}

}  // namespace
}  // namespace quillora::test
