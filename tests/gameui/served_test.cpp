/*
 * Runs the story's interface against a local server and checks both ends of an action: what the
 * player sees, and which requests, counted by their code, reached the server. The fixture starts
 * the server, signs in and puts a save of the second episode in play, so each test begins with a
 * signed-in player. From there the tests buy a paid option, restart from the menu, open the
 * seasons and claim video bonuses. Answers take time, so the tests often run frames until a
 * condition holds instead of checking right after a click.
 */
#include <filesystem>

#include "api/api_manager.h"
#include "api/network/network_manager.h"
#include "app/standalone_config_asset.h"
#include "commerce/ads/ad_manager.h"
#include "commerce/ads/modal_ad.h"
#include "commerce/shop/shop_header.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/saves/save_files.h"
#include "foundation/extensions/objects.h"
#include "gameui/choice/question_choice_ui.h"
#include "gameui/choice/question_ui.h"
#include "gameui/game_ui_test.h"
#include "gameui/hud/game_ui.h"
#include "gameui/menu/modal_game_common_menu_static.h"
#include "platform/core/files.h"
#include "platform/device/settings.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text.h"
#include "server/local_server.h"
#include "ui/dialogs/modal_message.h"

namespace quillora::test {
namespace {

using episode::SaveFiles;

// The server is started with this value and the client's settings get the same one; the two have
// to agree.
constexpr const char* SECRET = "Test0secret0for0the0local0server00000042";
/// The sample drama, whose second episode sells the option "brandy" for 5 rubies.
constexpr std::int32_t SAMPLE_DRAMA = 1;
constexpr std::int32_t SECOND_EPISODE = 102;

// Both rounds offer the same option, "brandy", so that a purchase in the first round shows its
// effect in the second. Each branch says a line of its own, "burned" against "burned again", and
// so the shown text alone tells which option of which round ran.
constexpr std::string_view TWO_ROUNDS = R"((Mio)A drink?
choice
{
Water
{
(Mio)Water it is.
}
Brandy @if(brandy)
{
(Mio)The brandy burned.
}
}
(Mio)Another?
choice
{
Water
{
(Mio)Water again.
}
Brandy @if(brandy)
{
(Mio)The brandy burned again.
}
}
(Mio)Enough.)";

// A control that is not shown, or one without a text, gives "(hidden)". An equality check then
// fails with a readable value and no empty handle is followed.
std::string ShownText(std::string_view name) {
    const Handle<Object> object = FindShownControl(name);
    const Handle<Text> text = object ? object->GetComponentInChildren<Text>() : nullptr;
    return text ? text->GetText() : "(hidden)";
}

/// The story's interface signed in to a real local server on a copy of the sample drama, with a save of its second
/// episode in play and 5 rubies in the wallet.
class ServedStory : public GameUiTest {
protected:
    ServedStory() {
        // The server works on a copy in the test's own folder, which keeps the sample itself out
        // of its reach.
        std::filesystem::copy(ProgramFolder() / "sample", folder / "drama", std::filesystem::copy_options::recursive);
        // The server has to run before its address can go into the settings below, and those have
        // to be in place before the first request. The recorded requests are what Count and the
        // checks of a request's content read.
        server = std::make_unique<server::LocalServer>(server::ServerOptions{.dramaFolder = folder / "drama",
                                                                             .dataFolder = folder / "server",
                                                                             .clientSecret = SECRET,
                                                                             .recordRequests = true});
        server->SetMoney({.rubies = 5, .tickets = 2});
        auto& settings = Shared<Settings>();
        settings.Set("api_host", server->Url() + "/api");
        settings.Set("oauth_host", server->Url() + "/oauth/token");
        settings.Set("client_secret", SECRET);
        // The call gives a reference, so this assignment replaces the client's package name with
        // the one the server serves.
        app::StandaloneConfigAsset::ApplicationIdentifier() = server->Package();
        // The authorization comes first and the login after it, each awaited before the next step.
        // If either calls its failure action, the test is marked as failed.
        Await([](auto done) { api::NetworkManager::Instance()->OauthRequest(done, [] { ADD_FAILURE(); }); });
        Await([](auto done) { api::ApiManager::Instance()->RequestLogin(done, [] { ADD_FAILURE(); }); });
        Game().LoadedSaveData->DramaId = SAMPLE_DRAMA;
        Game().LoadedSaveData->EpisodeId = SECOND_EPISODE;
    }

    ~ServedStory() override {
        // The runtime goes first, while the server it may still be talking to is running. Left to
        // the language, the order would be the reverse: members of this class are destroyed before
        // those of its base.
        runtime.reset();
        server.reset();
    }

    /// Starts a request and runs frames until it calls back.
    static void Await(const std::function<void(Action)>& request) {
        bool done = false;
        request([&done] { done = true; });
        EXPECT_TRUE(RunUntil([&] { return done; }));
    }

    /// Plays the two rounds, with the interface shown, until the first round's options are on the screen.
    void PlayToTheFirstOptions() {
        Play(TWO_ROUNDS);
        Manager().SetTextBoxHidden(false);
        Manager().SetUIHidden(false);
        // The first tap completes the line, the second moves on to the options.
        ClickControl("TapArea");
        ClickControl("TapArea");
        RunSeconds(0.7);
    }

    // Counts from the server's start, so requests made by the fixture's sign-in are included.
    int Count(std::string_view code) const { return static_cast<int>(server->Requests(code).size()); }

    static data::UserDataManager& User() { return *data::UserDataManager::Instance(); }

    std::unique_ptr<server::LocalServer> server;
};

TEST_F(ServedStory, APaidOptionIsBoughtOnTheServerAndIsFreeTheNextTime) {
    // Fetches the episode's products before the play starts, so that the price is at hand when the
    // options are built.
    Await([](auto done) {
        api::ApiManager::Instance()->RequestLocalProductList(0, 0, SAMPLE_DRAMA, SECOND_EPISODE, 0, done);
    });
    PlayToTheFirstOptions();
    ASSERT_TRUE(FindShownControl("PremiumChoice"));
    EXPECT_EQ(ShownText("PriceText"), "5");
    // The wallet, with the sign-in's bonus.
    const int rubies = User().UserStatus().Ruby;
    // Later checks count from the amount just read and not from the 5 set in the fixture: with 7
    // rubies, say, the purchase must leave 2.
    ASSERT_GE(rubies, 5);
    EXPECT_EQ(ShownText("TxtItemCounter"), std::to_string(rubies));
    // The story's controls give way to the wallet bar rather than peek out beside and below it.
    const Handle<CanvasGroup> hud = Manager().GameUIRef->Owner().GetComponent<CanvasGroup>();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->alpha, 0.0f);
    // Being invisible is not enough, as a group with alpha 0 could still take the clicks meant for
    // the options.
    EXPECT_FALSE(hud->blocksRaycasts);

    ClickControl("PremiumChoice");
    // Waits for both ends, because the server has the request before the client has the answer
    // that lowers its wallet by the price of 5.
    ASSERT_TRUE(RunUntil([&] { return Count("080002") == 1 && User().UserStatus().Ruby == rubies - 5; }));
    // The menu shows again before it closes, its header counting what is left.
    ASSERT_TRUE(RunUntil([] { return FindShownControl("TxtItemCounter") != nullptr; }));
    RunFrames(2);
    EXPECT_EQ(ShownText("TxtItemCounter"), std::to_string(rubies - 5));
    ASSERT_TRUE(RunUntil([] { return Shown() == "The brandy burned."; }));
    EXPECT_EQ(server->Player().money.rubies, rubies - 5);
    // The first menu has to be gone before the tapping below, as that loop stops at any QuestionUI
    // it finds.
    ASSERT_TRUE(RunUntil([] { return !FindComponent<gameui::QuestionUI>(); }));
    RunFrames(2);
    EXPECT_EQ(hud->alpha, 1.0f) << "and come back with the story";

    // Taps through the branch's line and "Another?" until the second round's menu exists. Six taps
    // are the limit, and the frames after each let the menu appear before another tap is made.
    for (int tap = 0; tap < 6 && !FindComponent<gameui::QuestionUI>(); ++tap) {
        ClickControl("TapArea");
        RunFrames(3);
    }
    RunSeconds(0.7);
    // Owned now: the plain option, which runs at once.
    ASSERT_FALSE(FindShownControl("PremiumChoice"));
    // Index 1 is the script's second option, the brandy. Both options are plain ones now, so it is
    // clicked at its own position and not looked up by name.
    const std::vector<Handle<gameui::QuestionChoiceUI>> options = FindComponents<gameui::QuestionChoiceUI>();
    ASSERT_EQ(options.size(), 2u);
    ClickAt(*ScreenCenterOf(options[1]->Owner()));
    ASSERT_TRUE(RunUntil([] { return Shown() == "The brandy burned again."; }));
    // Still the one purchase of the first round: the owned option ran without a second request.
    EXPECT_EQ(Count("080002"), 1);
}

TEST_F(ServedStory, TheMenusRestartForgetsTheSaveOnTheServerAndHereAndStartsTheFirstChapter) {
    auto save = std::make_shared<episode::UserSaveData>(
        SaveFiles::ToSaveDataPath(SAMPLE_DRAMA, SECOND_EPISODE, SaveFiles::DEFAULT_SAVE_SLOT).string());
    save->DramaId = SAMPLE_DRAMA;
    save->EpisodeId = SECOND_EPISODE;
    // Chapter 2 and command 4 set this save apart from a fresh start, which is how the last check
    // tells the two from each other.
    save->ChapterId = 2;
    save->SaveSlot = SaveFiles::DEFAULT_SAVE_SLOT;
    save->CommandId = 4;
    ASSERT_TRUE(SaveFiles::WriteData(*save));
    SaveFiles::WriteBackupData(*save);
    // Without proof that the backup was there, its absence after the restart would show nothing.
    ASSERT_TRUE(SaveFiles::ExistsBackupData(SAMPLE_DRAMA, SECOND_EPISODE, 2, SaveFiles::DEFAULT_SAVE_SLOT));
    Game().LoadedSaveData = save;

    gameui::ModalGameCommonMenuStatic::Show();
    RunSeconds(0.5);
    ClickControl("BtnRestart");
    RunSeconds(0.5);
    ASSERT_TRUE(FindComponent<ui::ModalMessage>());
    ClickControl("ok");
    ASSERT_TRUE(RunUntil([&] { return Count("050008") == 1; }));
    // This request is not waited for: it must already have arrived by the time 050008 has.
    EXPECT_EQ(Count("050006"), 1);
    EXPECT_THAT(server->Requests("050008").front().batchJson, testing::HasSubstr(R"("chapter_id":"1")"));
    // The old save and its backups are gone; what the new start leaves begins at the first chapter.
    RunSeconds(0.5);
    EXPECT_FALSE(SaveFiles::ExistsBackupData(SAMPLE_DRAMA, SECOND_EPISODE, 2, SaveFiles::DEFAULT_SAVE_SLOT));
    const auto started = SaveFiles::LoadSaveData(SAMPLE_DRAMA, SECOND_EPISODE, SaveFiles::DEFAULT_SAVE_SLOT);
    // Whether the new start has saved anything yet is left open. If it has, the save must be in
    // chapter 1, and command 4 would mean that the old position lived on.
    EXPECT_TRUE(!started || (started->ChapterId == 1 && started->CommandId != 4));
}

TEST_F(ServedStory, TheSeasonsOpenAtTheEpisodeInPlayAndTheMenuThenClosesWithoutAnAdvertisement) {
    Game().LoadedDramaData = data::MasterDataManager::Instance()->GetDramaMasterData(server->Package());
    ASSERT_TRUE(Game().LoadedDramaData);
    // With more than two episodes, index 1 is neither the first nor the last, so a season dialog
    // that simply opens at either end cannot pass the check below.
    ASSERT_GT(Game().LoadedDramaData->EpisodeList.size(), 2u);
    Game().SetInGameFlg(*Game().LoadedSaveData);
    auto ad = std::make_shared<data::AdData>();
    ad->PackageName = "com.example.other";
    ad->Weight = 1;
    ad->AtList = {"menu"};
    // The only advertisement, so that closing the menu would surely show it.
    User().AdDataList() = {ad};

    const Handle<gameui::ModalGameCommonMenuStatic> menu = gameui::ModalGameCommonMenuStatic::Show();
    RunSeconds(0.5);
    EXPECT_FALSE(FindShownControl("BtnProfile"));
    ClickControl("BtnSeasons");
    ASSERT_TRUE(RunUntil([] { return FindComponent<episode::ModalSeason>() != nullptr; }));
    // The second of the drama's episodes is the one in play.
    EXPECT_EQ(FindComponent<episode::ModalSeason>()->currentSeason, 1);
    RunSeconds(1.0);
    FindComponent<episode::ModalSeason>()->HideImmediately();
    RunSeconds(0.5);
    ASSERT_TRUE(menu && menu->Owner().IsActiveSelf());
    // Looked up beneath the menu itself, because other modals have a control named "BtnClose" too.
    ClickAt(*ScreenCenterOf(*Child(menu->Owner(), "BtnClose")));
    RunSeconds(0.5);
    EXPECT_FALSE(menu);
    // Also none waiting under the loading dialog of its picture.
    EXPECT_TRUE(FindComponents<commerce::ModalAd>(Search::IncludeInactive).empty());
}

TEST_F(ServedStory, ARestartWithoutASaveInTheFirstSlotSendsNothing) {
    // The fixture names a drama and an episode in memory but writes no save file, so the restart
    // finds nothing to forget.
    gameui::ModalGameCommonMenuStatic::Show();
    RunSeconds(0.5);
    ClickControl("BtnRestart");
    RunSeconds(0.5);
    ClickControl("ok");
    // Gives a request that should not go out time to arrive, so that the zero counts below mean
    // something.
    RunSeconds(1.0);
    EXPECT_EQ(Count("050006"), 0);
    EXPECT_EQ(Count("050008"), 0);
    // The menu is back on top.
    EXPECT_TRUE(FindShownControl("BtnRestart"));
}

TEST_F(ServedStory, TheHudsVideoBonusAsksPlaysClaimsAndThenCountsDown) {
    // The question is compared word for word further down, so the sample's English texts are put
    // in use. Its 30 comes from videoBonus, and a next time of 0 makes the bonus due at once.
    UseSampleTexts(1, "en");
    User().videoBonus = 30;
    User().UserStatus().NextVideoBonusTimeStamp = 0;
    Play("(Mio)One.\n(Mio)Two.");
    Manager().SetTextBoxHidden(false);
    Manager().SetUIHidden(false);
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    // The video becomes available only after some frames, and it has to be ready before the button
    // is pressed.
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardedVideoAvailable(commerce::AdManager::MEDIATION::ENGINEADS); }));
    RunFrames(2);
    ClickControl("BtnOnVideoBonus");
    RunSeconds(0.5);
    EXPECT_EQ(ShownText("message"), "Watch a short video and get 30 points?");
    ClickControl("ok");
    ASSERT_TRUE(RunUntil([] { return FindShownControl("AdClose") || FindShownControl("AdSkip"); }));
    // Nothing is claimed yet: the claim must follow the video, not its start.
    EXPECT_EQ(Count("050018"), 0);
    // Whichever of the two controls showed at first, AdClose must be there after this time.
    RunSeconds(6.5);
    ClickControl("AdClose");
    ASSERT_TRUE(RunUntil([&] { return Count("050018") == 1 && User().GetTimeTillVideoBonus() > 0; }));
    RunFrames(2);
    const Handle<Object> button = FindShownControl("BtnOnVideoBonus");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(FindShownControl("off"));
    // The two readings are 1.1 seconds apart, just over one step of a clock that shows seconds, so
    // the text must have changed between them.
    const std::string before = ShownText("timer");
    RunSeconds(1.1);
    EXPECT_NE(ShownText("timer"), before);
    EXPECT_THAT(before, testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
}

TEST_F(ServedStory, AVideoBonusEarnedAfterANewEpisodeReplacedTheHudIsStillClaimed) {
    User().videoBonus = 30;
    User().UserStatus().NextVideoBonusTimeStamp = 0;
    Manager().SetTextBoxHidden(false);
    Manager().SetUIHidden(false);
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardedVideoAvailable(commerce::AdManager::MEDIATION::ENGINEADS); }));
    RunFrames(2);
    ClickControl("BtnOnVideoBonus");
    RunSeconds(0.5);
    ClickControl("ok");
    ASSERT_TRUE(RunUntil([] { return FindShownControl("AdClose") || FindShownControl("AdSkip"); }));
    // Kept to prove that the HUD which started the video is gone. Clear and LoadComponents replace
    // it while the video is still up, so the claim at the end cannot depend on the old object
    // being alive.
    const Handle<gameui::GameUI> old = Manager().GameUIRef;
    Manager().Clear();
    Manager().LoadComponents();
    RunSeconds(6.5);
    EXPECT_FALSE(old);
    ClickControl("AdClose");
    EXPECT_TRUE(RunUntil([&] { return Count("050018") == 1; }));
}

TEST_F(ServedStory, TheChoicesVideoBonusClaimsEveryOptionOfTheBlock) {
    Await([](auto done) {
        api::ApiManager::Instance()->RequestLocalProductList(0, 0, SAMPLE_DRAMA, SECOND_EPISODE, 0, done);
    });
    PlayToTheFirstOptions();
    ASSERT_TRUE(FindComponent<gameui::QuestionUI>());
    ASSERT_TRUE(FindShownControl("PremiumChoice"));
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    // This bonus uses another mediation than the HUD's, ADMOB in place of ENGINEADS, so it is that
    // one's video that has to be ready.
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardedVideoAvailable(commerce::AdManager::MEDIATION::ADMOB); }));
    ClickControl("BtnChoiceVideoBonus");
    ASSERT_TRUE(RunUntil([] { return FindShownControl("AdClose") || FindShownControl("AdSkip"); }));
    RunSeconds(6.5);
    ClickControl("AdClose");
    ASSERT_TRUE(RunUntil([&] { return Count("050021") == 1; }));
    // Hidden and free options are asked for too; the menu stays, with the unlocked option as the player's own.
    EXPECT_THAT(server->Requests("050021").front().batchJson, testing::HasSubstr(R"(["","brandy"])"));
    EXPECT_TRUE(FindComponent<gameui::QuestionUI>());
    EXPECT_TRUE(RunUntil([] { return !FindShownControl("PremiumChoice") && FindShownControl("QuestionChoice"); }));
    // No priced option is left in the block, and the bonus button goes with the last of them.
    EXPECT_FALSE(FindShownControl("BtnChoiceVideoBonus"));
}

}  // namespace
}  // namespace quillora::test
