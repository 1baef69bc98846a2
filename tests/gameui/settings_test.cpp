/*
 * Opens the settings modal and checks where each slider's value ends up: in the stored settings,
 * the audio mixer and the story's text box. Sliders are moved by clicking at a fraction of their
 * width on the screen, so a click lands only near the wanted value. For that reason stored values
 * are compared closely with the slider's own value, and the slider only loosely with the fraction.
 */
#include "data/user/user_data_manager.h"
#include "gameui/game_ui_test.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"

namespace quillora::test {
namespace {

using gameui::InGameSettingsModal;
using Type = InGameSettingsModal::SettingsType;

// The slider has to be on the screen when this is called, as the control found is used directly.
Slider& SliderNamed(std::string_view name) {
    return *FindShownControl(name)->GetComponent<Slider>();
}

/// Clicks the slider at that part of its length.
void ClickSliderAt(std::string_view name, float fraction) {
    const Rect rect = *ScreenRectOf(*FindShownControl(name));
    // For a slider from x 100 to 300, a fraction of 0.5 clicks at x 200, halfway up its height.
    ClickAt(Vec2(rect.min.x + rect.Width() * fraction, rect.Center().y));
}

TEST_F(GameUiTest, TheSlidersApplyTheirValuesAtOnceAndKeepThem) {
    // Set before the modal opens, so that the slider must take its start from the preference: 2.0
    // / 2.5 = 0.8.
    data::UserLocalData::SetVoiceVolume(2.0f);
    InGameSettingsModal::Show(Type::GAME_SETTINGS);
    RunSeconds(0.5);
    // The voice preference holds the slider's value times 2.5.
    EXPECT_NEAR(SliderNamed("VoiceVolume").Value(), 0.8f, 1e-4f);
    EXPECT_FALSE(FindShownControl("UserSettings"));

    ClickSliderAt("MainVolume", 0.5f);
    EXPECT_NEAR(data::UserLocalData::MainVolume(), SliderNamed("MainVolume").Value(), 1e-4f);
    EXPECT_NEAR(SliderNamed("MainVolume").Value(), 0.5f, 0.08f);
    // The mixer works in decibels: a slider at 0.5 gives 20 * log10(0.5), about -6.02.
    EXPECT_NEAR(*Shared<AudioMixer>().GetParameter("Master_V"), 20.0f * std::log10(SliderNamed("MainVolume").Value()),
                0.01f);

    // Just inside the end, since a click at 1.0 would fall on the edge itself.
    ClickSliderAt("VoiceVolume", 0.999f);
    EXPECT_NEAR(SliderNamed("VoiceVolume").Value(), 1.0f, 0.01f);
    // The tolerance grows with the factor: 0.01 on the slider is 0.025 in the preference.
    EXPECT_NEAR(data::UserLocalData::VoiceVolume(), 2.5f, 0.025f);

    ClickSliderAt("TextBackgroundAlpha", 0.001f);
    EXPECT_NEAR(TextBox().dialogBoxAlpha(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(data::UserDataManager::Instance()->UserLocal().DialogBoxAlpha, TextBox().dialogBoxAlpha());

    ClickSliderAt("AutoModeSpeed", 0.999f);
    EXPECT_NEAR(data::UserDataManager::Instance()->UserLocal().AutoDialogSpeed, 1.0f, 0.01f);
    Screenshot("gameui_settings_touched");

    ClickControl("BtnClose");
    RunSeconds(0.5);
    EXPECT_TRUE(FindComponents<InGameSettingsModal>().empty());
}

TEST_F(GameUiTest, TheSettingsChooseTheirPanelsByType) {
    const struct {
        // Without a type both panels show, as they do for GENERAL_SETTINGS.
        std::optional<Type> type;
        bool game;
        bool user;
        const char* title;
    } cases[] = {{Type::USER_SETTINGS, false, true, "PROFILE"},
                 {Type::GAME_SETTINGS, true, false, "SETTINGS_TITLE"},
                 {Type::GENERAL_SETTINGS, true, true, "SETTINGS_TITLE"},
                 {std::nullopt, true, true, "SETTINGS_TITLE"}};
    for (const auto& expected : cases) {
        const Handle<InGameSettingsModal> modal = InGameSettingsModal::Show(expected.type);
        RunFrames(2);
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->gameSettings->IsActiveSelf(), expected.game);
        EXPECT_EQ(modal->userSettings->IsActiveSelf(), expected.user);
        EXPECT_EQ(modal->LBL_Title->GetText(), expected.title);
        modal->HideImmediately();
        RunFrames(2);
    }
}

TEST_F(GameUiTest, TheOpacitySliderWithoutATextBoxKeepsTheSettingOnly) {
    // Takes the text box away, so the slider has nothing to apply its value to and must still
    // store it.
    Manager().Clear();
    InGameSettingsModal::Show(Type::GAME_SETTINGS);
    RunSeconds(0.5);
    ClickSliderAt("TextBackgroundAlpha", 0.25f);
    EXPECT_NEAR(data::UserDataManager::Instance()->UserLocal().DialogBoxAlpha, 0.25f, 0.08f);
}

}  // namespace
}  // namespace quillora::test
