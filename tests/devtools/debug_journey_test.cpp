/*
 * Plays the developer tools inside the whole running app, with taps at screen positions and
 * results read back from control texts, the command thread, the server's requests and the disk. A
 * test signs in first, then starts a chapter from the editor's pack or from the server, or loads
 * the main scene, and only then looks up the overlay or opens a menu or dialog. Because taps,
 * windows and requests take effect over several frames, steps wait on a condition with RunUntil
 * before the next one acts. Rows are addressed by their index in a developer list, where
 * separators take up an index too.
 */
#include <gmock/gmock.h>

#include "content/resources/asset_paths.h"
#include "content/storage/file_io_manager.h"
#include "devtools/debug/debug_dialogs.h"
#include "devtools/debug/debug_manager.h"
#include "devtools/debug/in_game_settings_debug_ui.h"
#include "devtools/devtools_journey.h"
#include "engine/script/commands.h"
#include "episode/dialogs/chapter_list_dialog.h"
#include "lobby/menu/individual_screen.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/toggle.h"
#include "support/controls.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using devtools::InGameDebugUI;
using devtools::InGameSettingsDebugUI;
using devtools::ModalCommandList;
using devtools::ModalDebug;
using episode::GameManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

class DebugJourney : public DevtoolsJourney {
protected:
    // Cuts the overlay's text at its newlines and adds what is left after the last one, so "a\nb"
    // gives two lines and an empty text gives one empty line. The result is therefore never empty
    // and back() can be called on it at once.
    static std::vector<std::string> Lines(const InGameDebugUI& overlay) {
        std::vector<std::string> lines;
        std::string_view text = overlay.details->GetText();
        for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
            lines.emplace_back(text.substr(0, end));
            text.remove_prefix(end + 1);
        }
        lines.emplace_back(text);
        return lines;
    }

    // The tap goes to a position on the screen, not to the row object, so the row has to be in
    // view and uncovered.
    static void ClickRow(const Handle<Object>& row) { ClickAt(*ScreenCenterOf(*row)); }

    /// Confirms a number in the input dialog that a row opened.
    void ConfirmAmount(const std::string& amount) const {
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // line.
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); })) << "no amount asked";
        app.RunSeconds(0.5);
        FindShownControl("m_inputField")->GetComponent<InputField>()->SetValue(amount);
        app.RunFrames(2);
        app.Click("m_okButton");
    }

    /// The last debug grant that reached the server.
    std::string LastGrant() { return app.Server().Requests("012003").back().batchJson; }
};

TEST_F(DebugJourney, TheOverlayFollowsTheCommandAndCountsTheChaptersFilesVideosIncluded) {
    SignIn();
    // Two of the chapter's files are in the asset cache already: the sign by its hash, the video under its cached
    // name. The script is not, and adds nothing.
    WriteFile(*content::PackageAssetPath("editor.quay", "p1"), std::string(150000, 'p'));
    // A video's cached name is its hash, then "$" and the file's extension, unlike the sign, which
    // lies under its bare hash.
    WriteFile(*content::PackageAssetPath("editor.quay", "v1$.mp4"), std::string(50000, 'v'));
    // Command 4 is the script's second spoken line: background, line, canvas_add, line. Two more
    // commands follow, which gives the "4/6" below.
    StartPack(4);
    const Handle<InGameDebugUI> overlay = LoadOverlay();
    ASSERT_TRUE(overlay);
    // The total is waited for, not read once. 150000 and 50000 bytes make 200KB, so a KB here is
    // 1000 bytes; with 1024 it would read 195KB.
    ASSERT_TRUE(app.RunUntil([&] { return Lines(*overlay).back() == "Used Assets : 200KB"; }))
        << overlay->details->GetText();
    // The frame time differs from run to run, so only its form is matched; the other four lines
    // are fixed.
    EXPECT_THAT(Lines(*overlay), ElementsAre(MatchesRegex("[0-9]+\\.[0-9] ms \\([0-9]+ fps\\)"), "cmd : 4/6",
                                             "BUILD : 1", "chap : 1/0", "Used Assets : 200KB"));
    EXPECT_TRUE(app.IsShown("Details"));
    app.Screenshot("debug_overlay");

    app.Click("TapArea");
    ASSERT_TRUE(app.RunUntil([&] { return Lines(*overlay)[1] == "cmd : 6/6"; })) << overlay->details->GetText();
}

TEST_F(DebugJourney, AReleaseBuildShowsNoOverlay) {
    // SignIn still stores show_debug_info as true here, so it is the build alone that keeps the
    // overlay hidden. Its component exists all the same.
    SignIn(false);
    StartPack(4);
    const Handle<InGameDebugUI> overlay = LoadOverlay();
    ASSERT_TRUE(overlay);
    // An absence is checked next, so a few frames pass first to give a wrongly shown overlay time
    // to appear.
    app.RunFrames(3);
    EXPECT_FALSE(app.IsShown("Details"));
}

TEST_F(DebugJourney, TheMenuSwitchesTheOverlayGrantsInTheStoryAndPlaysOnByItself) {
    SignIn();
    StartPack(4);
    const Handle<InGameDebugUI> overlay = LoadOverlay();
    app.RunFrames(2);
    ASSERT_TRUE(app.IsShown("Details"));

    // Opens the menu and waits for its nine objects, five rows with four separators between them,
    // which puts the rows at the even indices 0 to 8. The checks are EXPECTs because the lambda
    // returns a value, and a failing ASSERT can only return from a void function.
    const auto open = [&] {
        const Handle<InGameSettingsDebugUI> menu = InGameSettingsDebugUI::Show();
        EXPECT_TRUE(menu);
        EXPECT_TRUE(app.RunUntil([&] { return menu && menu->ItemObjList().size() == 9; }));
        app.RunSeconds(0.5);
        return menu;
    };
    Handle<InGameSettingsDebugUI> menu = open();
    EXPECT_EQ(Titles(menu->ItemObjList()), (std::vector<std::string>{"JUMP TO", "-", "SHOW DEBUG INFO", "-", "AUTO",
                                                                     "-", "CHAPTER CHANGE", "-", "MORE OPTIONS"}));
    app.Screenshot("debug_menu");

    // Switched off, the overlay goes at once, and the reopened menu shows the switch off.
    const Handle<Toggle> toggle = menu->ItemObjList()[2]->GetComponentInChildren<Toggle>();
    // The switch starts on because SignIn stored show_debug_info as true in a development build.
    ASSERT_TRUE(toggle && toggle->IsOn());
    ClickAt(*ScreenCenterOf(toggle->Owner()));
    app.RunFrames(2);
    EXPECT_FALSE(overlay->Owner().IsActive());
    EXPECT_FALSE(devtools::DebugManager::Instance()->ShowDebugInfo());
    app.Click("BtnClose");
    // The handle turns false once the menu is destroyed. Waiting for that makes sure the next
    // open() is judged on a new menu and not on the closing one.
    ASSERT_TRUE(app.RunUntil([&] { return !menu; }));
    menu = open();
    EXPECT_FALSE(menu->ItemObjList()[2]->GetComponentInChildren<Toggle>()->IsOn());

    // "MORE OPTIONS" opens the debug dialog in the story; its ticket grant asks in the story's own input dialog,
    // which shows no message, and reaches the server with asset 7.
    ClickRow(menu->ItemObjList()[8]);
    // Eleven objects are six rows and five separators, so the last row, the ticket grant, has
    // index 10.
    ASSERT_TRUE(app.RunUntil([&] {
        const Handle<ModalDebug> debug = FindComponent<ModalDebug>();
        return debug && debug->Rows().Objects().size() == 11;
    }));
    app.RunSeconds(0.5);
    ClickRow(FindComponent<ModalDebug>()->Rows().Objects()[10]);
    ConfirmAmount("3");
    // A label that is not shown and a label with no text both pass here, through value_or.
    EXPECT_EQ(app.TextOf("m_message").value_or(""), "");
    // LastGrant() reads the last recorded request, so one must have arrived before it is called.
    ASSERT_TRUE(app.RunUntil([&] { return Sent("012003") == 1; }));
    EXPECT_THAT(LastGrant(), HasSubstr(R"("asset_id":"7","asset_num":"3")"));
    // The loading overlay has to be gone before the close button can take the tap.
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("ModalLoading"); }));
    app.Click("BtnClose");
    ASSERT_TRUE(app.RunUntil([&] { return !FindComponent<ModalDebug>(); }));

    // "CHAPTER CHANGE" opens the chapter list over the menu.
    ASSERT_TRUE(app.RunUntil([&] { return menu && menu->Owner().IsActive(); }));
    app.RunSeconds(0.5);
    ClickRow(menu->ItemObjList()[6]);
    ASSERT_TRUE(app.RunUntil([&] { return bool(FindComponent<episode::ModalChapterList>()); }));
    app.RunSeconds(0.5);
    app.Click("Close");
    ASSERT_TRUE(app.RunUntil([&] { return !FindComponent<episode::ModalChapterList>(); }));

    // "AUTO" closes the menu and plays on by itself.
    ASSERT_TRUE(app.RunUntil([&] { return menu && menu->Owner().IsActive(); }));
    app.RunSeconds(0.5);
    ClickRow(menu->ItemObjList()[4]);
    ASSERT_TRUE(Thread());
    EXPECT_EQ(Thread()->GetAutoMode(), engine::CommandThread::AutoMode::AUTO_DEBUG);
    EXPECT_TRUE(app.RunUntil([&] { return !menu; }));
    // The end can show in two ways: the thread reports it, or the game manager no longer has an
    // active thread.
    EXPECT_TRUE(app.RunUntil([&] { return !Thread() || Thread()->IsEnd(); })) << "the chapter did not play to its end";
}

TEST_F(DebugJourney, TheCommandListMarksTheCurrentCommandAndATapResumesThere) {
    SignIn();
    // A play of the drama itself, downloaded from the server.
    const Handle<GameManager> game = GameManager::Instance();
    game->RequestGameStart(1, 101, GameManager::DEFAULT_SAVE_SLOT);
    ASSERT_TRUE(app.RunUntil([&] { return Thread() && Thread()->IsReadyToPlay(); }, 30.0));
    const Handle<InGameDebugUI> overlay = LoadOverlay();
    const int current = Thread()->CommandId();
    // The size grows above zero only when a file of this chapter lies in the cache, so the wait
    // also shows that downloaded files are counted.
    ASSERT_TRUE(app.RunUntil([&] { return overlay->size > 0; })) << "no downloaded file was counted";
    EXPECT_EQ(Lines(*overlay)[1], fmt::format("cmd : {}/{}", current, Thread()->Commands().Count()));

    const Handle<ModalCommandList> list =
        gameui::GameUIManager::Instance()->ShowModal<ModalCommandList>(ui::ModalName::MODAL_COMMAND_LIST());
    ASSERT_TRUE(list);
    const size_t count = static_cast<size_t>(Thread()->Commands().Count());
    // This list has no separators: there is one object per command, so index i stands for command
    // i + 1.
    ASSERT_TRUE(app.RunUntil([&] { return list->Rows().Objects().size() == count; }));
    app.RunSeconds(0.5);
    const std::vector<std::string> titles = Titles(list->Rows().Objects());
    for (size_t i = 0; i < titles.size(); ++i) {
        // Comparing the two conditions checks both directions: the current command's title starts
        // with the colour, and no other title does.
        EXPECT_EQ(titles[i].starts_with(ModalCommandList::CURRENT_COLOR), static_cast<int>(i) + 1 == current)
            << titles[i];
    }
    EXPECT_EQ(titles[0], Thread()->GetCommand(1)->ToString());
    app.Screenshot("debug_command_list");

    // A tap on a later line among those in view restarts the chapter there.
    int target = 0;
    // Ids start at 1, so 0 can mean "none found". The search stops at the first spoken line after
    // the current command and goes no further than 8, because ClickRow needs a row that is on the
    // screen.
    for (int id = current + 1; id <= 8 && target == 0; ++id) {
        if (Thread()->GetCommand(id)->ClassName() == "ContentCommand") {
            target = id;
        }
    }
    ASSERT_NE(target, 0) << "no line in view after the current one";
    ClickRow(list->Rows().Objects()[static_cast<size_t>(target - 1)]);
    // The thread is looked up anew on each try, since the tap restarts the chapter and the handle
    // from before may no longer be the active one.
    ASSERT_TRUE(
        app.RunUntil([&] { return Thread() && Thread()->IsReadyToPlay() && Thread()->CommandId() == target; }, 30.0));
    EXPECT_EQ(game->LoadedSaveData->CommandId, target);

    // "JUMP TO" of the debug menu asks for a command; the answer starts the chapter again there, back before the
    // line reached, with the interface made anew and the menu gone.
    const Handle<engine::CommandThread> before = Thread();
    const Handle<InGameSettingsDebugUI> menu = InGameSettingsDebugUI::Show();
    ASSERT_TRUE(app.RunUntil([&] { return menu && !menu->ItemObjList().empty(); }));
    app.RunSeconds(0.5);
    ClickRow(menu->ItemObjList()[0]);
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("m_message") == "Please input command id"; }));
    ConfirmAmount("2");
    // The thread of the earlier play was ready as well, so readiness alone would prove nothing;
    // the new thread must differ from the one kept in before.
    ASSERT_TRUE(
        app.RunUntil([&] { return !menu && Thread() && Thread() != before && Thread()->IsReadyToPlay(); }, 30.0));
    // Only a range is checked: not before the command asked for, and before the line that the tap
    // in the list had reached.
    EXPECT_GE(Thread()->CommandId(), 2);
    EXPECT_LT(Thread()->CommandId(), target);
}

TEST_F(DebugJourney, TheDebugDialogGrantsRubiesAndDeletesTheCacheButKeepsTheSaves) {
    SignIn();
    // Set before the main scene loads, so that the lobby already finds its intro played and comes
    // to the play button.
    lobby::IndividualScreen::introPlayed() = true;
    ui::GlobalSceneManager::LoadMainScene();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
    const Handle<ModalDebug> dialog = ModalDebug::Show();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(app.RunUntil([&] { return dialog->Rows().Objects().size() == 11; }));
    app.RunSeconds(0.5);
    EXPECT_EQ(Titles(dialog->Rows().Objects()),
              (std::vector<std::string>{"Delete Cache Files", "-", "Open Web View", "-", "Init Flag", "-",
                                        "Init Assets", "-", "Ruby付与", "-", "Ticket付与"}));
    app.Screenshot("debug_dialog");

    // This row has no effect to wait for, so a few frames pass and the dialog must simply still be
    // there.
    ClickRow(dialog->Rows().Objects()[2]);
    app.RunFrames(3);
    EXPECT_TRUE(dialog->Owner().IsActive()) << "\"Open Web View\" does nothing";

    ClickRow(dialog->Rows().Objects()[8]);
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }));
    app.RunSeconds(0.5);
    // Here the input dialog does carry a message, unlike the ticket grant inside the story.
    EXPECT_EQ(app.TextOf("m_message"), "付与するRuby数");
    app.Screenshot("debug_grant_amount");
    ConfirmAmount("12");
    ASSERT_TRUE(app.RunUntil([&] { return Sent("012003") == 1; }));
    EXPECT_THAT(LastGrant(), HasSubstr(R"("asset_id":"4","asset_num":"12")"));
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("ModalLoading") && dialog->Owner().IsActive(); }));

    const Path cache = content::FileIOManager::TemporaryCachePath();
    // Puts a file of the test's own into the cache, so that there is surely something to delete.
    WriteFile(cache / "assets" / "editor.quay" / "p1", "picture");
    const Path save = episode::SaveFiles::ToDramaSaveDataPath(0);
    // SignIn wrote this save of drama 0. Checking it beforehand gives the last check of the test
    // its meaning.
    ASSERT_TRUE(std::filesystem::exists(save));
    app.RunSeconds(0.5);
    ClickRow(dialog->Rows().Objects()[0]);
    // The folder goes while the loading overlay is still up, so the wait ends on the folder and
    // the overlay is checked right after.
    ASSERT_TRUE(app.RunUntil([&] { return !std::filesystem::exists(cache); }));
    EXPECT_TRUE(app.IsShown("ModalLoading"));
    // The overlay covers the dialog, and still closes after half a second.
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("ModalLoading"); }, 5.0));
    EXPECT_TRUE(dialog && dialog->Owner().IsActive());
    EXPECT_TRUE(std::filesystem::exists(save));
}

}  // namespace
}  // namespace quillora::test
