/*
 * Drives the row of controls shown over a story and keeps its animations, toggles and countdown in
 * step with play. Init hides the row and subscribes to the start and stop signals of
 * GameUIManager, and OnDestroy drops those subscriptions. Taps go on to GameManager for playback,
 * to GameUIManager for dialogs, or to AdManager for a rewarded video. OnUpdate then polls the user
 * data and the shop's wallet bar, so the bonus and the row's visibility need no event of their
 * own. Managers are looked up at each use and may be absent, in which case the request is dropped.
 */
#include "gameui/hud/game_ui.h"

#include "api/api_manager.h"
#include "commerce/ads/ad_manager.h"
#include "commerce/shop/shop_header.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "gameui/menu/modal_game_common_menu_static.h"
#include "platform/animation/animator.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

constexpr const char* TAP = "tap";
constexpr const char* NEXT = "next";
// Used as a modulus, to drop whole days from the countdown.
constexpr std::int32_t SECONDS_A_DAY = 24 * 60 * 60;
constexpr const char* VIDEO_BONUS_TIMER = "VIDEO_BONUS_TIMER";

// Lets callers pass the result of a child lookup directly: a template without that child is simply
// left alone.
void SetActiveIfThere(const Handle<Object>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Called before a dialog opens from this row, so that automatic play does not run on behind it.
// AutoStop is reached only when play is automatic.
void StopAutoIfOn() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (game && game->isOnAuto()) {
        game->AutoStop();
    }
}

void SwitchOff(const Handle<Toggle>& toggle) {
    // Going off fires the toggle's own handler, which stops automatic play once more; an off toggle fires nothing.
    if (toggle) {
        toggle->SetIsOn(false);
    }
}

}  // namespace

// The strings are what the template's controls are matched against, so renaming a method is
// harmless but changing its string disconnects the control. "OnFastFoward" has to keep its
// spelling to match TOG_FAST_FORWARD.
void GameUI::Describe(ComponentType<GameUI>& type) {
    type.Method("OnMenu", &GameUI::OnMenu)
        .Method("OnInGameMenu", &GameUI::OnInGameMenu)
        .Method("OnHome", &GameUI::OnHome)
        .Method("OnStory", &GameUI::OnStory)
        .Method("OnAutoMode", &GameUI::OnAutoMode)
        .Method("OnFastFoward", &GameUI::OnFastFoward)
        .Method("OnVideoBonus", &GameUI::OnVideoBonus)
        .Method("Tap", &GameUI::Tap)
        .Method("Next", &GameUI::Next);
}
REGISTER_COMPONENT(GameUI, ui::KSUIGameComponent);

void GameUI::Init() {
    SetVisible(false);
    // Tied to this HUD, so the subscriptions end when a new episode's HUD replaces it.
    if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
        manager->OnDramaAccelerateStops.Connect(*this, [this] { ToggleByAutoMode(false); });
        manager->OnDramaAccelerate.Connect(*this, [this] { ToggleByAutoMode(true); });
    }
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // The status carries a flag, not a count, so the badge reads 1 at most; it also needs a
    // minigame to be named.
    const bool badge = user && user->MiniGameStatus().Badge && !user->MiniGameStatus().Game.empty();
    ShowBadge(badge ? 1 : 0);
}

void GameUI::OnDestroy() {
    // The manager may already be gone when the scene is torn down, hence the check.
    if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
        manager->OnDramaAccelerateStops.Disconnect(*this);
        manager->OnDramaAccelerate.Disconnect(*this);
    }
}

// The flag mirrors the active state only as long as callers go through this method rather than
// switching the object themselves.
void GameUI::SetVisible(bool value) {
    _visible = value;
    Owner().SetActive(value);
}

void GameUI::OnMenu() {
    StopAutoIfOn();
    if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
        manager->ShowModal(ui::ModalName::MODAL_GAME_COMMON_MENU_STATIC(), {}, {}, true);
    }
    Tap();
}

void GameUI::OnInGameMenu() {
    ModalGameCommonMenuStatic::Show();
}

void GameUI::OnHome() {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->BackToHome();
    }
}

void GameUI::OnStory() {
    StopAutoIfOn();
    if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
        manager->ShowStoryLog();
    }
}

// Runs for both directions of the toggle. Switching off stops play, and the stop signal then comes
// back through ToggleByAutoMode, where a toggle that is already off fires nothing, so the round
// ends there.
void GameUI::OnAutoMode(bool active) {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        active ? game->AutoNormal() : game->AutoStop();
    }
}

// Differs from OnAutoMode only in the start: Auto here, AutoNormal there. Both share AutoStop.
void GameUI::OnFastFoward(bool active) {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        active ? game->Auto() : game->AutoStop();
    }
}

void GameUI::OnVideoBonus() {
    StopAutoIfOn();
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (!user || !user->IsVideoBonusAvailable()) {
        return;
    }
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    if (!ads) {
        return;
    }
    using Media = commerce::AdManager::MEDIATION;
    // Stays empty when no network has a video ready; the tap then ends without a dialog.
    std::optional<Media> network;
    if (ads->IsRewardedVideoAvailable(Media::ENGINEADS)) {
        network = Media::ENGINEADS;
    } else {
        // The first network with a video wins, so the order of GetMediations is the order of
        // preference after ENGINEADS.
        for (const Media media : commerce::AdManager::GetMediations()) {
            if (ads->IsRewardedVideoAvailable(media)) {
                network = media;
                break;
            }
        }
    }
    if (network) {
        PlayVideo(*network, user->VideoBonus());
    }
}

void GameUI::PlayVideo(commerce::AdManager::MEDIATION network, std::int32_t bonus) {
    using data::MasterDataManager;
    // Nothing here belongs to the HUD: a video that ends after a new episode has replaced it still earns its bonus.
    auto waiting = std::make_shared<bool>(true);
    // A failure is reported only while the request is still open. Closing the message with OK
    // clears the shared flag, so a later failure report stays silent.
    const auto failed = [waiting] {
        if (*waiting) {
            ui::GlobalSceneManager::ShowMessageModal(
                MasterDataManager::I18N("NO_AD_ERROR"), "", [waiting] { *waiting = false; }, {}, true);
        }
    };
    // Clears the flag before claiming, so that a failure reported after the reward shows no error.
    const auto earned = [waiting] {
        *waiting = false;
        if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
            api->RequestVideoBonus();
        }
    };
    ui::GlobalSceneManager::ShowMessageModal(
        Substitute(MasterDataManager::I18N("GET_ADBONUS_POINT"), bonus), "",
        [network, earned, failed] {
            // Looked up again because the player may answer long after the question was opened.
            if (const Handle<commerce::AdManager> ads = commerce::AdManager::Instance()) {
                ads->ShowRewardedVideo(network, earned, failed);
            }
        },
        [waiting] { *waiting = false; }, true);
}

void GameUI::Tap() {
    SetTrigger(TAP, NEXT);
}

void GameUI::Next() {
    SetTrigger(NEXT, TAP);
}

// The opposite trigger is reset first, so a pending "tap" and a new "next" are not both waiting in
// the animator. The animator is found on first use and kept.
void GameUI::SetTrigger(const char* set, const char* reset) {
    if (!animator) {
        animator = Owner().GetComponent<Animator>();
    }
    if (animator) {
        animator->ResetTrigger(reset);
        animator->SetTrigger(set);
    }
}

// Zero or less hides the badge. The number is written even then, which does not show because it
// lies inside the hidden image.
void GameUI::ShowBadge(int badge) {
    const Handle<Object> image = Child(Owner(), "Badge");
    SetActiveIfThere(image, badge > 0);
    if (const Handle<Text> count = image ? Child<Text>(*image, "count") : nullptr) {
        count->SetText(std::to_string(badge));
    }
}

void GameUI::ToggleByAutoMode(bool skippingNow) {
    if (skippingNow) {
        return;
    }
    // Both toggles go off because the signal does not say which kind of play ended. Despite its
    // name, TOG_FAST_FWD is the automatic-play toggle and TOG_FAST_FORWARD the fast one.
    SwitchOff(GetElement<Toggle>(TOG_FAST_FWD));
    SwitchOff(GetElement<Toggle>(TOG_FAST_FORWARD));
}

void GameUI::OnUpdate() {
    UpdateVideoBonus();
    UpdateCover();
}

void GameUI::UpdateCover() {
    // A choice's or the shop's wallet bar takes the top of the screen, narrower than this row: the row gives way
    // rather than peek out beside and below it.
    const bool covered = commerce::ShopHeader::Current() != nullptr;
    if (const Handle<CanvasGroup> group = Owner().GetComponent<CanvasGroup>()) {
        // Transparency alone would leave the buttons open to taps, so raycasts and interaction go
        // off with it. The object's active state is not touched, which keeps this apart from
        // SetVisible.
        group->alpha = covered ? 0.0f : 1.0f;
        group->blocksRaycasts = !covered;
        group->interactable = !covered;
    }
}

void GameUI::UpdateVideoBonus() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    const Handle<Button> button = Child<Button>(Owner(), BTN_VIDEO_BONUS);
    if (!user) {
        return;
    }
    // This only ever hides the button; nothing in this method shows it again.
    if (button && !user->IsVideoBonusAvailable()) {
        button->Owner().SetActive(false);
    }
    const auto left = static_cast<std::int32_t>(user->GetTimeTillVideoBonus());
    // Zero and negative times both count as due, so exactly one of "on" and "off" is active.
    const bool due = left <= 0;
    SetActiveIfThere(Child(Owner(), "on"), due);
    SetActiveIfThere(Child(Owner(), "off"), !due);
    if (button) {
        button->SetInteractable(due);
    }
    // Written only while time is left, so FormatCountdown receives a positive number here.
    if (const Handle<Text> timer = Child<Text>(Owner(), "timer"); timer && !due) {
        // A bare time under an icon says nothing; the catalogue's words tell what it counts down to.
        timer->SetText(data::MasterDataManager::ExistI18NKey(VIDEO_BONUS_TIMER)
                           ? Substitute(data::MasterDataManager::I18N(VIDEO_BONUS_TIMER), FormatCountdown(left))
                           : FormatCountdown(left));
    }
}

std::string GameUI::FormatCountdown(std::int32_t seconds) {
    // 90,061 seconds is one day, one hour, one minute and one second: the remainder is 3,661,
    // which gives "01:01:01". Exactly one day gives "00:00:00".
    const std::int32_t inDay = seconds % SECONDS_A_DAY;
    return fmt::format("{:02}:{:02}:{:02}", inDay / 3600, inDay / 60 % 60, inDay % 60);
}

}  // namespace quillora::gameui
