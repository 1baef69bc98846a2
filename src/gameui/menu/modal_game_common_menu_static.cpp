#include "gameui/menu/modal_game_common_menu_static.h"

#include "app/device_util.h"
#include "data/analytics/analytics_data.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/story_play.h"
#include "foundation/extensions/strings.h"
#include "foundation/text/string_util.h"
#include "gameui/game_ui_manager.h"
#include "gameui/legacy/modal_drama_recommend.h"
#include "gameui/menu/profile_actions.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "gameui/story_control.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/dialogs/modal_input.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;
using data::MetricsAnalyticsData;
using Settings = InGameSettingsModal::SettingsType;

void ShowIf(const auto& control, bool shown) {
    if (control) {
        control->Owner().SetActive(shown);
    }
}

/// The episodes of the drama in play.
// TODO(episode): GameManager::LoadedDramaData's EpisodeList; without it the drama counts as one of a single episode
int EpisodeCount() {
    return 1;
}

}  // namespace

void ModalGameCommonMenuStatic::Describe(ComponentType<ModalGameCommonMenuStatic>& type) {
    type.Field("btnSeasons", &ModalGameCommonMenuStatic::btnSeasons)
        .Field("btnProfile", &ModalGameCommonMenuStatic::btnProfile)
        .Field("btnVK", &ModalGameCommonMenuStatic::btnVK)
        .Field("IMG_MiniGameAlert", &ModalGameCommonMenuStatic::IMG_MiniGameAlert)
        .Method("OnSquareBtnClick", &ModalGameCommonMenuStatic::OnSquareBtnClick)
        .Method("OnOpenShop", &ModalGameCommonMenuStatic::OnOpenShop)
        .Method("OnRestart", &ModalGameCommonMenuStatic::OnRestart)
        .Method("OnMoreStories", &ModalGameCommonMenuStatic::OnMoreStories)
        .Method("OnOpenMinigames", &ModalGameCommonMenuStatic::OnOpenMinigames)
        .Method("OpenChangeName", &ModalGameCommonMenuStatic::OpenChangeName)
        .Method("RegisterEmail", &ModalGameCommonMenuStatic::RegisterEmail)
        .Method("OpenRecommend", &ModalGameCommonMenuStatic::OpenRecommend);
}
REGISTER_COMPONENT(ModalGameCommonMenuStatic, ui::KSUIModal);

Handle<ModalGameCommonMenuStatic> ModalGameCommonMenuStatic::Show() {
    return ShowInStory<ModalGameCommonMenuStatic>(ui::ModalName::MODAL_GAME_COMMON_MENU_STATIC());
}

void ModalGameCommonMenuStatic::Init() {
    KSUIModal::Init();
    StoryControl::AutoStop();
    const int episodes = EpisodeCount();
    ShowIf(btnSeasons, episodes > 1);
    ShowIf(btnProfile, episodes < 2);
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    ShowIf(btnVK, user && user->UserStatus().LanguageId == LANG_RU);
    ShowIf(IMG_MiniGameAlert, user && user->MiniGameStatus().Badge);
}

void ModalGameCommonMenuStatic::OnSquareBtnClick(Handle<Button> button) {
    if (!button || IsClosing()) {
        return;
    }
    const std::string& name = button->Owner().Name();
    // Names shorter than the prefix name no action.
    RunAction(Utf16Length(name) < 3 ? std::string()
                                    : StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3));
}

void ModalGameCommonMenuStatic::RunAction(const std::string& action) {
    Log::Info("ActionType: {}", action);
    if (action == "Seasons") {
        skipAdPopup = true;
        // TODO(episode): ModalSeason::Show(true, position of the loaded save's episode in the drama's list, false)
        Log::Warning("The season picker needs the episode play");
    } else if (action == "Shop") {
        OnOpenShop();
    } else if (action == "Restart") {
        OnRestart();
    } else if (action == "Settings") {
        InGameSettingsModal::Show(EpisodeCount() < 2 ? Settings::GAME_SETTINGS : Settings::GENERAL_SETTINGS);
    } else if (action == "Profile") {
        InGameSettingsModal::Show(Settings::USER_SETTINGS);
    } else if (action == "Minigame") {
        OnOpenMinigames();
    } else if (action == "MoreStories") {
        OnMoreStories();
    } else if (action == "Facebook") {
        MetricsAnalyticsData::PushData("click", "fb");
        app::DeviceUtil::OpenFacebookApp();
    } else if (action == "Instagram") {
        MetricsAnalyticsData::PushData("click", "instagram");
        app::DeviceUtil::OpenInstagramUrl();
    } else if (action == "Twitter") {
        MetricsAnalyticsData::PushData("click", "twitter");
        app::DeviceUtil::OpenTwitterUrl();
    } else if (action == "VKGroup") {
        MetricsAnalyticsData::PushData("click", "vk");
        app::DeviceUtil::OpenVkUrl();
    }
}

void ModalGameCommonMenuStatic::OnOpenShop() {
    // TODO(commerce): ModalShop::Show(true, true, "ruby"); the registered host's shop stands in for it
    ui::GlobalSceneManager::ShowShop({{"tab", "ruby"}}, true);
}

void ModalGameCommonMenuStatic::OnRestart() {
    ui::GlobalSceneManager::ShowMessageModal(
        MasterDataManager::I18N("EPISODE_DATA_RESET"), "",
        [] {
            // TODO(episode): the drama of DeviceUtil::GetPakcageName and the loaded save's episode; when
            // GameManager::ExistsSaveData(drama, episode, 1), the loading dialog, then
            // TODO(api): ApiManager::RequestUserStoryReset with that save, and GameManager::RequestGameStart on
            // success. Without a save in slot 1 the restart does nothing, as now.
            Log::Info("emd.EpisodeId:{}", 0);
        },
        [] {}, true);
}

void ModalGameCommonMenuStatic::OnMoreStories() {
    MetricsAnalyticsData::PushData("click", "gl_url");
    app::DeviceUtil::OpenRecommendUrl();
}

void ModalGameCommonMenuStatic::OnOpenMinigames() {
    // TODO(episode): GameManager::EndGame, and when it has finished GlobalSceneManager::LoadMinigamesScene
    ui::GlobalSceneManager::LoadMinigamesScene();
}

void ModalGameCommonMenuStatic::OpenChangeName() {
    const Handle<GameUIManager> manager = GameUIManager::Instance();
    gameui::OpenChangeName(manager && manager->Play() ? manager->Play()->PlayerName() : "");
}

void ModalGameCommonMenuStatic::RegisterEmail() {
    OpenRegisterEmail();
}

void ModalGameCommonMenuStatic::OpenRecommend() {
    // The list is always empty: nothing gives it rows.
    if (const Handle<ModalDramaRecommend> list = ModalDramaRecommend::Show()) {
        list->Load({});
    }
}

void ModalGameCommonMenuStatic::OnDestroy() {
    if (!skipAdPopup) {
        // TODO(commerce): AdManager::ShowAdData("menu", a callback that does nothing), when the ad manager exists
    }
}

}  // namespace quillora::gameui
