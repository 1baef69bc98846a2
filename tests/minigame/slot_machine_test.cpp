/*
 * Plays whole spins through the app, with the prize queued on the local server, the result named
 * locally or the server stopped, and checks the reels, effects, dialogs and points. A typical test
 * clicks play, waits until the reels run, stops them with taps and follows the dialogs until the
 * back button returns. Stored points and the points label are read separately, because after a win
 * the label lags behind until the announcement is confirmed.
 */
#include <gmock/gmock.h>

#include "data/user/user_data_manager.h"
#include "minigame/minigame_test.h"
#include "platform/animation/animator.h"
#include "platform/render/texture/texture.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "support/controls.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;
using SlotMachinePlay = MinigameTest;

// Reads the app's user data and not the screen, so a test can tell when the two differ.
int StoredPoints() {
    return data::UserDataManager::Instance()->UserStatus().Point;
}

// One icon name for each reel, in the order of the sliders. A triple is three equal names, so
// callers compare the entries with the first one.
std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (const auto& reel : minigame::SlotMachine::Instance()->sliders) {
        names.push_back(reel->ShownIcon()->Name());
    }
    return names;
}

// Follows one win from the click to the final label. Starting from 500 points, the stored value
// reads 600 once the reels have stopped, while the label stays at 500 through the effect, the
// video offer and the announcement, and reads 600 only after the OK.
TEST_F(SlotMachinePlay, AServerWinLandsThePrizeOnAllThreeReelsAndShowsTheRealPoints) {
    server->QueueSlotPrizes({2});
    // Read before the click, because the reply to the spin already changes the stored points.
    const int before = StoredPoints();
    EXPECT_EQ(app.TextOf("lblPoints"), std::to_string(before));
    app.Click(minigame::SlotMachine::BTN_PLAY);
    // StopReels returns at once when no reel runs, so calling it before the spin has begun would
    // leave the reels turning.
    ASSERT_TRUE(app.RunUntil([] { return Machine().anyRuning(); }));
    EXPECT_FALSE(BackShown()) << "no leaving in mid-spin";
    EXPECT_FALSE(app.IsShown(minigame::SlotMachine::LBL_TAP_TO_PLAY));
    StopReels();

    const std::vector<std::string> names = ShownNames();
    // The queued prize 2 fixes only the icon's group. Any icon of that group may come, so the
    // reels are compared with each other and not with one fixed name.
    EXPECT_THAT(names[0], testing::StartsWith("icon_2_"));
    EXPECT_THAT(names, testing::Each(names[0]));
    for (const auto& reel : Machine().sliders) {
        EXPECT_EQ(reel->ShownIcon()->GetComponent<Image>()->material, Machine().GlowMaterial);
    }
    EXPECT_EQ(StoredPoints(), before + 100) << "the server's status reply already holds the prize";
    // The lit triple shows undimmed before the burst covers it.
    app.RunSeconds(0.6);
    EXPECT_FALSE(Machine().vfxWin->Owner().IsActive());
    EXPECT_EQ(minigame::MinigamesUIManager::Instance()->alpha(), 1.0f);
    app.Screenshot("minigame_win_lit");

    // The win effect counts wildly, then its clip settles on the real prize.
    ASSERT_TRUE(app.RunUntil([] { return Machine().vfxWin->Owner().IsActive(); }));
    // The clip ends by itself, but the effect's object stays active until a tap that counts, so
    // the end of the clip and the closing are waited for separately.
    ASSERT_TRUE(app.RunUntil([] { return !Machine().vfxWin->IsPlaying(); }, 10.0));
    EXPECT_EQ(app.TextOf(minigame::SlotMachine::TXT_GAINED_POINTS), "100 points");
    app.Screenshot("minigame_win");
    // A tap before the two-second pause is over does not end it.
    Tap();
    app.RunSeconds(0.5);
    EXPECT_TRUE(Machine().vfxWin->Owner().IsActive());
    // Together with the half second above this makes 2.5 seconds, past the two-second pause, so
    // the next tap closes the effect.
    app.RunSeconds(2.0);
    Tap();
    ASSERT_TRUE(app.RunUntil([] { return !Machine().vfxWin->Owner().IsActive(); }));

    // A video would double the prize; declined, the points are announced, and the label follows only the OK.
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("cancel"); }));
    app.RunSeconds(0.5);
    EXPECT_THAT(app.Texts(), testing::Contains("Watch a short video to win 2 times the points?"));
    app.Screenshot("minigame_bonus_offer");
    app.Click("cancel");
    // Waits for the text and not for an OK button, since the offer that was just declined has an
    // OK of its own.
    ASSERT_TRUE(app.RunUntil([this] {
        const std::vector<std::string> texts = app.Texts();
        return std::ranges::find(texts, "You received 100 points!") != texts.end();
    }));
    app.RunSeconds(0.5);
    EXPECT_THAT(app.Texts(), testing::Contains("You received 100 points!"));
    EXPECT_EQ(app.TextOf("lblPoints"), std::to_string(before));
    app.Screenshot("minigame_win_announced");
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([this] { return BackShown(); }));
    EXPECT_EQ(app.TextOf("lblPoints"), std::to_string(before + 100));
    EXPECT_TRUE(Machine().readyToPlay());
    app.RunSeconds(0.5);
    app.Screenshot("minigame_after_win");
}

TEST_F(SlotMachinePlay, AServerLossNeverShowsATripleNorTheFirstTwoIcons) {
    server->QueueSlotPrizes({0});
    const int before = StoredPoints();
    app.Click(minigame::SlotMachine::BTN_PLAY);
    ASSERT_TRUE(app.RunUntil([] { return Machine().anyRuning(); }));
    StopReels();
    const std::vector<std::string> names = ShownNames();
    // Only a full triple is ruled out here: two equal icons and a different third still pass. The
    // next check applies to each reel by itself, so not even one of them may show either of the
    // first two icons.
    EXPECT_THAT(names, testing::Not(testing::Each(names[0])));
    EXPECT_THAT(names, testing::Each(testing::AllOf(testing::Ne(Machine().iconsTextures[0]->Name()),
                                                    testing::Ne(Machine().iconsTextures[1]->Name()))));
    ASSERT_TRUE(app.RunUntil([] { return Machine().vfxFail->Owner().IsActive(); }));
    app.RunSeconds(0.4);
    app.Screenshot("minigame_loss");
    // The word lies clear of the reels that it speaks of.
    const Rect word = *ScreenRectOf(*Machine().vfxFail->Owner().FindByName("Label"));
    const Rect reels = *ScreenRectOf(*Machine().sliders.front()->Owner().Parent());
    // The word has to lie wholly on one side of the reels, and touching edges pass. With reels
    // from 100 to 300, a word from 40 to 100 is clear of them and one from 40 to 110 is not.
    EXPECT_TRUE(word.min.y >= reels.max.y || word.max.y <= reels.min.y)
        << word.min.y << ".." << word.max.y << " over " << reels.min.y << ".." << reels.max.y;
    ASSERT_TRUE(app.RunUntil([this] { return BackShown(); }, 10.0));
    EXPECT_FALSE(Machine().vfxFail->Owner().IsActive());
    EXPECT_FALSE(app.IsShown("ok")) << "a loss announces nothing";
    EXPECT_EQ(StoredPoints(), before);
}

TEST_F(SlotMachinePlay, AWinWhosePrizeHasNoIconsLandsOnTheFirstIcon) {
    // The groups are keyed by the prize number as text. Without group 1 the win has no icon of its
    // own, and all reels fall back on the first texture.
    Machine().iconGroups.erase("1");
    server->QueueSlotPrizes({1});
    app.Click(minigame::SlotMachine::BTN_PLAY);
    ASSERT_TRUE(app.RunUntil([] { return Machine().anyRuning(); }));
    StopReels();
    EXPECT_THAT(ShownNames(), testing::Each(Machine().iconsTextures[0]->Name()));
    ASSERT_TRUE(app.RunUntil([] { return Machine().vfxWin->Owner().IsActive(); }));
    app.RunSeconds(5.0);
    Tap();
    // The bonus offer, declined, then the points.
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("cancel"); }));
    app.RunSeconds(0.4);
    app.Click("cancel");
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("ok") && !app.IsShown("cancel"); }));
    app.RunSeconds(0.4);
    app.Click("ok");
    EXPECT_TRUE(app.RunUntil([this] { return BackShown(); }));
    // The fallback is a handled case, so it must not log an error.
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
}

TEST_F(SlotMachinePlay, WithTheServerDownTheSpinIsRefusedAfterTheNetworkDialogAndTheScreenStaysUsable) {
    // Stopped only now, after SetUp has signed in and opened the scene, so the failure falls on
    // the spin.
    server->Stop();
    app.Click(minigame::SlotMachine::BTN_PLAY);
    // The network's own dialog first, then the refusal.
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("ok"); }, 60.0));
    // Once it has opened, as a player would see it.
    app.RunSeconds(0.5);
    app.Click("ok");
    // Both dialogs have an OK button, so only the text tells the refusal from the network dialog
    // before it.
    ASSERT_TRUE(app.RunUntil(
        [this] {
            const std::vector<std::string> texts = app.Texts();
            return std::ranges::find(texts, "No spins left for today. Come back tomorrow for more!") != texts.end();
        },
        60.0))
        << testing::PrintToString(app.Texts());
    EXPECT_FALSE(Machine().anyRuning());
    app.Click("ok");
    EXPECT_TRUE(app.RunUntil([this] { return BackShown() && Machine().readyToPlay(); }));
    log.TakeErrors();
}

TEST_F(SlotMachinePlay, TooFewIconsLeaveThePlayButtonHarmless) {
    Machine().iconsTextures.resize(3);
    // LoadIcons works on the list as it stands: with three textures left it returns false and logs
    // the reason.
    EXPECT_FALSE(Machine().LoadIcons());
    EXPECT_THAT(log.TakeErrors(), HasSubstr("Not enough icons for slot machine"));
    // As the scene's start would have left it.
    Machine().StartTask(Machine().Play(minigame::SlotMachine::ResultType::REMOTE));
    app.RunFrames(2);
    EXPECT_TRUE(Machine().IconsLoaded()) << "the scene's own icons loaded at the start";
}

TEST_F(SlotMachinePlay, LeavingWithoutAnEpisodeUncoversTheScreenAndBringsTheButtonBack) {
    // SetUp opens the minigame without playing an episode, so there is nothing to go back to. The
    // host still fades out, then logs the error, clears the fade and shows the button again.
    app.Click(minigame::MinigamesUIManager::BTN_BACK);
    app.RunFrames(2);
    EXPECT_FALSE(BackShown()) << "hidden for the whole fade-out";
    EXPECT_TRUE(Host().IsLeaving());
    // No spin starts once leaving has begun.
    Machine().StartTask(Machine().Play(minigame::SlotMachine::ResultType::LOSE));
    app.RunFrames(3);
    EXPECT_FALSE(Machine().anyRuning());
    EXPECT_TRUE(app.RunUntil([this] { return BackShown(); }, 5.0));
    EXPECT_FALSE(Host().IsLeaving());
    EXPECT_THAT(log.TakeErrors(), HasSubstr("no episode to return to"));
    EXPECT_FLOAT_EQ(Host().fadeImg->color.a, 0.0f);
}

TEST_F(SlotMachinePlay, ALocalLossNamedInLowerCasePlaysWithoutTheServer) {
    // This overload takes the result by its name in any case it is spelt here, and no prize is
    // queued for it.
    Machine().Play(std::string("lose"));
    ASSERT_TRUE(app.RunUntil([] { return Machine().anyRuning(); }));
    StopReels();
    const std::vector<std::string> names = ShownNames();
    EXPECT_THAT(names, testing::Not(testing::Each(names[0])));
    EXPECT_TRUE(app.RunUntil([this] { return BackShown(); }, 10.0));
}

}  // namespace
}  // namespace quillora::test

namespace quillora::test {
namespace {

// Counts the dialogs over two failed attempts. If the host had shown none before, the first
// attempt brings the count to 1, it stays there for the second in which nothing is confirmed, and
// the OK leads to the second attempt and a count of 2.
TEST_F(SlotMachinePlay, AFailedBonusClaimIsTriedAgainOncePerConfirmedErrorDialog) {
    server->Stop();
    bool announced = false;
    Machine().RequestAdBonus([&] { announced = true; });
    int previous = Host().MessagesShown();
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("ok"); }, 60.0)) << "attempt " << attempt;
        const int shown = Host().MessagesShown();
        EXPECT_EQ(shown, previous + 1) << "each attempt ends in one error dialog on this host";
        previous = shown;
        app.RunSeconds(1.0);
        EXPECT_EQ(Host().MessagesShown(), shown) << "no new attempt before the dialog is confirmed";
        app.Click("ok");
        // Gives the confirmed dialog time to go, so that the next wait for an OK does not find the
        // old one.
        app.RunFrames(2);
    }
    // The callback belongs to a claim that succeeded, and with the server stopped none can.
    EXPECT_FALSE(announced);
    log.TakeErrors();
}

}  // namespace
}  // namespace quillora::test
