/*
 * Drives the story HUD by clicking named controls, then checks that its toggles and the command
 * thread's automatic mode agree. Play can be stopped by a tap, by opening the menu or by the
 * manager's stop event, and the toggle has to follow. One test rebuilds the interface through the
 * manager to show that later events act on the new HUD. The video bonus tests swap in their own
 * template, then steer the button through shared user data and let frames run so that the HUD
 * picks up the change.
 */
#include "data/user/user_data_manager.h"
#include "foundation/time_util.h"
#include "gameui/game_ui_test.h"
#include "gameui/hud/game_ui.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

using Mode = engine::CommandThread::AutoMode;

constexpr std::string_view LINES = R"((Mio)One.
(Mio)Two.
(Mio)Three.
(Mio)Four.)";

// Neither the control nor its toggle is checked before use, so the name must belong to a control
// that is shown at that moment.
Toggle& ToggleNamed(std::string_view name) {
    return *FindShownControl(name)->GetComponent<Toggle>();
}

class Hud : public GameUiTest {
protected:
    // A fresh story scene hides both the text box and the HUD, so both requests are lifted here.
    // Otherwise no toggle would be shown for the tests to click.
    Hud() {
        Play(LINES);
        Manager().SetTextBoxHidden(false);
        Manager().SetUIHidden(false);
        RunFrames(2);
    }
};

TEST_F(Hud, TheAutoToggleStartsPacedPlayAndATapSwitchesItOff) {
    ClickControl("TogOnAutoMode");
    EXPECT_TRUE(ToggleNamed("TogOnAutoMode").IsOn());
    EXPECT_EQ(thread->GetAutoMode(), Mode::AUTO_NORMAL);

    ClickControl("TapArea");
    EXPECT_EQ(thread->GetAutoMode(), Mode::AUTO_DISABLED);
    EXPECT_FALSE(ToggleNamed("TogOnAutoMode").IsOn());
}

TEST_F(Hud, StoppingAutomaticPlaySwitchesTheFastToggleOffToo) {
    ClickControl("TogOnFastFoward");
    EXPECT_EQ(thread->GetAutoMode(), Mode::AUTO_DEBUG);
    // Starting fast play leaves the other toggle alone.
    EXPECT_FALSE(ToggleNamed("TogOnAutoMode").IsOn());
    // Fast play has to last beyond its first frames, so the toggle is read only after some time
    // has passed.
    RunSeconds(0.3);
    EXPECT_TRUE(ToggleNamed("TogOnFastFoward").IsOn());

    ClickControl("TapArea");
    EXPECT_EQ(thread->GetAutoMode(), Mode::AUTO_DISABLED);
    EXPECT_FALSE(ToggleNamed("TogOnFastFoward").IsOn());
    EXPECT_FALSE(ToggleNamed("TogOnAutoMode").IsOn());
}

TEST_F(Hud, TheMenuButtonStopsAutomaticPlayBeforeTheMenuOpens) {
    ClickControl("TogOnAutoMode");
    ASSERT_EQ(thread->GetAutoMode(), Mode::AUTO_NORMAL);
    ClickControl("BtnOnMenu");
    RunFrames(2);
    EXPECT_EQ(thread->GetAutoMode(), Mode::AUTO_DISABLED);
    // Read through the HUD's own element lookup, so the check does not depend on the HUD still
    // being shown behind the menu.
    EXPECT_FALSE(Manager().GameUIRef->GetElement<Toggle>("TogOnAutoMode")->IsOn());
    EXPECT_TRUE(FindShownControl("BtnRestart"));
}

TEST_F(Hud, HomeEndsThePlayAndOpensTheHomeScreen) {
    // Marks the game as in play first, so that the later IsInGame check tests a real change.
    Game().SetInGameFlg(*Game().LoadedSaveData);
    ClickControl("BtnOnHome");
    ASSERT_TRUE(RunUntil([] { return Shared<World>().FindScene(ui::SceneName::MAIN_SCENE) != nullptr; }));
    EXPECT_FALSE(Game().IsInGame());
    EXPECT_FALSE(Game().ActiveThread());
}

TEST_F(Hud, AHudOfAnEarlierEpisodeHearsNothingMore) {
    // A handle turns false once its object is gone, which is how the freeing of the old HUD is
    // seen below. It must be taken before Clear, because GameUIRef refers to the new HUD
    // afterwards.
    const Handle<gameui::GameUI> old = Manager().GameUIRef;
    Manager().Clear();
    Manager().LoadComponents();
    RunFrames(2);
    EXPECT_FALSE(old);
    // The events reach only the new HUD; the old one is freed, and the sanitizer would see a touch of it.
    ClickControl("TogOnAutoMode");
    // The stop event is sent by hand. The click has just switched the toggle on, so finding it off
    // again shows that the new HUD is listening.
    Manager().OnDramaAccelerateStops.Emit();
    RunFrames();
    EXPECT_FALSE(ToggleNamed("TogOnAutoMode").IsOn());
}

/// A HUD whose template has the video bonus: a button with its "on" and "off" pictures and its countdown.
class VideoBonusHud : public GameUiTest {
protected:
    // The base fixture has already built a HUD, so the interface is cleared and loaded again. The
    // template must be registered and mapped before that, or the new HUD would be built without
    // the bonus parts.
    VideoBonusHud() {
        AddResource("Prefabs/Test/VideoBonusHud.xml", R"(
            <Widget anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 80">
              <Widget name="BtnOnVideoBonus" sizeDelta="80 80"><Image/><Button/>
                <Widget name="on"><Image/></Widget><Widget name="off"><Image/></Widget>
                <Widget name="timer" sizeDelta="200 40"><Text/></Widget>
              </Widget>
            </Widget>)");
        // The mapped path leaves out the ".xml" under which the resource was added.
        ui::ENGINE_V2_COMPONENT::Map()["GAME_UI"] = "Prefabs/Test/VideoBonusHud";
        Manager().Clear();
        Manager().LoadComponents();
        Manager().SetTextBoxHidden(false);
        Manager().SetUIHidden(false);
    }

    // Also has to find inactive parts, such as "on" during the countdown. The name must exist in
    // the template, because the result is dereferenced unchecked.
    static Object& Part(std::string_view name) { return *Manager().GameUIRef->Owner().FindByName(name); }
};

TEST_F(VideoBonusHud, CountsDownUntilTheBonusIsDueAndThenOffersIt) {
    data::UserDataManager& user = *data::UserDataManager::Instance();
    user.videoBonus = 30;
    // 3725 seconds are 1 × 3600 + 2 × 60 + 5, shown as 01:02:05. The checks compare only up to
    // "01:02:0", so the clock may lose up to five seconds while the test runs.
    user.UserStatus().NextVideoBonusTimeStamp = static_cast<std::int32_t>(TimeUtil::SecondsSinceEpoch()) + 3725;
    RunFrames(2);
    EXPECT_TRUE(Part("BtnOnVideoBonus").IsActiveSelf());
    EXPECT_FALSE(Part("BtnOnVideoBonus").GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(Part("off").IsActiveSelf());
    EXPECT_FALSE(Part("on").IsActiveSelf());
    EXPECT_THAT(Part("timer").GetComponent<Text>()->GetText(), testing::StartsWith("01:02:0"));
    // The catalogue's words say what the time counts down to.
    UseSampleTexts(8, "ja");
    RunFrames(2);
    EXPECT_THAT(Part("timer").GetComponent<Text>()->GetText(), testing::StartsWith("次の動画まで 01:02:0"));

    // A time stamp equal to the present moment already counts as due.
    user.UserStatus().NextVideoBonusTimeStamp = static_cast<std::int32_t>(TimeUtil::SecondsSinceEpoch());
    RunFrames(2);
    EXPECT_TRUE(Part("on").IsActiveSelf());
    EXPECT_TRUE(Part("BtnOnVideoBonus").GetComponent<Button>()->IsInteractable());

    // Without a bonus the button goes, and stays gone for this HUD.
    user.videoBonus = 0;
    RunFrames(2);
    EXPECT_FALSE(Part("BtnOnVideoBonus").IsActiveSelf());
    user.videoBonus = 30;
    RunFrames(2);
    EXPECT_FALSE(Part("BtnOnVideoBonus").IsActiveSelf());
}

TEST(HudCountdown, ShowsHoursMinutesAndSecondsOfTheDay) {
    EXPECT_EQ(gameui::GameUI::FormatCountdown(3725), "01:02:05");
    // Whole days are dropped: 90061 - 86400 leaves 3661 seconds, which is one hour, one minute and
    // one second.
    EXPECT_EQ(gameui::GameUI::FormatCountdown(90061), "01:01:01");
    EXPECT_EQ(gameui::GameUI::FormatCountdown(59), "00:00:59");
}

}  // namespace
}  // namespace quillora::test
