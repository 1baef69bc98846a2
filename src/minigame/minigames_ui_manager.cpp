/*
 * Takes the minigame scene from a covered screen to play and back to the story. Creation finds the
 * widgets, hides the back button and covers the scene; the start task then shows the points, fades
 * in, and only after that lets the back button appear and starts the theme. Exit covers the scene
 * before it asks for the episode, and uncovers it again if the story does not start. Dialogs load
 * onto one modal layer, and the running count of message dialogs is how Exit notices a refusal.
 */
#include "minigame/minigames_ui_manager.h"

#include "content/audio/audio_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "minigame/slot_machine.h"
#include "platform/animation/tween.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_message.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::minigame {

void MinigamesUIManager::Describe(ComponentType<MinigamesUIManager>& type) {
    type.Field("m_ModalObj", &MinigamesUIManager::m_ModalObj)
        .Field("mainCamera", &MinigamesUIManager::mainCamera)
        .Field("minigamesCanvas", &MinigamesUIManager::minigamesCanvas)
        .Field("lblPoints", &MinigamesUIManager::lblPoints)
        .Field("AC_ThemeBGM", &MinigamesUIManager::AC_ThemeBGM);
}
REGISTER_COMPONENT(MinigamesUIManager, ui::ModalHost);

void MinigamesUIManager::OnCreate() {
    // Has to come first: visibleBtns and fadeAlpha skip widgets that are not found yet, so the
    // button would stay as the scene has it and the screen would not be covered.
    LoadPrefabs();
    visibleBtns(false);
    fadeAlpha(1.0f);
    ui::GlobalSceneManager::RegisterModalInterface(*this);
}

void MinigamesUIManager::LoadPrefabs() {
    if (minigamesCanvas) {
        Object& canvas = minigamesCanvas->Owner();
        mainBackground = canvas.FindByName(MAIN_BACKGROUND);
        minigamesCanvasGroup = canvas.GetComponent<CanvasGroup>();
        if (const Handle<Object> fade = canvas.FindByName(FADE_IMG)) {
            fadeImg = fade->GetComponent<Image>();
        }
    }
    if (const Handle<Object> back = Owner().FindByName(BTN_BACK)) {
        btnBack = back->GetComponent<Button>();
    }
    if (btnBack) {
        btnBack->onClick.Connect(*this, [this] { StartTask(Exit()); });
    }
}

void MinigamesUIManager::OnStart() {
    StartTask(StartScene());
}

Routine MinigamesUIManager::StartScene() {
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        curPoints(user->UserStatus().Point);
    }
    co_await FadeIn();
    // Set only once the fade is over, since RefreshBackButton keeps the button hidden until then.
    m_fadedIn = true;
    RefreshBackButton();
    content::AudioManager::Play(AC_ThemeBGM, "bgm", content::AudioManager::PlayMode::REPEAT,
                                content::AudioManager::GroupType::BGM, THEME_FADE_SECONDS);
}

void MinigamesUIManager::RefreshBackButton() {
    const Handle<SlotMachine> machine = SlotMachine::Instance();
    // A scene without a slot machine counts as ready. The result is worked out only when this is
    // called, so it must be called again after the machine's state changes.
    const bool machineReady = !machine || (machine->readyToPlay() && !machine->anyRuning());
    visibleBtns(m_fadedIn && !m_leaving && machineReady);
}

Routine MinigamesUIManager::Fade(float from, float to) {
    if (!fadeImg) {
        co_return;
    }
    // The fade image takes no taps once it is clear, and all of them while it covers the scene.
    fadeImg->raycastTarget = true;
    co_await TweenValue(fadeImg->Owner(), from, to, Guard([this](float value) { fadeAlpha(value); }),
                        {.seconds = FADE_SECONDS});
    // Sets the exact end value whatever the last step of the tween gave. Ending at 0 also lets
    // taps through again, while ending at 1 keeps them blocked.
    fadeAlpha(to);
}

Routine MinigamesUIManager::FadeIn() {
    co_await Fade(1.0f, 0.0f);
}

Routine MinigamesUIManager::FadeOut() {
    co_await Fade(0.0f, 1.0f);
}

Routine MinigamesUIManager::Exit() {
    // The flag is set before the first wait, so a second tap during the fade ends here and sends
    // no second request.
    if (m_leaving) {
        co_return;
    }
    m_leaving = true;
    RefreshBackButton();
    co_await FadeOut();
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (game && game->LoadedSaveData) {
        // A start that goes ahead replaces this scene. One that the server refuses says so in a message, and once
        // that is answered the player is given the minigame back.
        const int messagesBefore = MessagesShown();
        game->RequestGameStart(game->LoadedSaveData->DramaId, game->LoadedSaveData->EpisodeId,
                               episode::GameManager::DEFAULT_SAVE_SLOT);
        // The count was taken before the request, so a message that opens at once is noticed too.
        // If it was 2, a refusal makes it 3, and the wait ends when no message dialog is left
        // open. It also ends if the game manager goes away.
        co_await Until([this, game, messagesBefore] {
            return !game || game->IsInGame() ||
                   (MessagesShown() > messagesBefore && !FindComponent<ui::ModalMessage>());
        });
        // On success the scene stays covered and m_leaving stays set, so the back button does not
        // return while the story takes over.
        if (game && game->IsInGame()) {
            co_return;
        }
    } else {
        Log::Error("There is no episode to return to from the minigame");
    }
    co_await FadeIn();
    // Must be cleared before the refresh, which would otherwise keep the button hidden.
    m_leaving = false;
    RefreshBackButton();
}

void MinigamesUIManager::visibleBtns(bool visible) {
    _visibleBtns = visible;
    if (btnBack) {
        btnBack->Owner().SetActive(visible);
    }
}

void MinigamesUIManager::fadeAlpha(float alpha) {
    if (!fadeImg) {
        return;
    }
    fadeImg->color.a = alpha;
    // Even a faint cover blocks taps: 0.01 still takes them, and only 0 lets them through.
    fadeImg->raycastTarget = alpha > 0.0f;
    // The colour is written straight into the field, so the image has to be told to redraw.
    fadeImg->SetVerticesDirty();
}

void MinigamesUIManager::curPoints(int points) {
    _points = points;
    if (lblPoints) {
        lblPoints->SetText(std::to_string(points));
    }
}

float MinigamesUIManager::alpha() const {
    return minigamesCanvasGroup ? minigamesCanvasGroup->alpha : 1.0f;
}

void MinigamesUIManager::alpha(float value) {
    if (minigamesCanvasGroup) {
        minigamesCanvasGroup->alpha = value;
    }
}

void MinigamesUIManager::ShowMessageModal(const std::string& message, const std::string& /*title*/, Action cbOk,
                                          Action cbCancel, bool /*hideOtherModals*/) {
    // Counted even if the dialog then fails to open. Exit, waiting for a higher count and no open
    // message, can therefore still finish instead of keeping the scene covered.
    ++m_messagesShown;
    const Handle<ui::KSUIBase> modal = ui::KSUIManager::LoadUIBase(
        ui::ModalName::MODAL_MESSAGE(), m_ModalObj, {{"cbOk", cbOk}, {"message", message}, {"cbCancel", cbCancel}});
    if (!modal) {
        Log::Error("The minigame could not open its message dialog");
    }
}

void MinigamesUIManager::ShowShop(ui::Params /*param*/) {
    throw Error("The minigame scene has no shop");
}

Handle<ui::KSUIBase> MinigamesUIManager::ShowLoading(bool /*hideOtherModals*/) {
    return ui::KSUIManager::LoadUIBase(ui::ModalName::MODAL_LOADING(), m_ModalObj);
}

Handle<ui::KSUIBase> MinigamesUIManager::ShowModal(const std::string& name, ui::Params param,
                                                   ui::ResultCallback callback, bool hideOtherModals) {
    // Loaded with empty parameters at first. HideOtherModals is set next, and only then does
    // InitialiseUI receive the real parameters and the callback, so the flag is in place by that
    // time. If the load fails, the callback is dropped and the caller gets an empty handle.
    const Handle<ui::KSUIModal> modal = ui::KSUIManager::LoadUIBase<ui::KSUIModal>(name, m_ModalObj, {}, false);
    if (!modal) {
        return {};
    }
    modal->HideOtherModals = hideOtherModals;
    ui::KSUIManager::InitialiseUI(*modal, param, std::move(callback));
    return modal;
}

}  // namespace quillora::minigame
