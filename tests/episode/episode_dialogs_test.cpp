/*
 * Drives the season picker, the review prompt, the survey and the chapter list through their
 * buttons against a local server. A test first serves a drama folder, then opens a dialog through
 * its own Show or through the recording host, and runs frames until the expected state is reached.
 * Results are read from the dialog's objects, the host's notes of messages and modals, the
 * server's list of requests, and the saved preferences and user data. Handles turn false once
 * their object is destroyed, which is how the tests see that a dialog has closed. The last test
 * goes through the dialogs once more with the sample drama in two languages.
 */
#include <gmock/gmock.h>

#include "data/analytics/analytics_helper.h"
#include "episode/dialogs/chapter_list_dialog.h"
#include "episode/dialogs/game_end_dialog.h"
#include "episode/dialogs/review_dialog.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/dialogs/survey_dialog.h"
#include "episode/signed_in_play.h"
#include "foundation/extensions/objects.h"
#include "foundation/time_util.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/device/link_opener.h"
#include "platform/device/preferences.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "support/pixels.h"
#include "ui/hosts/modal_interface.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode::test {
namespace {

using quillora::test::RunFrames;
using quillora::test::RunSeconds;
using quillora::test::RunUntil;

// The id under which Serve finds this episode in drama.json, and the number expected in the
// survey's "episode_id".
constexpr std::int32_t KEEPER = 102;
// Paths relative to the drama's assets folder. The same strings serve as the thumbnail entry in
// drama.json, as the target of a fault and as the name by which requests are counted.
constexpr const char* KEEPER_PICTURE = "thumbnails/keeper.png";
constexpr const char* HARBOUR_PICTURE = "thumbnails/harbour.png";

// A message the host was asked to show. Nothing runs `ok` until a test calls it, so a test can
// look at the state while the message is still open.
struct Message {
    std::string text;
    std::string title;
    Action ok;
};

/// The last registered dialog host. It builds every dialog but the prizes from its template, on the scene's modal layer
/// when there is one; it notes the messages without confirming them, and hands out loading overlays whose closing it
/// can tell.
class BuildingHost : public Component, public ui::IModalInterface {
public:
    // The cancel action and the flag are dropped; a test can only confirm a message or leave it
    // open.
    void ShowMessageModal(const std::string& message, const std::string& title, Action cbOk, Action, bool) override {
        messages.push_back({message, title, std::move(cbOk)});
    }
    void ShowShop(ui::Params) override {}
    Handle<ui::KSUIBase> ShowLoading(bool) override {
        // The overlay is a bare object below the host. Its handle is both returned and kept, so
        // OpenLoadings can later tell whether the caller has closed it.
        Object& overlay = Object::Create("Loading", Owner());
        return loadings.emplace_back(overlay.AddComponent<ui::KSUIBase>());
    }
    Handle<ui::KSUIBase> ShowModal(const std::string& name, ui::Params param, ui::ResultCallback callback,
                                   bool) override {
        // The name is noted before the prize check, so a prize that is not built still appears in
        // `modals`.
        modals.push_back(name);
        // A prize would wait for its OK; the play goes on without it.
        if (name == ui::ModalName::MODAL_RUBY_PRIZE() || name == ui::ModalName::MODAL_TICKET_PRIZE()) {
            return {};
        }
        // Without a "Modals" object in the scene, the dialog is put below the host itself.
        const Handle<Object> layer = FindObject("Modals");
        const Handle<ui::KSUIBase> modal =
            ui::KSUIManager::LoadUIBase(name, layer ? layer : Handle<Object>(Owner()), {}, false);
        // Loading can give an empty handle. It is then returned as it is, and the callback is not
        // passed on.
        if (modal) {
            ui::KSUIManager::InitialiseUI(*modal, std::move(param), std::move(callback));
        }
        return modal;
    }

    // An overlay counts as closed when its object is destroyed and also when it is merely
    // inactive.
    int OpenLoadings() const {
        return static_cast<int>(std::ranges::count_if(
            loadings, [](const Handle<ui::KSUIBase>& loading) { return loading && loading->Owner().IsActiveSelf(); }));
    }

    std::vector<Message> messages;
    // The names in the order in which they were asked for. Waits that count a name also see
    // earlier entries, so tests clear the list before they look for a new one.
    std::vector<std::string> modals;
    std::vector<Handle<ui::KSUIBase>> loadings;
};

// An empty parent gives an empty list, so a wait for a number of rows can start before the list
// exists.
std::vector<Handle<Object>> ActiveChildren(const Handle<Object>& parent) {
    std::vector<Handle<Object>> active;
    for (const Handle<Object>& child : parent ? parent->Children() : std::vector<Handle<Object>>()) {
        if (child && child->IsActiveSelf()) {
            active.push_back(child);
        }
    }
    return active;
}

std::string TextOf(Object& root, std::string_view name) {
    const Handle<Text> text = Child<Text>(root, name);
    return text ? text->GetText() : "<none>";
}

// Looks at the child's own flag, not at its parents'. A name that is not found reads as not shown.
bool Shown(Object& root, std::string_view name) {
    const Handle<Object> child = Child(root, name);
    return child && child->IsActiveSelf();
}

/// The size in pixels of the picture that a season item shows.
/// Whether the item shows a picture of a 16:9 file, decoded smaller than the file's 320 x 180 pixels: at the size
/// at which the list shows it.
testing::AssertionResult ShowsAShrunkWidePicture(Object& item);

// Gives 0 x 0 until the item has a sprite with a texture, so a test can wait for the width to rise
// above 0.
std::pair<int, int> PictureOf(Object& item) {
    const Handle<Image> image = Child<Image>(item, ModalSeason::M_ITEM_IMAGE);
    if (!image || !image->sprite || !image->sprite->texture) {
        return {0, 0};
    }
    return {image->sprite->texture->Width(), image->sprite->texture->Height()};
}

testing::AssertionResult ShowsAShrunkWidePicture(Object& item) {
    const auto [width, height] = PictureOf(item);
    // Comparing products avoids rounding a ratio, and the margin of 32 lets the height be off by
    // two pixels. A width of 160 accepts heights from 88 to 92: 92 gives 1472 against 1440, just
    // within the margin, and 93 gives 1488, which fails. A width of 320 means that the picture was
    // not shrunk.
    if (width <= 0 || width >= 320 || std::abs(height * 16 - width * 9) > 16 * 2) {
        return testing::AssertionFailure() << "a picture of " << width << " x " << height;
    }
    return testing::AssertionSuccess();
}

/// The dialogs against a real local server. By default the drama is a copy of the tiny one whose two episodes have
/// pictures; the prologue's is the harbour, the keeper's can be chosen.
class EpisodeDialogs : public SignedInPlay<BuildingHost> {
protected:
    // Has to run before anything that talks to the server. The drama is copied into the test's
    // folder so that its description can be changed there and the shared files stay as they are.
    // An empty `keeperPicture` leaves the keeper's episode without a thumbnail entry.
    void Serve(const std::string& keeperPicture = KEEPER_PICTURE) {
        const Path drama = folder / "drama";
        std::filesystem::copy(quillora::test::Fixture("dramas/tiny"), drama, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(drama / "assets/thumbnails");
        for (const char* picture : {"harbour.png", "keeper.png"}) {
            std::filesystem::copy(quillora::test::Fixture(Path("episode") / picture), drama / "assets/thumbnails");
        }
        // The description is edited as plain text, so the search strings must match the spelling
        // and spacing of the tiny drama's file exactly.
        std::string description = ReadTextFile(drama / "drama.json");
        description = ReplaceAll(description, "\"thumbnail\": \"bg/harbour.txt\"",
                                 std::string("\"thumbnail\": \"") + HARBOUR_PICTURE + "\"");
        if (!keeperPicture.empty()) {
            description =
                ReplaceAll(description, "\"id\": 102,", "\"id\": 102, \"thumbnail\": \"" + keeperPicture + "\",");
        }
        // The changed description must be on disk before the folder is served.
        WriteFile(drama / "drama.json", description);
        ServeFolder(drama);
    }

    /// The login scene as the app shows it before the lobby exists. Without the app's managers its screen is only
    /// the splash picture and signs nobody in.
    void OpenLoginScene() {
        // A failed assertion here leaves only this helper, as it does in PlayFirstChapter; the
        // calling test goes on.
        bool loaded = false;
        ui::GlobalSceneManager::LoadScene(ui::SceneName::LOGIN_SCENE, [&loaded] { loaded = true; });
        ASSERT_TRUE(RunUntil([&loaded] { return loaded; }));
        // Takes out the errors logged while the scene loads, so that later checks of the log start
        // after them.
        log.TakeErrors();
    }

    /// Starts an episode and runs until its first chapter has ended and the chapter-end dialog is up.
    void PlayFirstChapter(std::int32_t episodeId) {
        game->RequestGameStart(DRAMA, episodeId, GameManager::DEFAULT_SAVE_SLOT);
        // The end dialog's name stays in `modals` afterwards. A test that waits for a later dialog
        // must look for another name or clear the list.
        ASSERT_TRUE(RunUntil([&] { return std::ranges::count(host->modals, ui::ModalName::MODAL_CHAPTER_END()) > 0; }));
    }

    // A picker that has closed gives no items, so waits on the count may outlive it.
    std::vector<Handle<Object>> Items(const Handle<ModalSeason>& picker) const {
        return picker ? ActiveChildren(picker->m_itemList) : std::vector<Handle<Object>>();
    }

    template <class T>
    Handle<T> Open(const std::string& name, ui::Params param = {}, ui::ResultCallback callback = {}) {
        // Goes through the host instead of the dialog's own Show. Two frames pass before the
        // handle is returned, and it may turn false later when the dialog closes.
        const Handle<T> dialog = host->ShowModal(name, std::move(param), std::move(callback), true).As<T>();
        RunFrames(2);
        return dialog;
    }
};

using SeasonPicker = EpisodeDialogs;

TEST_F(SeasonPicker, OpensOverTheLoginScreenWithDownloadedPicturesAndTheNextLaunchPlaysTheChoice) {
    Serve();
    OpenLoginScene();
    // Nothing is remembered yet, so the list appears. These arguments give a picker without close
    // and back buttons, and -1 marks no episode as the current one.
    const Handle<ModalSeason> picker = ModalSeason::Show(false, -1, true);
    ASSERT_TRUE(picker);
    // No interface manager exists yet: the picker lies in the scene's own modal layer.
    ASSERT_TRUE(picker->Owner().Parent());
    EXPECT_EQ(picker->Owner().Parent()->Name(), ModalSeason::OVERLAY_MODAL);
    EXPECT_EQ(picker->Owner().Parent()->Parent()->Name(), ModalSeason::OVERLAY);
    ASSERT_TRUE(RunUntil([&] { return Items(picker).size() == 2; }));
    EXPECT_EQ(host->OpenLoadings(), 0);
    EXPECT_FALSE(Shown(picker->Owner(), ModalSeason::M_CLOSE));
    EXPECT_FALSE(Shown(picker->Owner(), ModalSeason::M_BACK));

    // In the order of the episodes' ids, each with its own picture.
    const std::vector<Handle<Object>> items = Items(picker);
    EXPECT_EQ(TextOf(*items[0], ModalSeason::M_ITEM_TITLE), "Prologue");
    EXPECT_EQ(TextOf(*items[1], ModalSeason::M_ITEM_TITLE), master->GetEpisodeMasterData(KEEPER)->title);
    // Each row in view gets its picture, at the size it is shown.
    ASSERT_TRUE(RunUntil([&] { return PictureOf(*items[1]).first > 0; }));
    EXPECT_TRUE(ShowsAShrunkWidePicture(*items[0]));
    EXPECT_EQ(PictureOf(*items[1]), PictureOf(*items[0]));
    // Both pictures have the same size, so one pixel near a corner tells them apart.
    EXPECT_NE(Child<Image>(*items[0], ModalSeason::M_ITEM_IMAGE)->sprite->texture->ReadPixels().At(4, 4),
              Child<Image>(*items[1], ModalSeason::M_ITEM_IMAGE)->sprite->texture->ReadPixels().At(4, 4))
        << "each its own picture";
    EXPECT_FALSE(Shown(*items[0], ModalSeason::M_SELECTED_SEASON));
    EXPECT_FALSE(Shown(*items[1], ModalSeason::M_SELECTED_SEASON));
    EXPECT_EQ(Count(HARBOUR_PICTURE), 1);
    EXPECT_EQ(Count(KEEPER_PICTURE), 1);
    RunSeconds(0.5);
    quillora::test::Screenshot("season_picker_login");

    // The choice is remembered before the start is even asked for.
    server->ClearRequests();
    items[1]->GetComponent<Button>()->onClick.Emit();
    // Read right after the click with no frame in between, so the handler must store the id at
    // once and not when the server answers.
    EXPECT_EQ(Shared<Preferences>().GetInt(ModalSeason::LAST_EPISODE_KEY), KEEPER);
    ASSERT_TRUE(RunUntil([&] { return game->LoadedSaveData && game->LoadedSaveData->EpisodeId == KEEPER; }));
    EXPECT_EQ(Count("050008"), 1);
    EXPECT_TRUE(RunUntil([&] { return !picker; }));

    // The next launch plays the remembered episode without showing a list or asking for pictures.
    Restart();
    StartApp();
    OpenLoginScene();
    server->ClearRequests();
    const Handle<ModalSeason> again = ModalSeason::Show(false, -1, true);
    ASSERT_TRUE(again);
    ASSERT_TRUE(RunUntil([&] { return game->LoadedSaveData && game->LoadedSaveData->EpisodeId == KEEPER; }));
    EXPECT_TRUE(RunUntil([&] { return !again; }));
    // The chapter's own files may still be missing, since the first launch ended before they all came; no picture
    // is fetched again.
    EXPECT_EQ(Count(KEEPER_PICTURE), 0);
    // Holds when no overlay was made, when the first one is destroyed and when it is inactive.
    EXPECT_TRUE(host->loadings.empty() || !host->loadings.front() || !host->loadings.front()->Owner().IsActiveSelf());
}

TEST_F(SeasonPicker, PairsEachPictureWithItsEpisodeByHashAndMarksTheCurrentOne) {
    // Both episodes show the same picture: the reply holds it once, yet each episode gets it.
    Serve(HARBOUR_PICTURE);
    // The 1 is a place in the list counted from 0, not an episode id: the second row gets the
    // mark.
    const Handle<ModalSeason> picker = ModalSeason::Show(true, 1, false);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(RunUntil([&] { return Items(picker).size() == 2; }));
    const std::vector<Handle<Object>> items = Items(picker);
    EXPECT_EQ(TextOf(*items[0], ModalSeason::M_ITEM_TITLE), "Prologue");
    EXPECT_EQ(TextOf(*items[1], ModalSeason::M_ITEM_TITLE), master->GetEpisodeMasterData(KEEPER)->title);
    // With one file shared by both rows, a lookup that used up the picture on its first match
    // would leave the second row at 0 x 0 and this wait would fail.
    ASSERT_TRUE(RunUntil([&] { return PictureOf(*items[1]).first > 0; }));
    EXPECT_TRUE(ShowsAShrunkWidePicture(*items[0]));
    EXPECT_TRUE(ShowsAShrunkWidePicture(*items[1]));
    EXPECT_FALSE(Shown(*items[0], ModalSeason::M_SELECTED_SEASON));
    EXPECT_TRUE(Shown(*items[1], ModalSeason::M_SELECTED_SEASON));
    EXPECT_TRUE(Shown(picker->Owner(), ModalSeason::M_CLOSE));
    EXPECT_TRUE(Shown(picker->Owner(), ModalSeason::M_BACK));

    // Back leaves without a choice, and without starting anything.
    Child<Button>(picker->Owner(), ModalSeason::M_BACK)->onClick.Emit();
    EXPECT_TRUE(RunUntil([&] { return !picker; }));
    // Without a stored id, a later launch has no choice to replay.
    EXPECT_FALSE(Shared<Preferences>().HasKey(ModalSeason::LAST_EPISODE_KEY));
    EXPECT_EQ(Count("050008"), 0);
}

// Every way of failing must end alike: overlay closed, picker gone, one general title and a text
// for the player, with the technical cause in the log. The message's OK must then lead to a
// working list.
TEST_F(SeasonPicker, AFailedLoadClosesItsOverlayAndTheMessageOpensAFreshPicker) {
    Serve();
    struct Case {
        const char* name;
        server::Fault fault;
        /// What the log says, and the player does not read.
        const char* logged;
        /// The tiny drama's catalogue has none of these texts: the app's own stand in.
        const char* shown;
        /// Spoils the cache before the picker opens.
        std::function<void()> spoil;
    };
    // Works out the cached file's path from the package name and the hash of the manifest for the
    // drama's serial. It runs when the case is reached, not when the table is built.
    const auto cachedManifest = [this] {
        const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
        return *SaveFiles::GetDramaManifestPath(drama->PackageName, drama->GetManifestData(drama->Serial)->hash);
    };
    // A picture that never comes (first, before the picture cache holds it), a failed resource request with only an
    // earlier reply that lacks the pictures, and a cached manifest that no longer decrypts.
    const Case cases[] = {
        {"picture",
         {.target = KEEPER_PICTURE, .times = server::Fault::ALWAYS, .httpStatus = 404},
         "DOWNLOAD_FAILED_MESSAGE",
         "The story could not be downloaded. Check your connection and try again."},
        {"resources", {.target = "020002", .status = 500}, "RESOURCES_NOT_FOUND", "Some pictures could not be found."},
        {"manifest",
         {.target = "no request", .times = 0},
         "the cached manifest is unusable",
         "The story could not be downloaded. Check your connection and try again.",
         [&] { WriteFile(cachedManifest(), std::string(64, 'x')); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An empty reply, not a null one: this is the earlier reply without pictures that the
        // "resources" case has to cope with.
        master->DramaResourceResponseData = std::make_shared<data::DramaResourceResponse>();
        host->messages.clear();
        // The "manifest" case injects a fault with no occurrences, so its failure comes from the
        // spoiled file alone.
        server->Inject(test.fault);
        if (test.spoil) {
            test.spoil();
        }
        const Handle<ModalSeason> picker = ModalSeason::Show(true, -1, false);
        // The wait needs both the message and the picker's end, since the next steps count the
        // pickers that are open.
        ASSERT_TRUE(RunUntil([&] { return !host->messages.empty() && !picker; }, 60.0));
        // The picture fault applies without limit, so it has to go before OK starts the second
        // load.
        server->ClearFaults();
        const Message& message = host->messages.back();
        EXPECT_EQ(message.text, test.shown);
        EXPECT_EQ(message.title, "Something went wrong. Please try again.");
        EXPECT_TRUE(log.Contains(test.logged));
        EXPECT_EQ(host->OpenLoadings(), 0);

        // Its OK loads everything again, in a picker with its close button.
        message.ok();
        ASSERT_TRUE(RunUntil([&] { return FindComponents<ModalSeason>().size() >= 1; }));
        const Handle<ModalSeason> reopened = FindComponents<ModalSeason>().front();
        ASSERT_TRUE(RunUntil([&] { return Items(reopened).size() == 2; }, 60.0));
        EXPECT_TRUE(Shown(reopened->Owner(), ModalSeason::M_CLOSE));
        // Closes whatever is open and waits until it is gone. Otherwise the next case could find
        // this picker instead of its own.
        for (const Handle<ModalSeason>& open : FindComponents<ModalSeason>()) {
            open->Hide();
        }
        ASSERT_TRUE(RunUntil([&] { return FindComponents<ModalSeason>().empty(); }));
        log.TakeErrors();
    }
}

TEST_F(SeasonPicker, AnAutoloadWhoseStartFailsLeavesNeitherThePickerNorItsOverlay) {
    Serve();
    // Stands in for an earlier choice, so that the picker goes straight to starting the episode.
    Shared<Preferences>().SetInt(ModalSeason::LAST_EPISODE_KEY, KEEPER);
    // Makes the server refuse the call that starts the episode; the choice itself is valid.
    server->Inject({.target = "050008", .status = 500});
    const Handle<ModalSeason> picker = ModalSeason::Show(false, -1, true);
    ASSERT_TRUE(RunUntil([&] { return !host->messages.empty(); }));
    EXPECT_TRUE(RunUntil([&] { return !picker; }));
    ASSERT_FALSE(host->loadings.empty());
    EXPECT_FALSE(host->loadings.front() && host->loadings.front()->Owner().IsActiveSelf())
        << "the picker's own overlay";
    // The list was never built, so no picture was asked for.
    EXPECT_EQ(Count(KEEPER_PICTURE), 0);
    log.TakeErrors();
}

using ReviewPrompt = EpisodeDialogs;

TEST_F(ReviewPrompt, IsDueSevenDaysAfterItWasLastShownAndFiveStarsKeepItAwayForSixtyThreeDays) {
    Serve();
    // The frames that show a prompt move the clock on by a fraction of a second, which may cross a whole
    // second; set the clock by the stored moment instead, so the boundaries below are exact.
    const auto sinceShown = [&](double seconds) {
        // Steps by the target minus the present moment. If the prompt was shown at 1000 and the
        // clock reads 1001, seven days of 604800 seconds give a step of 604799 and land on 605800.
        // Called again, it measures from the latest showing.
        Clock::AdvanceUtc(user->UserLocal().LastPopupReviewAt + seconds - TimeUtil::SecondsSinceEpoch());
    };
    EXPECT_TRUE(ModalReview::IsOpenPopup()) << "never shown";
    // Only showing it restarts the wait, whatever is done with it.
    Open<ModalReview>(ui::ModalName::MODAL_REVIEW())->OnCancel();
    EXPECT_FALSE(ModalReview::IsOpenPopup());
    // The wait must be exceeded, not just reached: at exactly the interval the prompt is not due,
    // one second later it is.
    sinceShown(ModalReview::interval);
    EXPECT_FALSE(ModalReview::IsOpenPopup()) << "exactly seven days";
    sinceShown(ModalReview::interval + 1.0);
    EXPECT_TRUE(ModalReview::IsOpenPopup());

    // Opening it again stores a new moment, so the steps below count from this second showing.
    const Handle<ModalReview> review = Open<ModalReview>(ui::ModalName::MODAL_REVIEW());
    review->stars[4]->onClick.Emit();
    review->OnSubmit();
    EXPECT_TRUE(user->UserLocal().IsReviewed);
    // The plain interval has passed here too; only the five-star rating keeps the prompt away.
    sinceShown(ModalReview::interval + 1.0);
    EXPECT_FALSE(ModalReview::IsOpenPopup()) << "rated with five stars";
    sinceShown(ModalReview::resetInterval);
    EXPECT_FALSE(ModalReview::IsOpenPopup());
    EXPECT_TRUE(user->UserLocal().IsReviewed);
    sinceShown(ModalReview::resetInterval + 1.0);
    // This call also changes state: once the long interval is exceeded, it clears IsReviewed. The
    // check of the flag must therefore come after it.
    EXPECT_TRUE(ModalReview::IsOpenPopup());
    EXPECT_FALSE(user->UserLocal().IsReviewed) << "the rating is forgotten";
}

TEST_F(ReviewPrompt, StarsLightUpToTheTappedOneAndOnlyAChosenRatingIsSent) {
    Serve();
    const Handle<ModalReview> review = Open<ModalReview>(ui::ModalName::MODAL_REVIEW());
    ASSERT_TRUE(review);
    ASSERT_EQ(review->stars.size(), 5u);
    // Draws the row of stars as text, a '*' for each one that has the pressed sprite. Tapping
    // index 3 gives "****.", and tapping index 1 afterwards gives "**...", so a lower choice also
    // puts stars out.
    const auto lit = [&review] {
        std::string pattern;
        for (const Handle<Button>& star : review->stars) {
            pattern += star->Owner().GetComponent<Image>()->sprite == review->pressedSprite ? '*' : '.';
        }
        return pattern;
    };
    ASSERT_TRUE(review->send);
    EXPECT_FALSE(review->send->IsInteractable()) << "Send is greyed out until a star is chosen";
    // Called directly, past the greyed-out button, to show that OnSubmit itself refuses a rating
    // of no stars and leaves the prompt open.
    review->OnSubmit();
    EXPECT_TRUE(host->messages.empty()) << "no star chosen";
    EXPECT_TRUE(review);
    review->stars[3]->onClick.Emit();
    EXPECT_EQ(lit(), "****.");
    EXPECT_TRUE(review->send->IsInteractable());
    review->stars[1]->onClick.Emit();
    EXPECT_EQ(lit(), "**...");
    EXPECT_EQ(review->StarNum(), 2);
    RunSeconds(0.5);
    quillora::test::Screenshot("review_prompt");

    // Fewer than five: thanks, and the prompt goes once they are read.
    review->OnSubmit();
    // The two stars chosen last are what is submitted. The message carries the text key itself,
    // with an empty title.
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, "REVIEW_THANK_YOU_MESSAGE");
    EXPECT_EQ(host->messages[0].title, "");
    RunFrames(2);
    // Frames alone do not close the prompt; the message's OK does.
    EXPECT_TRUE(review);
    host->messages[0].ok();
    EXPECT_TRUE(RunUntil([&] { return !review; }));
    EXPECT_FALSE(user->UserLocal().IsReviewed);
    EXPECT_TRUE(Shared<LinkOpener>().Opened().empty());

    // Five: the store page.
    const Handle<ModalReview> again = Open<ModalReview>(ui::ModalName::MODAL_REVIEW());
    again->stars[4]->onClick.Emit();
    again->OnSubmit();
    // The list of opened links was empty until now, so it must hold exactly this one. The address
    // ends with the package name that the server gives.
    EXPECT_THAT(Shared<LinkOpener>().Opened(),
                testing::ElementsAre("https://store.example/app?id=" + server->Package()));
    EXPECT_TRUE(RunUntil([&] { return !again; }));
    // The rating also leaves an entry in the queued analytics data.
    const std::string queued = data::AnalyticsHelper::PickData();
    EXPECT_THAT(queued, testing::HasSubstr("review"));
}

TEST_F(ReviewPrompt, ComesBeforeTheEpisodeEndAndItsClosingOpensTheGameEndWithTheSeasonButton) {
    Serve();
    PlayFirstChapter(KEEPER);
    // The prompt has not been shown before, so it is due at this episode end.
    game->EndChapter(true);
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(host->modals, ui::ModalName::MODAL_REVIEW()) == 1; }));
    // The game end must wait for the prompt: it may not even have been asked for while the prompt
    // is open.
    EXPECT_EQ(std::ranges::count(host->modals, ui::ModalName::MODAL_GAME_END()), 0);
    RunFrames(2);
    const Handle<ModalReview> review = FindComponent<ModalReview>();
    ASSERT_TRUE(review);
    // Cancelling is enough to let the game end follow; a rating is not needed.
    review->OnCancel();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(FindComponent<ModalGameEnd>()); }));
    const Handle<ModalGameEnd> end = FindComponent<ModalGameEnd>();
    RunFrames(2);
    // The drama has two episodes, so the game end offers the others, in a picker that can be closed.
    ASSERT_TRUE(Shown(end->Owner(), ModalGameEnd::BTN_SEASON_SELECT));
    end->BtnSeasonSelect->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(FindComponent<ModalSeason>()); }));
    const Handle<ModalSeason> picker = FindComponent<ModalSeason>();
    ASSERT_TRUE(RunUntil([&] { return Items(picker).size() == 2; }));
    EXPECT_TRUE(Shown(picker->Owner(), ModalSeason::M_CLOSE));

    // The next episode end does not ask again.
    host->modals.clear();
    game->EndChapter(true);
    ASSERT_TRUE(RunUntil([&] { return !host->modals.empty(); }));
    EXPECT_THAT(host->modals, testing::ElementsAre(ui::ModalName::MODAL_GAME_END()));
}

using SurveyDialog = EpisodeDialogs;

/// A survey on chapter 2 of the keeper's episode, telling `rated` how it ended.
ui::Params Survey(const std::string& param, std::shared_ptr<std::optional<bool>> rated) {
    return {{"title", "How was it?"},
            {"desc", "Chapter two"},
            {"param", param},
            {"drama_id", DRAMA},
            {"episode_id", KEEPER},
            {"chapter_id", 2},
            {"onrated", std::function<void(bool)>([rated](bool sent) { *rated = sent; })}};
}

// Toggles come in the order of the object tree, and the tests use a toggle's index as its rating.
std::vector<Handle<Toggle>> TogglesOf(Object& item) {
    std::vector<Handle<Toggle>> toggles;
    for (const Handle<Object>& part : item.Subtree()) {
        if (const Handle<Toggle> toggle = part->GetComponent<Toggle>()) {
            toggles.push_back(toggle);
        }
    }
    return toggles;
}

int Occurrences(std::string_view text, std::string_view needle) {
    int count = 0;
    // The search goes on one character after each match, so overlapping matches count as well:
    // "aa" occurs twice in "aaa".
    for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// Draws a row of toggles as text, a '*' for each one that is on.
std::string Pattern(const std::vector<Handle<Toggle>>& toggles) {
    std::string pattern;
    for (const Handle<Toggle>& toggle : toggles) {
        pattern += toggle->IsOn() ? '*' : '.';
    }
    return pattern;
}

TEST_F(SurveyDialog, RatesEachItemByThePlaceOfItsToggleAndSendsTheRatingsWithTheIds) {
    Serve();
    auto rated = std::make_shared<std::optional<bool>>();
    const Handle<ModalSurvey> survey = ModalSurvey::Show(Survey("story,music,story,drama_id", rated));
    ASSERT_TRUE(survey);
    RunFrames(2);
    const std::vector<Handle<Object>> items = ActiveChildren(survey->m_content);
    // Four names with "story" twice give three rows: story, music and drama_id. The last has a row
    // although its name is also a fixed key of the call.
    ASSERT_EQ(items.size(), 3u) << "a repeated name gives one item";
    EXPECT_EQ(TextOf(*items[0], ModalSurvey::ITEM_LABEL), "Story");
    EXPECT_EQ(TextOf(*items[1], ModalSurvey::ITEM_LABEL), "Music");
    EXPECT_EQ(survey->m_title->GetText(), "How was it?");

    const std::vector<Handle<Toggle>> story = TogglesOf(*items[0]);
    ASSERT_EQ(story.size(), 5u);
    // A tap also lights the toggles before it and puts out those after it.
    story[2]->onClick.Emit();
    EXPECT_EQ(Pattern(story), "***..");
    story[0]->onClick.Emit();
    EXPECT_EQ(Pattern(story), "*....");
    // The rating counts from 0, so the first toggle gives 0 and the fourth, tapped next, gives 3.
    EXPECT_EQ(survey->ItemList()[0], std::pair(std::string("story"), 0));
    story[3]->onClick.Emit();
    EXPECT_EQ(Pattern(story), "****.");
    EXPECT_EQ(Pattern(TogglesOf(*items[1])), ".....") << "the other rows keep theirs";

    Child<Button>(survey->Owner(), ModalSurvey::BTN_OK)->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return rated->has_value(); }));
    EXPECT_TRUE(**rated);
    // The condition is that the survey still exists, and it is expected not to hold at any time in
    // this half second. The survey must therefore be gone by the time its callback has been seen.
    EXPECT_FALSE(RunUntil([&] { return static_cast<bool>(survey); }, 0.5));
    const std::vector<server::Request> sent = server->Requests("011003");
    ASSERT_EQ(sent.size(), 1u);
    const std::string& batch = sent[0].batchJson;
    EXPECT_THAT(batch, testing::HasSubstr(R"("story":"3")"));
    // The music row was never touched and is sent as 0. Numbers go out as strings, the ids
    // included.
    EXPECT_THAT(batch, testing::HasSubstr(R"("music":"0")"));
    EXPECT_THAT(batch, testing::HasSubstr(R"("drama_id":"7")"));
    EXPECT_THAT(batch, testing::HasSubstr(R"("chapter_id":"2")"));
    EXPECT_THAT(batch, testing::HasSubstr(R"("desc":"Chapter two")"));
    // The item named like a fixed key is not sent, so the call is still well formed.
    EXPECT_EQ(Occurrences(batch, R"("drama_id")"), 1);
}

TEST_F(SurveyDialog, CancelSendsNothingAndAFailedSurveyClosesAndIsNotSentAgain) {
    Serve();
    auto rated = std::make_shared<std::optional<bool>>();
    // An empty item list gives a survey without rows that can still be cancelled.
    Handle<ModalSurvey> survey = ModalSurvey::Show(Survey("", rated));
    RunFrames(2);
    EXPECT_TRUE(ActiveChildren(survey->m_content).empty());
    Child<Button>(survey->Owner(), ModalSurvey::BTN_CANCEL)->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return rated->has_value(); }));
    EXPECT_FALSE(**rated);
    EXPECT_EQ(Count("011003"), 0);

    // Emptied again, otherwise the next wait would be met at once by the answer to the cancel.
    rated->reset();
    server->Inject({.target = "011003", .status = 500});
    survey = ModalSurvey::Show(Survey("story", rated));
    RunFrames(2);
    Child<Button>(survey->Owner(), ModalSurvey::BTN_OK)->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return !host->messages.empty(); }));
    // The failure is reported in a message, and the survey ends after the message is confirmed.
    host->messages.back().ok();
    ASSERT_TRUE(RunUntil([&] { return rated->has_value(); }));
    EXPECT_FALSE(**rated);
    EXPECT_TRUE(RunUntil([&] { return !survey; }));
    EXPECT_EQ(host->OpenLoadings(), 0);
    // Another second of running gives a repeated call time to show up. The single request counted
    // is the one that failed.
    RunSeconds(1.0);
    EXPECT_EQ(Count("011003"), 1);
    log.TakeErrors();
}

TEST_F(SurveyDialog, OpenedAsTheStoryOpensItIsAboutTheChapterBeingPlayed) {
    Serve();
    PlayFirstChapter(KEEPER);
    // No ids are passed and the text comes under "description" instead of "desc". The survey takes
    // episode 102 and chapter 1 from the game in progress, which is why a chapter has to be played
    // first, and it sends the text as "desc".
    const Handle<ModalSurvey> survey = Open<ModalSurvey>(
        ui::ModalName::MODAL_SURVEY(), {{"title", "Stairs"}, {"description", "The first night"}, {"param", "story"}});
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->m_desc->GetText(), "The first night");
    Child<Button>(survey->Owner(), ModalSurvey::BTN_OK)->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return Count("011003") == 1; }));
    const std::string batch = server->Requests("011003")[0].batchJson;
    EXPECT_THAT(batch, testing::HasSubstr(R"("episode_id":"102")"));
    EXPECT_THAT(batch, testing::HasSubstr(R"("chapter_id":"1")"));
    EXPECT_THAT(batch, testing::HasSubstr(R"("desc":"The first night")"));
}

using ChapterList = EpisodeDialogs;

TEST_F(ChapterList, ListsTheEpisodesChaptersAndOpensOneAtItsStartWithoutATicket) {
    Serve();
    // Opened before any episode has started, the list must cope with having no save and stay
    // empty.
    const Handle<ModalChapterList> empty = Open<ModalChapterList>(ui::ModalName::MODAL_CHAPTER_LIST());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->m_Content->ChildCount(), 0) << "no save is loaded";
    empty->Hide();

    PlayFirstChapter(KEEPER);
    // Read after the first chapter, whose own effect on the tickets must not count in the
    // comparison at the end.
    const int tickets = user->UserStatus().TicketNum;
    const Handle<ModalChapterList> list = Open<ModalChapterList>(ui::ModalName::MODAL_CHAPTER_LIST());
    ASSERT_TRUE(list);
    RunFrames(2);
    // A row for each chapter, each followed by a line.
    ASSERT_EQ(list->m_Content->ChildCount(), 6);
    std::vector<std::string> titles;
    // Rows and lines alternate, so the rows of the three chapters are at 0, 2 and 4.
    for (int i = 0; i < 6; i += 2) {
        titles.push_back(TextOf(list->m_Content->ChildAt(i), "Title"));
    }
    EXPECT_THAT(titles, testing::ElementsAre("Stairs", "Lamp", "Dawn"));
    // Coming back to the top builds the rows afresh rather than adding to them.
    list->Resume();
    RunFrames(2);
    EXPECT_EQ(list->m_Content->ChildCount(), 6);

    server->ClearRequests();
    // Child 2 is the row of the second chapter.
    list->m_Content->ChildAt(2).GetComponent<Button>()->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return Count("050016") == 1; }));
    ASSERT_TRUE(RunUntil([&] { return game->LoadedSaveData && game->LoadedSaveData->ChapterId == 2; }));
    // The save in memory has moved to chapter 2; the file in slot 1 must have followed it.
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(DRAMA, KEEPER, 1);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->ChapterId, 2);
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(host->modals, ui::ModalName::MODAL_CHAPTER_START()) > 0; }))
        << "chapter 2 plays to its end";
    EXPECT_EQ(user->UserStatus().TicketNum, tickets + 1) << "nothing spent, and the ticket that chapter 2 gives";
    EXPECT_EQ(host->OpenLoadings(), 0);
}

/// The texts under a dialog that are still text keys, such as "REVIEW_TITLE".
std::vector<std::string> RawKeys(Object& dialog) {
    std::vector<std::string> keys;
    for (const Handle<Object>& part : dialog.Subtree(Search::ActiveOnly)) {
        const Handle<Text> text = part->GetComponent<Text>();
        const std::string shown = text ? text->GetText() : "";
        if (shown.size() > 2 && std::ranges::all_of(shown, [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; })) {
            keys.push_back(shown);
        }
    }
    return keys;
}

using SampleDialogs = EpisodeDialogs;

TEST_F(SampleDialogs, ShowTheSampleDramasTextsInEnglishAndJapanese) {
    // Serves the sample drama as it is, without the changes that Serve makes to the tiny one.
    ServeFolder(ProgramFolder() / "sample");
    OpenLoginScene();
    struct Language {
        const char* iso;
        std::int32_t id;
        const char* title;
        const char* desc;
        const char* items;
    };
    const Language languages[] = {
        {"en", 1, "How was this chapter?", "Tell us what you liked, from one to five.", "story,characters,music"},
        {"ja", 8, "このチャプターはいかがでしたか？", "気に入ったところを教えてください。",
         "ストーリー,キャラクター,音楽"},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.iso);
        // One flag serves both requests, so it has to be put back to false before the second one
        // is waited for.
        bool selected = false;
        api->RequestLanguageSelect(language.id, [&selected] { selected = true; });
        ASSERT_TRUE(RunUntil([&selected] { return selected; }));
        // As after a change of language, the sign-in brings the drama's records in that language.
        selected = false;
        api->RequestLogin([&selected] { selected = true; });
        ASSERT_TRUE(RunUntil([&selected] { return selected; }));
        // Keeps the screenshots of the two languages apart.
        const std::string suffix = std::string("_") + language.iso;

        const Handle<ModalSeason> picker = ModalSeason::Show(true, 1, false);
        ASSERT_TRUE(RunUntil([&] { return Items(picker).size() == 3; }, 60.0));
        RunSeconds(0.5);
        EXPECT_THAT(RawKeys(picker->Owner()), testing::IsEmpty());
        quillora::test::Screenshot("season_picker" + suffix);
        // Each dialog is closed and waited for before the next one opens, so that a screenshot and
        // a search for keys cover one dialog at a time.
        picker->Hide();
        ASSERT_TRUE(RunUntil([&] { return !picker; }));

        const Handle<ModalReview> review = Open<ModalReview>(ui::ModalName::MODAL_REVIEW());
        review->stars[3]->onClick.Emit();
        RunSeconds(0.5);
        EXPECT_THAT(RawKeys(review->Owner()), testing::IsEmpty());
        quillora::test::Screenshot("review_prompt" + suffix);
        review->OnCancel();
        ASSERT_TRUE(RunUntil([&] { return !review; }));

        // The names in `param` become the rows' labels, so the Japanese run passes Japanese names.
        const Handle<ModalSurvey> survey = ModalSurvey::Show(
            {{"title", language.title}, {"desc", language.desc}, {"param", language.items}, {"drama_id", 1}});
        RunFrames(2);
        const std::vector<Handle<Object>> rows = ActiveChildren(survey->m_content);
        ASSERT_EQ(rows.size(), 3u);
        TogglesOf(*rows[0])[3]->onClick.Emit();
        TogglesOf(*rows[1])[1]->onClick.Emit();
        RunSeconds(0.5);
        EXPECT_THAT(RawKeys(survey->Owner()), testing::IsEmpty());
        quillora::test::Screenshot("survey" + suffix);
        survey->Cancel();
        ASSERT_TRUE(RunUntil([&] { return !survey; }));

        // The outer pointer is shared by the task and this function, giving both the same place
        // for the result. It holds null until the manifest has arrived, and that is what the wait
        // looks at.
        auto manifest = std::make_shared<std::shared_ptr<const QuilloraManifest>>();
        game->StartTask([self = game, manifest]() -> Routine { *manifest = co_await self->GetManifest(); });
        ASSERT_TRUE(RunUntil([&manifest] { return *manifest != nullptr; }));
        game->SetManifest(**manifest);
        // No chapter is played in this test. The manifest and the save are put into the game by
        // hand, because without a loaded save the chapter list stays empty.
        auto save = std::make_shared<UserSaveData>();
        save->DramaId = 1;
        save->EpisodeId = 102;
        save->StoryId = master->GetEpisodeMasterData(102)->StoryId;
        save->ChapterId = 1;
        game->LoadedSaveData = save;
        const Handle<ModalChapterList> list = Open<ModalChapterList>(ui::ModalName::MODAL_CHAPTER_LIST());
        RunSeconds(0.5);
        // Two chapters, each a row followed by a line.
        EXPECT_EQ(list->m_Content->ChildCount(), 4);
        EXPECT_THAT(RawKeys(list->Owner()), testing::IsEmpty());
        quillora::test::Screenshot("chapter_list" + suffix);
        list->Hide();
        ASSERT_TRUE(RunUntil([&] { return !list; }));

        // The chapter end after a chapter above the first: both ways on cost a ticket.
        save->ChapterId = 2;
        const Handle<ui::KSUIModal> end = Open<ui::KSUIModal>(
            ui::ModalName::MODAL_CHAPTER_END(), {{"DramaMasterData", master->GetDramaMasterData(1)},
                                                 {"EpisodeMasterData", master->GetEpisodeMasterData(102)}});
        RunSeconds(0.5);
        EXPECT_TRUE(Shown(end->Owner(), "BtnRestartWithTicket"));
        EXPECT_THAT(RawKeys(end->Owner()), testing::IsEmpty());
        quillora::test::Screenshot("chapter_end" + suffix);
        end->Hide();
        // Leaves no loaded save behind, so the second language starts from the same state as the
        // first.
        game->LoadedSaveData = nullptr;
        ASSERT_TRUE(RunUntil([&] { return !end; }));
    }
}

}  // namespace
}  // namespace quillora::episode::test
