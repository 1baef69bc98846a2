#include "gameui/game_ui_test.h"
#include "gameui/hud/game_ui.h"
#include "platform/widgets/toggle.h"

namespace quillora::test {
namespace {

using Mode = engine::CommandThread::AutoMode;

constexpr std::string_view LINES = R"((Mio)One.
(Mio)Two.
(Mio)Three.
(Mio)Four.)";

Toggle& ToggleNamed(std::string_view name) {
    return *FindShownControl(name)->GetComponent<Toggle>();
}

class Hud : public GameUiTest {
protected:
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
    EXPECT_FALSE(Manager().GameUIRef->GetElement<Toggle>("TogOnAutoMode")->IsOn());
    EXPECT_TRUE(FindShownControl("BtnRestart"));
}

TEST_F(Hud, AHudOfAnEarlierEpisodeHearsNothingMore) {
    const Handle<gameui::GameUI> old = Manager().GameUIRef;
    Manager().Clear();
    Manager().LoadComponents();
    RunFrames(2);
    EXPECT_FALSE(old);
    // The events reach only the new HUD; the old one is freed, and the sanitizer would see a touch of it.
    ClickControl("TogOnAutoMode");
    Manager().OnDramaAccelerateStops.Emit();
    RunFrames();
    EXPECT_FALSE(ToggleNamed("TogOnAutoMode").IsOn());
}

TEST(HudCountdown, ShowsHoursMinutesAndSecondsOfTheDay) {
    EXPECT_EQ(gameui::GameUI::FormatCountdown(3725), "01:02:05");
    EXPECT_EQ(gameui::GameUI::FormatCountdown(90061), "01:01:01");
    EXPECT_EQ(gameui::GameUI::FormatCountdown(59), "00:00:59");
}

}  // namespace
}  // namespace quillora::test
