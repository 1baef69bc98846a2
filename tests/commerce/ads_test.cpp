/*
 * Checks that a request for a rewarded video is answered exactly once, by success or by failure,
 * whichever network serves it. The tests wait until a network has a video, show it through
 * AdManager, work the simulated ad's buttons by control name and count the callbacks in an
 * Answers. Where a network cannot show anything, the failure must arrive during the call itself.
 * One test also reads the texts of the ad and the store sheet in Japanese.
 */
#include "commerce/ads/ad_manager.h"
#include "commerce/commerce_test.h"
#include "data/i18n/i18n_records.h"
#include "data/user/user_data_manager.h"
#include "platform/services/ad_networks.h"
#include "platform/services/store.h"
#include "platform/widgets/text.h"

namespace quillora::commerce::test {
namespace {

using Media = AdManager::MEDIATION;
using RewardedVideos = CommerceTest;

/// The answers that one rewarded video gave.
struct Answers {
    int successes = 0;
    int failures = 0;
    int Total() const { return successes + failures; }
};

// The callbacks keep a reference to answers and may run many frames later, so the caller's object
// must live until the video has been answered.
void Show(Media media, Answers& answers) {
    AdManager::Instance()->ShowRewardedVideo(
        media, [&answers] { ++answers.successes; }, [&answers] { ++answers.failures; });
}

TEST_F(RewardedVideos, TheSimulatedAdAndStoreSheetSpeakThePlayersLanguage) {
    data::UserDataManager::Instance()->UserStatus().LanguageId = data::Language::LANG_JA;
    // A button's text is on a component below it, so this searches its children. The fallback text
    // turns a missing button into a readable mismatch instead of a null access.
    const auto label = [](const char* control) {
        const Handle<Object> button = FindShownControl(control);
        return button ? button->GetComponentInChildren<Text>()->GetText() : std::string("(not shown)");
    };
    const Handle<AdManager> ads = AdManager::Instance();
    WaitFor([&] { return ads->IsRewardedVideoAvailable(Media::ENGINEADS); }, "a video");
    Answers answers;
    Show(Media::ENGINEADS, answers);
    WaitFor([] { return FindShownControl("AdSkip") != nullptr; }, "the simulated video");
    RunFrames(2);
    EXPECT_EQ(ShownText("AdTitle"), "広告（シミュレーション）");
    EXPECT_EQ(ShownText("Notice"), "実際の広告は流れず、何も送信されません。");
    EXPECT_THAT(ShownText("Countdown"), testing::StartsWith("あと"));
    EXPECT_EQ(label("AdSkip"), "スキップ");
    ClickControl("AdSkip");
    RunFrames(2);

    FindSimulatedStore()->InitiatePurchase("ruby_20");
    WaitFor([] { return FindShownControl("StoreBuy") != nullptr; }, "the store's sheet");
    RunFrames(2);
    EXPECT_EQ(ShownText("Marker"), "ストア（シミュレーション）");
    EXPECT_EQ(label("StoreBuy"), "購入する");
    EXPECT_EQ(label("StoreCancel"), "キャンセル");
}

TEST_F(RewardedVideos, EachNetworkAnswersOnceForAVideoWatchedToTheEndOrSkipped) {
    const Handle<AdManager> ads = AdManager::Instance();
    WaitFor([&] { return ads->IsRewardedVideoAvailable(Media::TAPJOY); }, "the offer-wall network's connection");
    struct Case {
        Media media;
        bool watched;
    };
    for (const Case& c : {Case{Media::TAPJOY, true}, Case{Media::TAPJOY, false}, Case{Media::ENGINEADS, true},
                          Case{Media::ENGINEADS, false}, Case{Media::ADMOB, true}, Case{Media::ADMOB, false}}) {
        SCOPED_TRACE(testing::Message() << "network " << static_cast<int>(c.media)
                                        << (c.watched ? " watched" : " skipped"));
        // Each network is asked twice in a row, so its next video has to be awaited again before
        // it can be shown.
        WaitFor([&] { return ads->IsRewardedVideoAvailable(c.media); }, "a video");
        Answers answers;
        Show(c.media, answers);
        WaitFor([] { return FindShownControl("AdSkip") != nullptr; }, "the simulated video");
        EXPECT_EQ(ShownText("AdTitle"), "Simulated ad");
        if (c.media == Media::ENGINEADS && c.watched) {
            RunFrames(5);
            Screenshot("simulated_video");
        }
        if (c.watched) {
            // Three seconds in, the video still plays and nothing may have been answered. After
            // 6.5 seconds in all it has ended and offers AdClose; success is counted after that
            // click.
            RunSeconds(3.0);
            EXPECT_EQ(answers.Total(), 0) << "answered while the video played";
            RunSeconds(3.5);
            ClickControl("AdClose");
        } else {
            RunSeconds(1.0);
            ClickControl("AdSkip");
        }
        // The extra second gives a second, unwanted answer time to arrive, which the two exact
        // counts would then reveal.
        RunSeconds(1.0);
        EXPECT_EQ(answers.successes, c.watched ? 1 : 0);
        EXPECT_EQ(answers.failures, c.watched ? 0 : 1);
        EXPECT_FALSE(FindShownControl("AdBlock"));
    }
}

TEST_F(RewardedVideos, AFailedInterstitialLoadFailsOnlyAVideoOfItsOwnNetwork) {
    const Handle<AdManager> ads = AdManager::Instance();
    WaitFor([&] { return ads->IsRewardedVideoAvailable(Media::ENGINEADS); }, "a video");
    Answers engine;
    Show(Media::ENGINEADS, engine);
    WaitFor([] { return FindShownControl("AdSkip") != nullptr; }, "the simulated video");

    // The interstitial network fails a fresh load while the other network's video plays.
    *Shared<InterstitialNetwork>().failLoads = true;
    // Starts the load that is set to fail; the three frames let the failure arrive while the other
    // video is still open.
    ads->PrepareAdmobRequest();
    RunFrames(3);
    EXPECT_EQ(engine.Total(), 0);
    RunSeconds(6.5);
    ClickControl("AdClose");
    RunFrames(3);
    EXPECT_EQ(engine.successes, 1);
    EXPECT_EQ(engine.failures, 0);

    // No loaded interstitial is left: a video asked of it fails at once instead of waiting for ever.
    EXPECT_FALSE(ads->IsRewardedVideoAvailable(Media::ADMOB));
    Answers admob;
    Show(Media::ADMOB, admob);
    // Read straight after Show, with no frame in between, so the failure must come from within the
    // call. The later Total shows that no second answer follows.
    EXPECT_EQ(admob.failures, 1);
    RunFrames(3);
    EXPECT_EQ(admob.Total(), 1);
    EXPECT_FALSE(FindShownControl("AdBlock"));
}

TEST_F(RewardedVideos, ANetworkThatCannotShowFailsAtOnce) {
    const Handle<AdManager> ads = AdManager::Instance();
    Answers beforeConnection;
    // Nothing waits for the connection first, and this test runs no frames of its own. Adding a
    // wait here would let the network connect and change what is tested, for the offer wall below
    // as well.
    Show(Media::TAPJOY, beforeConnection);
    EXPECT_EQ(beforeConnection.failures, 1);
    Answers none;
    Show(Media::NONE, none);
    EXPECT_EQ(none.failures, 1);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable(Media::NONE));

    int wallSuccesses = 0;
    int wallFailures = 0;
    ads->RequestOfferWall([&] { ++wallSuccesses; }, [&] { ++wallFailures; });
    EXPECT_EQ(wallFailures, 1);
    EXPECT_EQ(wallSuccesses, 0);
    // The comparison covers the order of the networks as well as their presence, and NONE is not
    // among them.
    EXPECT_EQ(AdManager::GetMediations(), (std::vector{Media::TAPJOY, Media::ENGINEADS, Media::ADMOB}));
}

}  // namespace
}  // namespace quillora::commerce::test
