/*
 * Opens the jump and name dialogs through the manager's routines, then calls their validators
 * directly and reads the default text they offer. Nothing is typed or submitted, so no jump or
 * rename takes place.
 */
#include "data/user/user_data_manager.h"
#include "gameui/game_ui_test.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "ui/dialogs/modal_input.h"

namespace quillora::test {
namespace {

constexpr std::string_view THREE_COMMANDS = R"((Mio)One.
(Mio)Two.
(Mio)Three.)";

// Both inputs use the same dialog type, so this finds whichever is open. The handle is empty when
// there is none, hence the assertions at the callers.
Handle<ui::ModalInput> OpenDialog() {
    return FindComponent<ui::ModalInput>();
}

TEST_F(GameUiTest, TheJumpInputTakesNumbersFromZeroToBelowTheCommandCount) {
    Play(THREE_COMMANDS);
    Manager().StartTask(Manager().OpenInputJumpCommand());
    RunFrames(2);
    const Handle<ui::ModalInput> dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    // The limit comes from the parsed thread, not from the number of script lines. With a count of
    // 3, "2" would be accepted and "3" refused.
    const int count = thread->Commands().Count();
    const struct {
        std::string text;
        bool accepted;
    } entries[] = {
        {"0", true}, {std::to_string(count - 1), true}, {std::to_string(count), false}, {"-1", false}, {"two", false}};
    for (const auto& entry : entries) {
        EXPECT_EQ(dialog->validateFunc(entry.text), entry.accepted) << entry.text;
    }
}

TEST_F(GameUiTest, TheNameInputOffersTheNameInPlayThenTheKeptOneThenTheDefault) {
    data::UserDataManager::Instance()->UserLocal().DefaultName = "Aster";
    const struct {
        std::string playing;
        std::string offered;
    } cases[] = {{"Mio", "Mio"}, {"", "Aster"}};
    Play(THREE_COMMANDS);
    for (const auto& expected : cases) {
        Game().LoadedDramaSaveData->NickName = expected.playing;
        Manager().StartTask(Manager().OpenInputNickName(true));
        RunFrames(2);
        const Handle<ui::ModalInput> dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Data().Text("defaultValue"), expected.offered);
        // A name of eleven letters is too long while the server gives no limit.
        EXPECT_FALSE(dialog->validateFunc("Abcdefghijk"));
        // Ten letters are the longest name accepted here, one fewer than the refused name above.
        EXPECT_TRUE(dialog->validateFunc("Abcdefghij"));
        // The dialog must be gone and waitForName cleared before the next pass, because a name
        // request made while another is open ends without a dialog.
        dialog->HideImmediately();
        RunFrames(2);
        EXPECT_FALSE(Manager().waitForName);
    }
    // With both names empty, the last fallback is offered. It appears as its text key, as this
    // test calls no UseSampleTexts.
    data::UserDataManager::Instance()->UserLocal().DefaultName.clear();
    Game().LoadedDramaSaveData->NickName.clear();
    Manager().StartTask(Manager().OpenInputNickName(true));
    RunFrames(2);
    ASSERT_TRUE(OpenDialog());
    EXPECT_EQ(OpenDialog()->Data().Text("defaultValue"), "DEFAULT_FEMALE_NAME");
}

}  // namespace
}  // namespace quillora::test
