/*
 * Opens the settings dialog in the story or the lobby, fills its sliders from the stored settings
 * and the mixer, and applies each change as it comes. Sliders and buttons are told apart by the
 * names of their objects, so those names are part of the contract with the template. A slider's
 * change goes to the mixer, the text box or the game manager, and for volumes and opacity also to
 * the user's local data. Close and Home write that data to disk before they leave.
 */
#include "gameui/settings/in_game_settings_modal.h"

#include <cmath>

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/story_play.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/strings.h"
#include "foundation/text/string_util.h"
#include "gameui/game_ui_manager.h"
#include "gameui/menu/profile_actions.h"
#include "gameui/text/game_text_ui.h"
#include "platform/animation/tween.h"
#include "platform/core/text.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_input.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;
using data::UserLocalData;

// Stands for a volume of zero, whose logarithm would be minus infinity. GetGroupVolume reads this
// level and anything below it back as 0.
constexpr float SILENCE_DECIBELS = -144.0f;
Handle<GameTextUI> TextBox() {
    const Handle<GameUIManager> manager = GameUIManager::Instance();
    return manager ? manager->GameText : nullptr;
}

// The pointer leads into the user data manager, so use it at once and do not keep it. Null without
// a manager.
UserLocalData* Local() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    return user ? &user->UserLocal() : nullptr;
}

void SaveLocal() {
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->SaveUserLocalData();
    }
}

}  // namespace

void SetGroupVolume(std::string_view group, float volume) {
    // Gain becomes decibels: 1 gives 0 dB, 0.5 about -6 dB, and the voice group's full 2.5 about
    // +8 dB. Zero and negative volumes skip the logarithm.
    const float decibels = volume > 0.0f ? 20.0f * std::log10(volume) : SILENCE_DECIBELS;
    // The mixer's parameter is the group's name with "_V" after it, such as "BGM_V".
    // GetGroupVolume builds the same name, so the two must change together.
    Shared<AudioMixer>().SetParameter(fmt::format("{}_V", group), std::max(decibels, SILENCE_DECIBELS));
}

float GetGroupVolume(std::string_view group) {
    const std::optional<float> decibels = Shared<AudioMixer>().GetParameter(fmt::format("{}_V", group));
    if (!decibels || *decibels <= SILENCE_DECIBELS) {
        // A parameter that the mixer does not know counts as full volume, and one at the silence
        // level as 0.
        return decibels ? 0.0f : 1.0f;
    }
    // The inverse of SetGroupVolume: -6.02 dB gives 10 to the power of -0.301, which is 0.5.
    return std::pow(10.0f, *decibels / 20.0f);
}

void InGameSettingsModal::Describe(ComponentType<InGameSettingsModal>& type) {
    // These strings are what templates refer to. The method names also serve onBtnClick, which
    // derives one of them from a button's name, so renaming one here breaks the buttons that
    // depend on it.
    type.Field("userSettings", &InGameSettingsModal::userSettings)
        .Field("gameSettings", &InGameSettingsModal::gameSettings)
        .Field("TXT_UserID", &InGameSettingsModal::TXT_UserID)
        .Field("LBL_Title", &InGameSettingsModal::LBL_Title)
        .Method("onBtnClick", &InGameSettingsModal::onBtnClick)
        .Method("onSliderChange", &InGameSettingsModal::onSliderChange)
        .Method("Close", &InGameSettingsModal::Close)
        .Method("Home", &InGameSettingsModal::Home)
        .Method("RegisterEmail", &InGameSettingsModal::RegisterEmail)
        .Method("ChangeLanguage", &InGameSettingsModal::ChangeLanguage)
        .Method("ChangeUserName", &InGameSettingsModal::ChangeUserName)
        .Method("AutoModeSpeed", &InGameSettingsModal::AutoModeSpeed);
}
REGISTER_COMPONENT(InGameSettingsModal, ui::KSUIModal);

Handle<InGameSettingsModal> InGameSettingsModal::Show(std::optional<SettingsType> type) {
    // The template carries the dialog's component, so either host can load it as one.
    const Handle<GameUIManager> story = GameUIManager::Instance();
    // The lobby is asked for only when there is no story, so the story's own manager comes first
    // when both exist.
    const Handle<ui::UIManager> lobby = story ? nullptr : ui::UIManager::Instance();
    const std::string path = ui::ModalName::MODAL_GAME_SETTING();
    const Handle<InGameSettingsModal> shown = story   ? story->ShowModal<InGameSettingsModal>(path)
                                              : lobby ? lobby->ShowModal<InGameSettingsModal>(path)
                                                      : nullptr;
    if (!shown) {
        // Only the lack of both hosts is logged here; a host that failed to show the dialog just
        // gives an empty handle.
        if (!story && !lobby) {
            Log::Error("There is no story or lobby to open the settings in");
        }
        return {};
    }
    InGameSettingsModal& modal = *shown;
    const auto titled = [&modal](const char* key) {
        if (modal.LBL_Title) {
            modal.LBL_Title->SetText(MasterDataManager::I18N(key));
        }
    };
    // Each type hides the other panel. GENERAL_SETTINGS matches neither branch, so like no type at
    // all it leaves both panels and the title as they are.
    if (type == SettingsType::USER_SETTINGS) {
        titled("PROFILE");
        if (modal.gameSettings) {
            modal.gameSettings->SetActive(false);
        }
    } else if (type == SettingsType::GAME_SETTINGS) {
        titled("SETTINGS_TITLE");
        if (modal.userSettings) {
            modal.userSettings->SetActive(false);
        }
    }
    return modal;
}

void InGameSettingsModal::Init() {
    KSUIModal::Init();
    LoadUI();
}

void InGameSettingsModal::LoadUI() {
    // One handler serves all the sliders and tells them apart by name. They are connected before
    // the starting values are set, so a change raised by SetValue passes through onSliderChange as
    // well.
    for (const Handle<Slider>& slider : Owner().GetComponentsInChildren<Slider>()) {
        slider->onValueChanged.Connect(*this, [this, slider](float) { onSliderChange(slider); });
    }
    const auto initial = [this](const char* name, float value) {
        if (const Handle<Slider> slider = Child<Slider>(Owner(), name)) {
            slider->SetValue(value);
        }
    };
    initial(SLD_MAIN_VOLUME, UserLocalData::MainVolume());
    initial(SLD_BGM_VOLUME, UserLocalData::BGMVolume());
    // The stored voice volume is a gain and the slider a share of VOICE_SCALE: a stored 1.0 puts
    // the slider at 1.0 / 2.5 = 0.4. onSliderChange multiplies by the same factor.
    initial(SLD_VOICE_VOLUME, UserLocalData::VoiceVolume() / VOICE_SCALE);
    // The effects slider starts from the mixer's present level, not from the local data as the
    // three above do.
    initial(SLD_SFX_VOLUME, GetGroupVolume("SFX"));
    // Without a text box, as in the lobby, the slider keeps the value it has in the template. The
    // same goes for the speed slider without a game manager.
    if (const Handle<GameTextUI> box = TextBox()) {
        initial(SLD_BCKG_ALPHA, box->dialogBoxAlpha());
    }
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        initial(SLD_AUTO_MODE_SPEED, game->GetAutoModeSpeed());
    }
    BtnBlock = Child<Button>(Owner(), BTN_BLOCK);
    if (BtnBlock) {
        BtnBlock->onClick.Connect(*this, [this] {
            // A second tap while the dialog is closing must not save and hide it again.
            if (!IsClosing()) {
                Close();
            }
        });
    }
    if (TXT_UserID) {
        const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
        TXT_UserID->SetValueWithoutNotify(user ? user->UserStatus().identifier.value_or("") : "");
    }
    // The title and the panels are looked up by name only where the template has not set them.
    if (!LBL_Title) {
        LBL_Title = Child<Text>(Owner(), LBL_TITLE);
    }
    if (!userSettings) {
        userSettings = Child(Owner(), USER_SETTINGS);
    }
    if (!gameSettings) {
        gameSettings = Child(Owner(), GAME_SETTINGS);
    }
}

void InGameSettingsModal::onSliderChange(Handle<Slider> slider) {
    if (!slider) {
        return;
    }
    const std::string& name = slider->Owner().Name();
    const float value = slider->Value();
    if (name == SLD_MAIN_VOLUME) {
        SetGroupVolume("Master", value);
        UserLocalData::SetMainVolume(value);
    } else if (name == SLD_BGM_VOLUME) {
        SetGroupVolume("BGM", value);
        UserLocalData::SetBGMVolume(value);
    } else if (name == SLD_VOICE_VOLUME) {
        // The mixer and the stored setting both take the scaled gain, so a slider at 0.4 gives 1.0
        // and a full one 2.5.
        SetGroupVolume("VOICE", value * VOICE_SCALE);
        UserLocalData::SetVoiceVolume(value * VOICE_SCALE);
    } else if (name == SLD_SFX_VOLUME) {
        SetGroupVolume("SFX", value);
        // The mixer has already changed by now; without a user data manager the change is heard
        // but not kept.
        if (UserLocalData* local = Local()) {
            local->SFXVolume = value;
        }
    } else if (name == SLD_BCKG_ALPHA) {
        // Without a text box there is nothing to show it on, but the setting is still kept.
        if (const Handle<GameTextUI> box = TextBox()) {
            box->SetDialogBoxAlpha(value);
        }
        if (UserLocalData* local = Local()) {
            local->DialogBoxAlpha = value;
        }
    } else if (name == SLD_AUTO_MODE_SPEED) {
        AutoModeSpeed(value);
    }
}

void InGameSettingsModal::onBtnClick(Handle<Button> button) {
    if (!button || IsClosing()) {
        return;
    }
    PunchScale(button->Owner(), Vec3(0.8f, 0.5f, 0.0f), {.seconds = 0.4f});
    const std::string& name = button->Owner().Name();
    // The method's name is the button's name without its prefix: "BtnClose" has 8 characters, so
    // the last 8 - 3 = 5 give "Close". A button without the prefix only plays the punch. The
    // length is counted in UTF-16 units.
    if (StringExtension::Left(name, 3) == "Btn") {
        Invoke(StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3));
    }
}

void InGameSettingsModal::Close() {
    // Saved before the dialog hides, since the sliders change the user's data without writing the
    // file.
    SaveLocal();
    HideAll();
}

void InGameSettingsModal::Home() {
    // This way out does not pass through Close, so it has to save by itself.
    SaveLocal();
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->BackToHome();
    }
}

void InGameSettingsModal::RegisterEmail() {
    // `true` hides this dialog while the input dialog asks; ChangeUserName does the same.
    OpenRegisterEmail(true);
}

void InGameSettingsModal::ChangeLanguage() {
    ui::GlobalSceneManager::ShowChangeLanguage();
}

void InGameSettingsModal::ChangeUserName() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    // Without a game manager the input starts out empty.
    OpenChangeName(game ? game->PlayerName() : "", true);
}

void InGameSettingsModal::AutoModeSpeed(float percent) {
    // The speed is handed to the game manager alone, so without one the slider has no effect.
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->SetAutoSpeed(percent);
    }
}

}  // namespace quillora::gameui
