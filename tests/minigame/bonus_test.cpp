#include <gmock/gmock.h>

#include "data/user/user_data_manager.h"
#include "minigame/minigame_test.h"
#include "platform/animation/animator.h"
#include "platform/services/ad_networks.h"

namespace quillora::test {
namespace {

/// A server win of the big prize, up to the video offer that follows it.
class VideoBonus : public MinigameTest {
protected:
    void WinUpToTheOffer() {
        server->QueueSlotPrizes({2});
        app.Click(minigame::SlotMachine::BTN_PLAY);
        ASSERT_TRUE(app.RunUntil([] { return Machine().anyRuning(); }));
        StopReels();
        ASSERT_TRUE(app.RunUntil([] { return Machine().vfxWin->Owner().IsActive(); }));
        ASSERT_TRUE(app.RunUntil([] { return !Machine().vfxWin->IsPlaying(); }, 10.0));
        app.RunSeconds(2.5);
        Tap();
        ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("cancel"); }));
        app.RunSeconds(0.4);
        pointsBefore = std::stoi(*app.TextOf("lblPoints"));
    }

    /// Waits for a message with only an OK, and confirms it; it answers the text that it showed.
    std::string ConfirmMessage() {
        EXPECT_TRUE(app.RunUntil([this] { return app.IsShown("ok") && !app.IsShown("cancel"); }, 20.0));
        app.RunSeconds(0.4);
        const std::string text = app.TextOf("message").value_or("");
        app.Click("ok");
        app.RunFrames(2);
        return text;
    }

    size_t Claims() const { return server->Requests("013002").size(); }

    static int StoredPoints() { return data::UserDataManager::Instance()->UserStatus().Point; }

    int pointsBefore = 0;
};

TEST_F(VideoBonus, AVideoWatchedThroughClaimsTheBonusAnnouncesItAndEndsWithTheSlotAd) {
    WinUpToTheOffer();
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("AdSkip"); }));
    app.Screenshot("minigame_bonus_video");
    app.RunSeconds(6.5);
    app.Click("AdClose");
    ASSERT_TRUE(app.RunUntil([this] { return Claims() == 1; })) << testing::PrintToString(app.Texts());

    // The announcement counts what the status now holds beyond the label: the prize and its bonus.
    const std::string announced = ConfirmMessage();
    const int gained = StoredPoints() - pointsBefore;
    EXPECT_GT(gained, 100) << "the prize and its bonus";
    EXPECT_EQ(announced, "You received " + std::to_string(gained) + " points!");
    EXPECT_EQ(app.TextOf("lblPoints"), std::to_string(StoredPoints()));
    // The placement's in-house ad comes next when one is drawn for it; the machine waits for it to close.
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("BtnClose") || Machine().readyToPlay(); }, 10.0));
    if (app.IsShown("BtnClose")) {
        EXPECT_FALSE(Machine().readyToPlay());
        app.RunSeconds(0.5);
        app.Click("BtnClose");
    }
    EXPECT_TRUE(app.RunUntil([this] { return BackShown() && Machine().readyToPlay(); }));
    EXPECT_EQ(Claims(), 1u);
}

struct Refusal {
    const char* name;
    /// What the player does once the offer is up; the message that follows, if any.
    enum { Decline, Skip, ShortVideo } how;
    const char* message;
};

class VideoBonusRefusals : public VideoBonus, public testing::WithParamInterface<Refusal> {};

TEST_P(VideoBonusRefusals, ClaimNothingAndAnnounceThePointsOnce) {
    const Refusal& refusal = GetParam();
    if (refusal.how == Refusal::ShortVideo) {
        // Watched through, but too short to count.
        Shared<EngineAds>().videoSeconds = 2.0;
        Shared<OfferWallNetwork>().videoSeconds = 2.0;
        Shared<InterstitialNetwork>().videoSeconds = 2.0;
    }
    WinUpToTheOffer();
    if (refusal.how == Refusal::Decline) {
        app.Click("cancel");
    } else {
        app.Click("ok");
        ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("AdSkip"); }));
        if (refusal.how == Refusal::Skip) {
            app.RunSeconds(1.0);
            app.Click("AdSkip");
        } else {
            app.RunSeconds(2.5);
            app.Click("AdClose");
        }
        EXPECT_EQ(ConfirmMessage(), refusal.message);
    }
    EXPECT_EQ(ConfirmMessage(), "You received 100 points!");
    EXPECT_TRUE(app.RunUntil([this] { return BackShown() && Machine().readyToPlay(); }));
    app.RunSeconds(1.0);
    EXPECT_FALSE(app.IsShown("ok")) << "a second announcement";
    EXPECT_EQ(Claims(), 0u);
    EXPECT_EQ(app.TextOf("lblPoints"), std::to_string(pointsBefore + 100));
}

INSTANTIATE_TEST_SUITE_P(Ways, VideoBonusRefusals,
                         testing::Values(Refusal{"Declined", Refusal::Decline, ""},
                                         Refusal{"Skipped", Refusal::Skip, "The video could not be played."},
                                         Refusal{"TooShort", Refusal::ShortVideo,
                                                 "The video ended too soon to earn the bonus."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillora::test
