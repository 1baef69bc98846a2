#pragma once

#include <optional>

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class InputField;
class Slider;
class Text;
}  // namespace quillora::inline platform

namespace quillora::gameui {

/// The settings of the story, opened from its menu: the volumes, the pace of automatic play and the opacity of the
/// text box in one panel, the player's profile in the other. The sliders apply at once; the settings file is written
/// when the dialog closes.
class InGameSettingsModal : public ui::KSUIModal {
public:
    static constexpr const char* SLD_MAIN_VOLUME = "MainVolume";
    static constexpr const char* SLD_BGM_VOLUME = "BGMVolume";
    static constexpr const char* SLD_SFX_VOLUME = "SFXVolume";
    static constexpr const char* SLD_VOICE_VOLUME = "VoiceVolume";
    static constexpr const char* SLD_BCKG_ALPHA = "TextBackgroundAlpha";
    static constexpr const char* SLD_AUTO_MODE_SPEED = "AutoModeSpeed";
    static constexpr const char* USER_SETTINGS = "UserSettings";
    static constexpr const char* GAME_SETTINGS = "GameSettings";
    static constexpr const char* LBL_TITLE = "LBL_Title";
    static constexpr const char* BTN_BLOCK = "block";
    /// A full voice slider stands for this volume.
    static constexpr float VOICE_SCALE = 2.5f;

    enum class SettingsType { GAME_SETTINGS = 0, USER_SETTINGS = 1, GENERAL_SETTINGS = 2 };

    static void Describe(ComponentType<InGameSettingsModal>& type);

    /// In the story while one plays, else in the lobby. Without a type both panels show.
    static Handle<InGameSettingsModal> Show(std::optional<SettingsType> type = std::nullopt);

    void Init() override;
    void LoadUI();
    void onSliderChange(Handle<Slider> slider);
    void onBtnClick(Handle<Button> button);
    void Close();
    void Home();
    void RegisterEmail();
    void ChangeLanguage();
    void ChangeUserName();
    void AutoModeSpeed(float percent);

    Handle<Object> userSettings;
    Handle<Object> gameSettings;
    Handle<Button> BtnBlock;
    Handle<InputField> TXT_UserID;
    Handle<Text> LBL_Title;
};

/// Sets a mixer group's volume from 0 to any gain, and reads it back.
void SetGroupVolume(std::string_view group, float volume);
float GetGroupVolume(std::string_view group);

}  // namespace quillora::gameui
