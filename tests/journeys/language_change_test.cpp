/*
 * Plays some lines into the prologue and then changes the language from inside the story, checking
 * both the requests that reach the server and what stays on the device. A successful change
 * uploads the save, asks for the change, deletes the local saves and signs in again; a failed
 * upload or the language already in use must leave everything as it was. The later tests use the
 * same start to check on which layer the story's dialogs open and that only one ad dialog shows at
 * a time.
 */
#include <gmock/gmock.h>

#include "commerce/ads/modal_ad.h"
#include "commerce/shop/modal_shop.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "driver/story_steps.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "lobby/settings/modal_language.h"
#include "lobby/sign_in_test.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

constexpr std::int32_t PROLOGUE = 101;

/// Signed in in English and some lines into the prologue, where the in-game menus offer the language change.
class LanguageChangeJourney : public SignInTest {
protected:
    // Fills the fields that the tests compare against. The requests are cleared last, so Sent() in
    // a test counts only what the language change itself causes.
    void PlayIntoThePrologue() {
        app.Start();
        ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(0, "English");
        ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        drama = data::MasterDataManager::Instance()->GetDramaMasterData(app.Server().Package());
        ASSERT_TRUE(drama);
        game = PlayEpisode(app, PROLOGUE);
        // Two taps on, so that the position to upload is past the chapter's start.
        for (int tap = 0; tap < 2; ++tap) {
            app.RunSeconds(1.5);
            game->Next();
        }
        // The save data can still be null at first, hence the check before its command is read.
        ASSERT_TRUE(app.RunUntil([&] { return game->LoadedSaveData && game->LoadedSaveData->CommandId > 1; }));
        commandId = game->LoadedSaveData->CommandId;
        const auto saved = app.Server().PlayerSave(PROLOGUE);
        // A server without a save for this episode counts as being at command 0.
        serverCommandBefore = saved ? saved->command : 0;
        app.Server().ClearRequests();
    }

    /// The list dialog of the change, worked by real clicks.
    void ChangeTo(int index, const char* title) {
        // Returns right after the last click, without waiting for the outcome, because each test
        // expects a different one.
        ui::GlobalSceneManager::ShowChangeLanguage();
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_dropdown"); }));
        app.RunSeconds(0.4);
        app.Click("m_dropdown");
        app.RunSeconds(0.4);
        app.Screenshot("language_change_list");
        app.Click(fmt::format("Item {}: {}", index, title));
        app.Click("BtnSelect");
    }

    bool SaveIsOnTheDevice() const {
        return episode::SaveFiles::ExistsSaveData(drama->DramaId, PROLOGUE, episode::GameManager::DEFAULT_SAVE_SLOT);
    }

    Handle<episode::GameManager> game;
    data::DramaMasterDataPtr drama;
    int commandId = 0;
    int serverCommandBefore = 0;
};

TEST_F(LanguageChangeJourney, InMidChapterUploadsTheLineThenChangesDeletesTheSavesAndSignsInAgain) {
    PlayIntoThePrologue();
    app.Screenshot("language_change_in_story");
    ChangeTo(1, "日本語");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }, 30.0));

    // The upload went first and carried the line on screen, although play only wrote it to the file.
    const std::vector<server::Request> sent = app.Server().Requests();
    // Both searches run over the one copy taken above, so their distances from its start can be
    // compared: an upload at 0 and a change at 1 is the right order.
    const auto upload = std::ranges::find_if(sent, [](const auto& r) { return r.Matches("050004"); });
    const auto change = std::ranges::find_if(sent, [](const auto& r) { return r.Matches("050007"); });
    ASSERT_NE(upload, sent.end());
    ASSERT_NE(change, sent.end());
    EXPECT_LT(upload - sent.begin(), change - sent.begin());
    ASSERT_TRUE(app.Server().PlayerSave(PROLOGUE));
    // Shows that the server was behind before the change. Otherwise the next check could pass on
    // an old save: with 1 on the server and 3 on the device, only an upload brings it to 3.
    EXPECT_LT(serverCommandBefore, commandId);
    EXPECT_GE(app.Server().PlayerSave(PROLOGUE)->command, commandId);

    EXPECT_FALSE(SaveIsOnTheDevice());
    // A missing folder and an empty one both count as deleted. Existence is asked first, since
    // is_empty throws on a path that does not exist.
    EXPECT_FALSE(std::filesystem::exists(episode::SaveFiles::SaveDataPath()) &&
                 !std::filesystem::is_empty(episode::SaveFiles::SaveDataPath()));
    EXPECT_FALSE(game->IsInGame());
    EXPECT_EQ(Sent("010001"), 1u) << "the sign-in ran again";
    EXPECT_EQ(data::MasterDataManager::I18N("TERMS_TITLE"), "利用規約");
}

TEST_F(LanguageChangeJourney, AFailedUploadKeepsTheSavesTheLanguageAndThePlay) {
    PlayIntoThePrologue();
    // Fails every upload, so that a repeated attempt cannot succeed and let the change through.
    app.Server().Inject({.target = "050004", .times = server::Fault::ALWAYS, .httpStatus = 500});
    ChangeTo(1, "日本語");
    ASSERT_TRUE(app.RunUntil([&] { return Sent("050004") > 0; }));
    // Time for a wrongly sent change request to arrive; the zero below would prove little if read
    // at once.
    app.RunSeconds(1.5);
    EXPECT_EQ(Sent("050007"), 0u);
    EXPECT_TRUE(SaveIsOnTheDevice());
    EXPECT_TRUE(game->IsInGame());
    EXPECT_EQ(FirstSceneOpenings(), 1);
    EXPECT_EQ(data::MasterDataManager::I18N("TERMS_TITLE"), "Terms of Service");
    EXPECT_FALSE(app.IsShown("Spinner")) << "the overlay was left behind";
}

TEST_F(LanguageChangeJourney, TheLanguageInUseChangesNothing) {
    PlayIntoThePrologue();
    // Index 0 is the language chosen at the sign-in, so neither an upload nor a change may be
    // sent.
    ChangeTo(0, "English");
    app.RunSeconds(1.0);
    EXPECT_EQ(Sent("050004"), 0u);
    EXPECT_EQ(Sent("050007"), 0u);
    EXPECT_TRUE(SaveIsOnTheDevice());
    EXPECT_TRUE(game->IsInGame());
}

using StoryDialogs = LanguageChangeJourney;

/// Whether the object lies on the story's modal layer.
bool OnStoryLayer(const Handle<Object>& object) {
    const Handle<Object> layer = gameui::GameUIManager::Instance()->ModalLayer();
    // Climbs from the object itself to the root, so the layer itself counts as lying on it. A null
    // object skips the loop and gives false.
    for (Handle<Object> up = object; up; up = up->Parent()) {
        if (up == layer) {
            return true;
        }
    }
    return false;
}

TEST_F(StoryDialogs, TheLanguageDropDownAndTheShopOpenOnTheStorysOwnLayer) {
    PlayIntoThePrologue();
    const Handle<lobby::ModalLanguageIndividual> languages = lobby::ModalLanguageIndividual::Show();
    ASSERT_TRUE(languages);
    EXPECT_TRUE(OnStoryLayer(languages->Owner()));
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Languages"); }));
    app.RunSeconds(0.5);
    app.Click("BtnClose");
    // The handle tests false once the dialog it points to is gone, which is how the closing is
    // noticed.
    ASSERT_TRUE(app.RunUntil([&] { return !languages; }));

    const Handle<commerce::ModalShop> shop = commerce::ModalShop::Show(true, true, "ruby");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(OnStoryLayer(shop->Owner()));
}

TEST_F(StoryDialogs, TheStoryShowsOneAdDialogAtATime) {
    PlayIntoThePrologue();
    const auto& ads = data::UserDataManager::Instance()->AdDataList();
    // Entries may be null, so the pointer is tested before the package name.
    const auto ad = std::ranges::find_if(ads, [](const auto& a) { return a && !a->PackageName.empty(); });
    ASSERT_NE(ad, ads.end());
    int first = 0;
    int second = 0;
    commerce::ModalAd::Show(**ad, "menu", [&] { ++first; });
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnLink"); }));
    commerce::ModalAd::Show(**ad, "menu", [&] { ++second; });
    // No frame runs between the call and this check: the refused dialog's callback must be called
    // within Show() itself, while the first one waits for its Close button.
    EXPECT_EQ(second, 1) << "the second answers at once";
    app.RunSeconds(0.5);
    EXPECT_EQ(first, 0);
    app.Click("BtnClose");
    ASSERT_TRUE(app.RunUntil([&] { return first == 1; }));
    // Closing the first dialog must not call the second callback again.
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace quillora::test
