/*
 * Signs in, opens the lobby's settings dialogs and checks their rows and what the rows do: links
 * opened, requests sent, clipboard, language and stored files. RowsOf turns a dialog into a list
 * of titles, which the tests compare or count, and ClickRow presses a row taken by its index in
 * the dialog. Dialogs fill their rows after they open, so a pause stands between opening and
 * reading. The drama tests first play the prologue, because the storage dialogs offer rows
 * according to the save and the downloads on the device.
 */
#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "lobby/menu/individual_screen.h"
#include "lobby/settings/modal_drama_setting.h"
#include "lobby/settings/modal_language.h"
#include "lobby/settings/modal_setting.h"
#include "lobby/sign_in_test.h"
#include "platform/device/link_opener.h"
#include "platform/device/window.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text.h"
#include "support/controls.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

/// Signed in and on the home screen, with the lobby's settings menu open as a test opens it: nothing in the app does.
class LobbySettings : public SignInTest {
protected:
    void OpenSettings(int index = 0, const char* title = "English") {
        app.Start();
        EXPECT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(index, title);
        EXPECT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        // Assigned before the main scene loads, so that the home screen awaited below comes up
        // with the intro counted as played.
        lobby::IndividualScreen::introPlayed() = true;
        ui::GlobalSceneManager::LoadMainScene();
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
        ui::UIManager::Instance()->ShowModal(ui::ModalName::MODAL_SETTING());
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("TermsItem"); }));
        app.RunSeconds(0.5);
    }

    /// The titles of the rows of a list, in order, and "-" for a separator.
    template <class Dialog>
    static std::vector<std::string> RowsOf() {
        std::vector<std::string> rows;
        const Handle<Dialog> dialog = FindComponent<Dialog>();
        if (!dialog) {
            // A missing dialog must not look like one without rows. This single entry also makes
            // the size 1, so a wait for 3 or 4 rows goes on until the dialog is there.
            return {"(not shown)"};
        }
        for (const Handle<Object>& row : dialog->Rows()) {
            const Handle<lobby::SettingItem> item = row->template GetComponent<lobby::SettingItem>();
            // A row without a SettingItem counts as a separator and keeps its place: in English,
            // -, 日本語 the second language has index 2.
            rows.push_back(item ? item->m_Title->GetText() : "-");
        }
        return rows;
    }

    // Clicks by position because the rows are taken by index; the row must be on screen to have a
    // centre to click.
    static void ClickRow(const Handle<Object>& row) { ClickAt(*ScreenCenterOf(*row)); }

    // back() needs at least one opened link, so a test first waits until the list is no longer
    // empty.
    static const std::string& LastLink() { return Shared<LinkOpener>().Opened().back(); }
};

TEST_F(LobbySettings, TheMenuListsItsRowsAndOpensTheMakersPages) {
    OpenSettings();
    // Every row is followed by a separator, the last one too, so the list ends in "-".
    std::vector<std::string> expected{"Account",    "-", "Language",         "-", "Facebook",       "-",
                                      "Instagram",  "-", "Terms of Service", "-", "Privacy Policy", "-",
                                      "Contact Us", "-"};
    // The debug row depends on the run's options, so the same test holds with the developer tools
    // and without.
    if (app.options.runtime.developmentBuild) {
        expected.insert(expected.end(), {"Debug Options", "-"});
    }
    EXPECT_EQ(RowsOf<lobby::ModalSetting>(), expected);
    app.Screenshot("lobby_settings_menu");

    app.Click("TermsItem");
    EXPECT_TRUE(app.RunUntil([] { return !Shared<LinkOpener>().Opened().empty(); }));
    EXPECT_EQ(LastLink(), "https://quillora.example/ja/terms");
    app.Click("PrivacyPolicyItem");
    app.RunFrames(2);
    EXPECT_EQ(LastLink(), "https://quillora.example/en/privacy-poilicy");
    app.Click("ContactItem");
    app.RunFrames(2);
    const std::string id = data::UserDataManager::Instance()->UserStatus().identifier.value_or("");
    // With no id the comparison below would pass on a link that names nobody.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(LastLink(), "https://quillora.example/support?user_id=" + id);
    app.Click("FacebookItem");
    app.RunFrames(2);
    EXPECT_THAT(LastLink(), testing::StartsWith("https://social.example/facebook/"));
}

TEST_F(LobbySettings, ARunWithoutTheDeveloperToolsHasNoDebugRow) {
    // Set before OpenSettings, which starts the app with these options.
    app.options.runtime.developmentBuild = false;
    OpenSettings();
    EXPECT_THAT(RowsOf<lobby::ModalSetting>(), testing::Not(testing::Contains("Debug Options")));
}

TEST_F(LobbySettings, TheAccountCopiesTheIdAndRegistersAValidAddress) {
    OpenSettings();
    app.Click("UserSettingItem");
    ASSERT_TRUE(app.RunUntil(
        [] { return FindComponent<lobby::ModalUserSetting>() && RowsOf<lobby::ModalUserSetting>().size() == 4; }));
    app.RunSeconds(0.5);
    const std::string id = data::UserDataManager::Instance()->UserStatus().identifier.value_or("");
    EXPECT_EQ(RowsOf<lobby::ModalUserSetting>(), (std::vector<std::string>{"ID : " + id, "-", "Set Up E-mail", "-"}));
    app.Screenshot("lobby_account");

    const auto rows = FindComponent<lobby::ModalUserSetting>()->Rows();
    ClickRow(rows[0]);
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("message") == "Your ID has been copied."; }));
    // The row reads "ID : " and then the id, but the clipboard gets the id alone.
    EXPECT_EQ(Shared<Window>().Clipboard(), id);
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([] { return FindShownControl("UserSettingItem") == nullptr; }));
    app.RunSeconds(0.5);

    // The rows are looked up again here, since the message came and went after the list above was
    // read.
    ClickRow(FindComponent<lobby::ModalUserSetting>()->Rows()[2]);
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); })) << "no input dialog";
    app.RunSeconds(0.5);
    app.Click("m_inputField");
    app.Type("not an address");
    app.RunFrames(2);
    EXPECT_FALSE(FindShownControl("m_okButton")->GetComponent<Button>()->IsInteractable());
    // SetValue replaces the rejected text; Type would add to it.
    FindShownControl("m_inputField")->GetComponent<InputField>()->SetValue("mira@example.com");
    app.RunFrames(2);
    ASSERT_TRUE(FindShownControl("m_okButton")->GetComponent<Button>()->IsInteractable());
    app.Click("m_okButton");
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("message") == "Your e-mail address has been saved."; }));
    ASSERT_EQ(Sent("050012"), 1u);
    EXPECT_THAT(app.Server().Requests("050012").front().batchJson, testing::HasSubstr("mira@example.com"));
}

TEST_F(LobbySettings, ChoosingALanguageSignsInAgainInIt) {
    OpenSettings();
    app.Click("LanguageItem");
    ASSERT_TRUE(app.RunUntil(
        [] { return FindComponent<lobby::ModalLanguage>() && RowsOf<lobby::ModalLanguage>().size() == 3; }));
    // A row takes its title a frame after it is made.
    app.RunSeconds(0.5);
    EXPECT_EQ(RowsOf<lobby::ModalLanguage>(), (std::vector<std::string>{"English", "-", "日本語"}));
    app.Screenshot("lobby_languages");
    const size_t logins = Sent("010001");
    ClickRow(FindComponent<lobby::ModalLanguage>()->Rows()[2]);
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }));
    // One from the first run and one from this row. The login is compared with the count taken
    // before the click, so exactly one more is allowed.
    EXPECT_EQ(Sent("050007"), 2u);
    EXPECT_EQ(Sent("010001"), logins + 1);
    EXPECT_EQ(data::MasterDataManager::I18N("TERMS_TITLE"), "利用規約");
}

TEST_F(LobbySettings, TheDropDownLanguageDialogClosesWithItsButtonAndSelectsWithTheOther) {
    OpenSettings(1, "日本語");
    // This menu and the drop-down dialog both have a BtnClose, so the menu has to be gone before
    // the name can mean the dialog's.
    app.Click("BtnClose");
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("TermsItem"); }));
    int closed = 0;
    // The callback counts closings, so the test can wait for the dialog's end without looking for
    // its controls.
    lobby::ModalLanguageIndividual::Show([&] { ++closed; });
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Languages"); }));
    app.RunSeconds(0.5);
    EXPECT_EQ(app.TextOf("Caption"), "日本語") << "the player's language is chosen at first";
    app.Screenshot("lobby_language_dropdown");
    app.Click("BtnClose");
    ASSERT_TRUE(app.RunUntil([&] { return closed == 1; }));
    EXPECT_EQ(Sent("050007"), 1u) << "only the first run's choice";

    lobby::ModalLanguageIndividual::Show();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Languages"); }));
    app.RunSeconds(0.5);
    app.Click("Languages");
    app.Click("Item 0: English");
    app.Click("BtnSelect");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }));
    EXPECT_EQ(Sent("050007"), 2u);
    // The run began in Japanese, so the English title shows that the catalogue was changed along
    // with the choice sent.
    EXPECT_EQ(data::MasterDataManager::I18N("TERMS_TITLE"), "Terms of Service");
}

/// A drama whose prologue has been played, so that it has a save and downloaded files, back on the home screen with
/// its storage dialogs opened as the portal's pages open them.
class DramaSettings : public LobbySettings, public testing::WithParamInterface<int> {
protected:
    static constexpr std::int32_t PROLOGUE = 101;
    static constexpr std::int32_t SECOND_EPISODE = 102;

    // Leaves a save, downloads and a filled drama behind, with the app on the home screen. The
    // dialog helpers pass drama on, so this has to run before them. It returns nothing because
    // gtest's ASSERT macros need a void function.
    void PlayPrologueAndGoHome(int index, const char* title) {
        app.Start();
        EXPECT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(index, title);
        EXPECT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        drama = data::MasterDataManager::Instance()->GetDramaMasterData(app.Server().Package());
        ASSERT_TRUE(drama);
        const Handle<episode::GameManager> game = episode::GameManager::Instance();
        game->RequestGameStart(drama->DramaId, PROLOGUE, episode::GameManager::DEFAULT_SAVE_SLOT);
        ASSERT_TRUE(app.RunUntil([&] { return game->IsInGame() && game->ActiveThread(); }, 30.0));
        // Without these two the reset and delete rows would be missing later, so a failure shows
        // here at its source.
        ASSERT_TRUE(episode::SaveFiles::ExistsSaveData(drama->DramaId, PROLOGUE, 1));
        ASSERT_TRUE(episode::SaveFiles::ExistAssets(drama->PackageName));
        lobby::IndividualScreen::introPlayed() = true;
        game->BackToHome();
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
        app.RunSeconds(0.5);
    }

    /// Opens one of the two dialogs and waits for its rows, which come a frame after it opens.
    template <class Dialog>
    void Open(const std::string& name, ui::Params params) {
        ui::UIManager::Instance()->ShowModal(name, std::move(params));
        ASSERT_TRUE(app.RunUntil([] { return FindComponent<Dialog>() != nullptr; }));
        app.RunSeconds(0.5);
    }

    template <class Dialog>
    void Close() {
        app.Click("BtnClose");
        // Waits until the dialog is gone, so that the next Open of the same type cannot find the
        // old one.
        ASSERT_TRUE(app.RunUntil([] { return FindComponent<Dialog>() == nullptr; }));
    }

    void OpenDramaDialog() {
        Open<lobby::ModalProductSetting>(ui::ModalName::MODAL_PRODUCT_SETTING(), {{"DramaMasterData", drama}});
    }

    void OpenEpisodeDialog(std::int32_t episodeId) {
        // The episode decides on the reset row and the drama on the delete row, so the dialog is
        // given both.
        Open<lobby::ModalEpisodeSetting>(
            ui::ModalName::MODAL_EPISODE_SETTING(),
            {{"DramaMasterData", drama},
             {"EpisodeMasterData", data::MasterDataManager::Instance()->GetEpisodeMasterData(episodeId)}});
    }

    /// Answers the question that a row asks with its OK.
    void Confirm() {
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }));
        app.RunSeconds(0.4);
        app.Click("ok");
    }

    data::DramaMasterDataPtr drama;
};

TEST_P(DramaSettings, TheDialogsListTheSaveAndTheDownloadsInThePlayersLanguage) {
    // The parameter is the position in the language dialog: 0 picks English and 1 picks 日本語, and
    // the expected texts follow it.
    const bool japanese = GetParam() == 1;
    PlayPrologueAndGoHome(GetParam(), japanese ? "日本語" : "English");
    const std::string reset = japanese ? "プロローグを最初から" : "Start the Prologue Over";
    const std::string episodeReset = japanese ? "エピソードを最初から" : "Start the Episode Over";
    const std::string remove = japanese ? "ダウンロードデータを削除" : "Delete Downloaded Data";
    const std::string language = japanese ? "ja" : "en";

    // The drama has several episodes, so its reset row names the prologue.
    OpenDramaDialog();
    EXPECT_EQ(RowsOf<lobby::ModalProductSetting>(), (std::vector<std::string>{reset, "-", remove, "-"}));
    EXPECT_THAT(app.Texts(), testing::Contains(japanese ? "ストーリーのデータ" : "Story Data"));
    app.Screenshot("lobby_drama_storage_" + language);
    Close<lobby::ModalProductSetting>();

    OpenEpisodeDialog(PROLOGUE);
    EXPECT_EQ(RowsOf<lobby::ModalEpisodeSetting>(), (std::vector<std::string>{episodeReset, "-", remove, "-"}));
    app.Screenshot("lobby_episode_storage_" + language);
    Close<lobby::ModalEpisodeSetting>();

    // An episode never played has no reset row; the downloads are the drama's, so they are offered all the same.
    OpenEpisodeDialog(SECOND_EPISODE);
    EXPECT_EQ(RowsOf<lobby::ModalEpisodeSetting>(), (std::vector<std::string>{remove, "-"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, DramaSettings, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "English" : "Japanese"; });

using DramaStorage = DramaSettings;

// Takes the same fixture without a parameter, so GetParam must not be called here; the language is
// fixed to English.
TEST_F(DramaStorage, DeletingTheDownloadsTakesItsRowAwayAndAResetKeepsItsRowUntilTheDialogOpensAgain) {
    PlayPrologueAndGoHome(0, "English");
    OpenDramaDialog();
    ASSERT_EQ(RowsOf<lobby::ModalProductSetting>().size(), 4u);

    // Cancelling the question deletes nothing.
    ClickRow(FindComponent<lobby::ModalProductSetting>()->Rows()[2]);
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("cancel"); }));
    app.RunSeconds(0.4);
    EXPECT_EQ(app.TextOf("message"), "Delete this story's downloaded data? It will be downloaded again when you play.");
    app.Click("cancel");
    ASSERT_TRUE(app.RunUntil([&] { return RowsOf<lobby::ModalProductSetting>().size() == 4u; }));
    EXPECT_TRUE(episode::SaveFiles::ExistAssets(drama->PackageName));
    app.RunSeconds(0.5);

    ClickRow(FindComponent<lobby::ModalProductSetting>()->Rows()[2]);
    Confirm();
    // The files are checked apart from the rows, so a row that vanished without a deletion would
    // be caught.
    ASSERT_TRUE(app.RunUntil([&] { return !episode::SaveFiles::ExistAssets(drama->PackageName); }));
    // The dialog builds its rows again by itself once the overlay has gone.
    ASSERT_TRUE(app.RunUntil([&] {
        return FindComponent<lobby::ModalProductSetting>() &&
               RowsOf<lobby::ModalProductSetting>() == std::vector<std::string>{"Start the Prologue Over", "-"};
    }));
    app.RunSeconds(0.5);
    EXPECT_FALSE(app.IsShown("Spinner")) << "the overlay was left behind";

    // With the delete row gone two entries are left, and reset is still at 0.
    ClickRow(FindComponent<lobby::ModalProductSetting>()->Rows()[0]);
    Confirm();
    ASSERT_TRUE(app.RunUntil([&] { return Sent("050006") == 1; }));
    // A reset has two halves, the request and the save on the device, and both must happen.
    ASSERT_TRUE(app.RunUntil([&] { return !episode::SaveFiles::ExistsSaveData(drama->DramaId, PROLOGUE, 1); }));
    EXPECT_THAT(app.Server().Requests("050006").front().batchJson, testing::HasSubstr("101"));
    app.RunSeconds(0.5);
    // The save is gone, yet the open dialog keeps the row: a reset does not rebuild the list as a
    // deletion does.
    EXPECT_EQ(RowsOf<lobby::ModalProductSetting>(), (std::vector<std::string>{"Start the Prologue Over", "-"}));
    Close<lobby::ModalProductSetting>();

    OpenDramaDialog();
    // Neither a save nor downloads are left, so both titled rows are gone when the dialog is built
    // anew.
    EXPECT_EQ(RowsOf<lobby::ModalProductSetting>(), std::vector<std::string>{"-"}) << "a lone separator";
    Close<lobby::ModalProductSetting>();
    OpenEpisodeDialog(PROLOGUE);
    // The same state gives the episode dialog no rows at all. A dialog that failed to open would
    // give one entry and fail here.
    EXPECT_TRUE(RowsOf<lobby::ModalEpisodeSetting>().empty());
}

}  // namespace
}  // namespace quillora::test
