/*
 * Runs the story's fixed menu from opening to teardown. Init calls AutoStop on the game manager
 * and decides which optional buttons show. After that a press reaches OnSquareBtnClick, which cuts
 * the action out of the button's name and passes it to RunAction. RunAction opens a modal or calls
 * the shared menu actions, and leaves names it does not know to OpenSocialPage. OnDestroy asks for
 * the advertisement, so it depends on skipAdPopup having been set earlier.
 */
#include "gameui/menu/modal_game_common_menu_static.h"

#include "commerce/ads/ad_manager.h"
#include "commerce/shop/modal_shop.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "foundation/extensions/strings.h"
#include "foundation/text/string_util.h"
#include "gameui/game_ui_manager.h"
#include "gameui/legacy/modal_drama_recommend.h"
#include "gameui/menu/menu_actions.h"
#include "gameui/menu/profile_actions.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/dialogs/modal_input.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

using Settings = InGameSettingsModal::SettingsType;

// Switches the control's whole object, not just the control; a field left empty is passed over.
void ShowIf(const auto& control, bool shown) {
    if (control) {
        control->Owner().SetActive(shown);
    }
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
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->AutoStop();
    }
    // Just one of the two buttons is meant to show: with 3 episodes the season picker, with 1 the
    // profile. No loaded drama counts as 1 and so gives the profile.
    const int episodes = EpisodesInPlay();
    ShowIf(btnSeasons, episodes > 1);
    ShowIf(btnProfile, episodes < 2);
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // Without user data both the VK button and the minigame mark stay hidden.
    ShowIf(btnVK, user && user->UserStatus().LanguageId == LANG_RU);
    ShowIf(IMG_MiniGameAlert, user && user->MiniGameStatus().Badge);
}

// A press while the menu is closing is dropped, so no action starts from a menu on its way out.
void ModalGameCommonMenuStatic::OnSquareBtnClick(Handle<Button> button) {
    if (!button || IsClosing()) {
        return;
    }
    // For "BtnShop" the length is 7, so the last 7 - 3 = 4 characters, "Shop", become the action.
    const std::string& name = button->Owner().Name();
    // Names shorter than the prefix name no action.
    RunAction(Utf16Length(name) < 3 ? std::string()
                                    : StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3));
}

void ModalGameCommonMenuStatic::RunAction(const std::string& action) {
    Log::Info("ActionType: {}", action);
    if (action == "Seasons") {
        // Set before the picker opens and not cleared again in this class, so OnDestroy skips the
        // advertisement however the menu closes later.
        skipAdPopup = true;
        episode::ModalSeason::Show(true, EpisodePositionInPlay(), false);
    } else if (action == "Shop") {
        OnOpenShop();
    } else if (action == "Restart") {
        OnRestart();
    } else if (action == "Settings") {
        // A drama of one episode gets the game settings, one of two or more the general settings:
        // the same split that Init uses for the buttons.
        InGameSettingsModal::Show(EpisodesInPlay() < 2 ? Settings::GAME_SETTINGS : Settings::GENERAL_SETTINGS);
    } else if (action == "Profile") {
        InGameSettingsModal::Show(Settings::USER_SETTINGS);
    } else if (action == "Minigame") {
        OnOpenMinigames();
    } else if (action == "MoreStories") {
        OnMoreStories();
    } else {
        OpenSocialPage(action);
    }
}

void ModalGameCommonMenuStatic::OnOpenShop() {
    commerce::ModalShop::Show(true, true, "ruby");
}

void ModalGameCommonMenuStatic::OnRestart() {
    RestartEpisode();
}

void ModalGameCommonMenuStatic::OnMoreStories() {
    OpenMoreStories();
}

void ModalGameCommonMenuStatic::OnOpenMinigames() {
    OpenMinigames();
}

void ModalGameCommonMenuStatic::OpenChangeName() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    // The qualifier is needed: inside the class the plain name finds the member without
    // parameters, which hides the free function.
    gameui::OpenChangeName(game ? game->PlayerName() : "", false);
}

void ModalGameCommonMenuStatic::RegisterEmail() {
    OpenRegisterEmail(false);
}

void ModalGameCommonMenuStatic::OpenRecommend() {
    // The list is always empty: nothing gives it rows.
    if (const Handle<ModalDramaRecommend> list = ModalDramaRecommend::Show()) {
        list->Load({});
    }
}

void ModalGameCommonMenuStatic::OnDestroy() {
    // Also when a restart or the minigame tears the story down with the menu still open.
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    // The callback is empty because nothing here waits for the advertisement to end.
    if (ads && !skipAdPopup) {
        ads->ShowAdData("menu", [] {});
    }
}

}  // namespace quillora::gameui
