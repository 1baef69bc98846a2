/*
 * Runs a slot machine spin from the tap to the announced points. Play is the leading coroutine: it
 * fetches a result, turns the prize into an icon, sends the reels there, waits until they stand
 * still, plays the effect and then offers the bonus video or announces the points. This class and
 * the reels share the runing and pushed flags: OnUpdate sets pushed on a tap, and the waits end
 * when anyRuning turns false. OnCreate groups the icons and OnStart loads them onto the reels
 * before a spin may start, and the ready flag keeps a second spin out meanwhile.
 */
#include "minigame/slot_machine.h"

#include <algorithm>
#include <chrono>

#include "api/api_manager.h"
#include "commerce/shop/shop_header.h"
#include "content/audio/audio_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "data/user/user_records.h"
#include "minigame/minigames_ui_manager.h"
#include "minigame/slot_machine_slider.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/device/input.h"
#include "platform/media/sound/audio_source.h"
#include "platform/render/material.h"
#include "platform/render/texture/texture.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::minigame {

namespace {

// The cabinet fades smoothly from 1.0 down to this value and then drops at once to WIN_ALPHA as
// the burst appears.
constexpr float DIM_ALPHA = 0.5f;
constexpr float WIN_ALPHA = 0.1f;
constexpr float DIM_SECONDS = 0.25f;
constexpr double WIN_SOUND_GAP = 0.5;
// Taps in this time after the burst has ended do not close it, so a hasty tap cannot skip the
// prize.
constexpr double WIN_HOLD_SECONDS = 2.0;
/// How long the lit winning symbols show by themselves before the burst covers them.
constexpr double WIN_SHOW_SECONDS = 1.2;
// This is the highest number shown: the draw passes it plus one, because the upper bound of
// RandomInt is exclusive.
constexpr int RANDOM_POINTS_MAX = 15;
/// The in-house ad after a claimed video bonus.
constexpr const char* AD_PLACEMENT = "slot";

/// The group of an icon named "icon_<group>_<n>", or nothing.
std::optional<std::string> IconGroupOf(const std::string& name) {
    // The name is cut at underscores and dots, so "icon_3_1" gives icon, 3 and 1 and belongs to
    // group "3". A dot adds a part: "icon_3_1.png" has four and belongs to no group.
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name) {
        if (c == '_' || c == '.') {
            // The exchange hands the finished part over and leaves an empty string to collect the
            // next one.
            parts.push_back(std::exchange(part, {}));
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    if (parts.size() == 3 && parts[0] == "icon") {
        return parts[1];
    }
    return std::nullopt;
}

void ShowMessage(const std::string& key, Action cbOk = {}, Action cbCancel = {}) {
    ui::GlobalSceneManager::ShowMessageModal(data::MasterDataManager::I18N(key), {}, std::move(cbOk),
                                             std::move(cbCancel), true);
}

int StoredPoints() {
    // Without user data the total counts as 0, which ShowGetPoint then treats as no gain unless
    // the label shows less.
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    return user ? user->UserStatus().Point : 0;
}

}  // namespace

void SlotMachine::Describe(ComponentType<SlotMachine>& type) {
    // Play and toggleShowRandomPoints are overloaded, so the casts choose the versions that take a
    // string. Renaming a key here breaks whatever refers to the field or method by that name.
    type.Field("PlayLocally", &SlotMachine::PlayLocally)
        .Field("showRandomPoints", &SlotMachine::showRandomPoints)
        .Field("GlowMaterial", &SlotMachine::GlowMaterial)
        .Field("SFX_OnPlay", &SlotMachine::SFX_OnPlay)
        .Field("iconsTextures", &SlotMachine::iconsTextures)
        .Method("toggleShowRandomPoints",
                static_cast<void (SlotMachine::*)(const std::string&)>(&SlotMachine::toggleShowRandomPoints))
        .Method("Play", static_cast<void (SlotMachine::*)(const std::string&)>(&SlotMachine::Play))
        .Method("OnSlotFinish", &SlotMachine::OnSlotFinish);
}
REGISTER_COMPONENT(SlotMachine, Component);

void SlotMachineEffect::Describe(ComponentType<SlotMachineEffect>& type) {
    type.Method("toggleShowRandomPoints", &SlotMachineEffect::toggleShowRandomPoints);
}
REGISTER_COMPONENT(SlotMachineEffect, Component);

void SlotMachineEffect::toggleShowRandomPoints(const std::string& isOn) {
    if (const Handle<SlotMachine> machine = Owner().GetComponentInParent<SlotMachine>()) {
        machine->toggleShowRandomPoints(isOn);
    }
}

void SlotMachine::OnCreate() {
    // Groups the icons by prize for getIcon. A texture whose name does not fit the pattern is
    // still put on the reels, but it belongs to no group and so is never drawn as a prize.
    for (const TexturePtr& texture : iconsTextures) {
        if (texture) {
            if (const auto group = IconGroupOf(texture->Name())) {
                iconGroups[*group].push_back(texture);
            }
        }
    }
    // Inactive objects are searched too, because the effects may already be switched off in the
    // scene.
    for (const Handle<Animator>& animator : Owner().GetComponentsInChildren<Animator>(Search::IncludeInactive)) {
        if (animator->Owner().Name() == VFX_WIN) {
            vfxWin = animator;
        } else if (animator->Owner().Name() == VFX_FAIL) {
            vfxFail = animator;
        }
    }
    // Both effects stay hidden until PlayWinAnimation or PlayFailAnimation switches them on.
    for (const Handle<Animator>& effect : {vfxWin, vfxFail}) {
        if (effect) {
            effect->Owner().SetActive(false);
        }
    }
    if (const Handle<Object> play = Owner().FindByName(BTN_PLAY)) {
        btnPlay = play->GetComponent<Button>();
    }
    // The points label is looked up below the win effect, so without that effect it stays empty
    // and gainedPoints does nothing.
    if (vfxWin) {
        if (const Handle<Object> gained = vfxWin->Owner().FindByName(TXT_GAINED_POINTS)) {
            txtGainedPoints = gained->GetComponent<Text>();
        }
    }
    if (const Handle<Object> tapToPlay = Owner().FindByName(LBL_TAP_TO_PLAY)) {
        lblTapToPlay = tapToPlay->GetComponent<Text>();
    }
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->MiniGameStatus().Badge = false;
    }
    if (btnPlay) {
        btnPlay->onClick.Connect(*this, [this] { OnPlayClicked(); });
    }
}

// A tap on the button during a spin also comes here. Play then turns it away, while OnUpdate uses
// the same tap to stop a reel.
void SlotMachine::OnPlayClicked() {
    StartRoutine(Play(PlayLocally ? ResultType::RANDOM : ResultType::REMOTE));
}

void SlotMachine::OnStart() {
    // The reels have to be collected before LoadIcons, which walks this list.
    sliders = Owner().GetComponentsInChildren<SlotMachineSlider>(Search::IncludeInactive);
    // The answer is kept because Play refuses to spin without icons.
    m_iconsLoaded = LoadIcons();
    readyToPlay(true);
    content::AudioManager::SetVolume(content::AudioManager::GroupType::Master, data::UserLocalData::MainVolume());
}

bool SlotMachine::LoadIcons() {
    // The minimum of four also keeps FailResult finite, since it draws indices from 2 upwards and
    // needs two different ones.
    if (static_cast<int>(iconsTextures.size()) < MIN_ICONS) {
        Log::Error("Not enough icons for slot machine");
        return false;
    }
    for (const Handle<SlotMachineSlider>& reel : sliders) {
        // The old icons must be gone first, because slot positions are computed from the number of
        // children.
        reel->ClearIcons();
        std::vector<TexturePtr> order = iconsTextures;
        Shuffle(order);
        for (const TexturePtr& texture : order) {
            reel->AddIcon(texture);
        }
        // The first three icons are repeated at the end, so the strip can jump by one period
        // without a visible seam. Four icons A B C D become A B C D A B C.
        for (int i = 0; i < 3; ++i) {
            reel->AddIcon(order[i]);
        }
        // The bounds depend on the finished strip, and SetRandomSlot wraps its position with them,
        // so the order of these calls matters.
        reel->RefreshMinMaxVals();
        reel->SetRandomSlot();
    }
    return true;
}

void SlotMachine::OnUpdate() {
    // One tap stops one reel: the first in the list that still spins and has not been pushed. A
    // reel that is already landing keeps pushed set, so a quick second tap goes to the next reel.
    if (Input::AnyDown() && anyRuning()) {
        for (const Handle<SlotMachineSlider>& reel : sliders) {
            if (reel && reel->runing && !reel->pushed) {
                reel->pushed = true;
                break;
            }
        }
    }
    // While the flag is set, a new number is drawn in each update. This changes the label alone
    // and leaves curPoints as it is.
    if (showRandomPoints) {
        gainedPoints(RandomInt(0, RANDOM_POINTS_MAX + 1));
    }
}

bool SlotMachine::anyRuning() const {
    // A reel counts as running from the start of its spin until its landing bounce has ended, not
    // just until it is pushed.
    return std::ranges::any_of(sliders, [](const Handle<SlotMachineSlider>& reel) { return reel && reel->runing; });
}

void SlotMachine::readyToPlay(bool value) {
    // The flag is stored before the host is told, so that anything the host reads back during the
    // refresh is already up to date.
    _readyToPlay = value;
    if (lblTapToPlay) {
        lblTapToPlay->Owner().SetActive(value);
    }
    if (const Handle<MinigamesUIManager> host = MinigamesUIManager::Instance()) {
        host->RefreshBackButton();
    }
}

void SlotMachine::gainedPoints(int value) {
    if (txtGainedPoints) {
        txtGainedPoints->SetText(commerce::PointsText(value));
    }
}

void SlotMachine::Play(const std::string& resultType) {
    // This default stands when no name in the list matches, so "win" gives WIN while an unknown
    // word asks the server.
    ResultType type = ResultType::REMOTE;
    for (const auto& [name, value] : {std::pair{"REMOTE", ResultType::REMOTE}, std::pair{"RANDOM", ResultType::RANDOM},
                                      std::pair{"WIN", ResultType::WIN}, std::pair{"LOSE", ResultType::LOSE}}) {
        if (EqualsIgnoreCase(resultType, name)) {
            type = value;
        }
    }
    StartRoutine(Play(type));
}

Routine SlotMachine::Play(ResultType rType) {
    co_await EndOfFrame();
    // The test comes after the wait, and nothing suspends between it and readyToPlay(false). Of
    // two plays started in the same frame, the second therefore finds the flag cleared and gives
    // up.
    if (anyRuning() || !_readyToPlay) {
        co_return;
    }
    // Without its icons the machine could start a spin that never lands.
    if (!m_iconsLoaded) {
        Log::Error("The slot machine has no icons to spin");
        co_return;
    }
    const Handle<MinigamesUIManager> host = MinigamesUIManager::Instance();
    if (host && host->IsLeaving()) {
        co_return;
    }
    // Each branch below has to fall through to readyToPlay(true) at the end; an early co_return
    // after this point would lock the machine.
    readyToPlay(false);
    // Resetting this keeps the prize of the last spin from coming back if the random numbers are
    // switched off early.
    curPoints = 0;
    gainedPoints(0);
    SlotMachineSlider::PlaySfx(SFX_OnPlay);

    const PlayResult result = co_await RequestResult(rType);
    if (!result.canPlay) {
        ShowMessage("NOT_ENOUGH_MG_TRIES");
    } else {
        // This is stored before the win effect runs, because toggleShowRandomPoints puts it on the
        // label when the rolling numbers stop.
        curPoints = result.points;
        // The points alone decide between win and loss. A result that names an icon group but
        // carries 0 points takes the losing path.
        if (result.points > 0) {
            TexturePtr icon = getIcon(result.iconGroupName);
            if (!icon) {
                // A win that names no icon still lands on a triple, so that it reads as a win.
                Log::Warning("The prize '{}' has no icons; the reels show the first one", result.iconGroupName);
                icon = iconsTextures.front();
            }
            // The order is fixed: the reels must all have landed before the effect covers them,
            // and the points are announced after the effect.
            co_await SuccessResult(IndexOf(icon));
            co_await PlayWinAnimation(icon);
            if (const auto network = BonusNetwork(result.adNetwork)) {
                co_await GetAdBonus(*network, result);
            } else {
                // No network has a video ready, so the points are announced without an offer.
                ShowGetPoint({});
            }
        } else {
            co_await FailResult();
            co_await PlayFailAnimation();
        }
        // This video follows a win as well as a loss, but not a refused spin.
        if (result.showAdByTries) {
            co_await PlayVideo();
        }
    }
    readyToPlay(true);
}

Task<SlotMachine::PlayResult> SlotMachine::RequestResult(ResultType rType) {
    PlayResult result;
    const auto randomGroup = [this] {
        if (iconGroups.empty()) {
            return std::string();
        }
        auto it = iconGroups.begin();
        // Map iterators cannot jump by an index, so the iterator is advanced by a random number of
        // steps from 0 to size minus one.
        std::advance(it, RandomInt(0, static_cast<int>(iconGroups.size())));
        return it->first;
    };
    switch (rType) {
        case ResultType::REMOTE: {
            const std::shared_ptr<data::UserMinigameResult> reply = co_await CallMinigameResult();
            // Without a reply the defaults stay, and canPlay remains false.
            if (reply) {
                // A negative PrizeID refuses the spin, 0 allows it without an icon, and a positive
                // one allows it and names the icon group.
                result.canPlay = reply->PrizeID >= 0;
                result.points = reply->Point;
                result.adBonus = reply->Ad;
                result.adNetwork = reply->AdNetwork.value_or("");
                result.showAdByTries = reply->showAdByTries;
                if (reply->PrizeID > 0) {
                    // The number itself is the group name: PrizeID 3 selects the textures named
                    // like "icon_3_1".
                    result.iconGroupName = std::to_string(reply->PrizeID);
                }
            }
            break;
        }
        case ResultType::RANDOM:
        case ResultType::WIN:
            if (iconGroups.empty()) {
                Log::Error("The slot machine has no icon groups to draw a local win from");
                // Leaving here keeps canPlay false, so no spin starts.
                break;
            }
            result.canPlay = true;
            // RANDOM wins on a draw of 81 to 99, which is 19 of the 100 possible values. The prize
            // is then 10 to 99 points. Otherwise the points stay 0 and the spin is a loss.
            if (rType == ResultType::WIN || RandomInt(0, 100) > 80) {
                result.points = RandomInt(10, 100);
            }
            // The group is drawn for a loss too, but Play reads it just for a win.
            result.iconGroupName = randomGroup();
            break;
        case ResultType::LOSE:
            result.canPlay = true;
            break;
    }
    co_return result;
}

Task<std::shared_ptr<data::UserMinigameResult>> SlotMachine::CallMinigameResult() {
    // The two callbacks and this coroutine share these values through shared pointers, so a late
    // answer still writes to live memory even if the coroutine is already gone.
    auto reply = std::make_shared<std::shared_ptr<data::UserMinigameResult>>();
    auto done = std::make_shared<bool>(false);
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        Log::Error("The slot machine has no server to ask");
        co_return nullptr;
    }
    // The reply is stored before done is set, because the wait below reads it as soon as done is
    // true. A failure sets done alone and so yields a null reply.
    api->RequestMiniGameStart(
        [reply, done](std::shared_ptr<data::UserMinigameResult> result) {
            *reply = std::move(result);
            *done = true;
        },
        [done] { *done = true; });
    co_await Until([done] { return *done; });
    co_return *reply;
}

Routine SlotMachine::SuccessResult(int val) {
    // The same index for all three reels makes the triple. The reels then spin until the player
    // has pushed each of them, so the wait has no time limit.
    StartAnimation(val, val, val);
    co_await Until([this] { return !anyRuning(); });
}

Routine SlotMachine::FailResult() {
    std::vector<int> indices;
    const int count = static_cast<int>(iconsTextures.size());
    while (indices.size() < 3) {
        // Indices 0 and 1 are never drawn. With four icons the draw gives 2 or 3, which is just
        // enough for a mixed result such as 2, 2, 3.
        const int index = RandomInt(2, count);
        // An index may appear at most twice, so a loss can show a pair but never a triple. After 5
        // and 5, a third 5 is thrown away and drawn again.
        if (std::ranges::count(indices, index) < 2) {
            indices.push_back(index);
        }
        // One draw is made per frame, so repeated rejections do not block the game.
        co_await EndOfFrame();
    }
    StartAnimation(indices[0], indices[1], indices[2]);
    co_await Until([this] { return !anyRuning(); });
}

void SlotMachine::StartAnimation(int A, int B, int C) {
    const int indices[] = {A, B, C};
    // The smaller count is used, so a machine with fewer than three reels does not read past the
    // list.
    for (size_t reel = 0; reel < std::min<size_t>(3, sliders.size()); ++reel) {
        const int index = indices[reel];
        if (sliders[reel] && index >= 0 && index < static_cast<int>(iconsTextures.size())) {
            // The icon is passed by name because each reel holds the icons in its own order. A
            // reel that is skipped here never starts, so nobody waits for it.
            sliders[reel]->GoToTex(iconsTextures[index]->Name());
        }
    }
}

int SlotMachine::IndexOf(const TexturePtr& texture) const {
    // This compares the pointers, not the names, so the texture must come from iconsTextures
    // itself; anything else gives -1.
    const auto it = std::ranges::find(iconsTextures, texture);
    return it == iconsTextures.end() ? -1 : static_cast<int>(it - iconsTextures.begin());
}

Routine SlotMachine::PlayWinAnimation(TexturePtr icon) {
    const Handle<MinigamesUIManager> host = MinigamesUIManager::Instance();
    if (!icon || !vfxWin) {
        co_return;
    }
    const auto setAlpha = [host](float alpha) {
        if (host) {
            host->alpha(alpha);
        }
    };
    // The player sees the three lit symbols land first; the dimmed cabinet and the burst only follow.
    co_await RealSeconds(WIN_SHOW_SECONDS);
    co_await TweenValue(*this, 1.0f, DIM_ALPHA, setAlpha, {.seconds = DIM_SECONDS});
    setAlpha(WIN_ALPHA);
    vfxWin->Owner().SetActive(true);
    const Handle<AudioSource> sound = vfxWin->Owner().GetComponentInChildren<AudioSource>(Search::IncludeInactive);
    const auto playSound = [sound] {
        if (sound) {
            sound->Play();
        }
    };
    playSound();
    co_await RealSeconds(WIN_SOUND_GAP);
    playSound();
    co_await RealSeconds(WIN_SOUND_GAP);
    playSound();
    // The handle is tested again after each wait, because the effect can disappear while the
    // coroutine sleeps.
    co_await Until([this] { return !vfxWin || !vfxWin->IsPlaying(); });
    co_await RealSeconds(WIN_HOLD_SECONDS);
    // The burst stays until the player taps, however long that takes.
    co_await Until([] { return Input::AnyDown(); });
    if (vfxWin) {
        vfxWin->Owner().SetActive(false);
    }
    // The fade starts from the alpha that the host has now, so it does not jump if something else
    // changed it.
    co_await TweenValue(*this, host ? host->alpha() : 1.0f, 1.0f, setAlpha, {.seconds = DIM_SECONDS});
}

Routine SlotMachine::PlayFailAnimation() {
    // Without the effect a loss simply ends here. Unlike the win, this one needs no tap to close.
    if (!vfxFail) {
        co_return;
    }
    vfxFail->Owner().SetActive(true);
    co_await Until([this] { return !vfxFail || !vfxFail->IsPlaying(); });
    if (vfxFail) {
        vfxFail->Owner().SetActive(false);
    }
}

std::optional<commerce::AdManager::MEDIATION> SlotMachine::BonusNetwork(const std::string& adNetwork) {
    using commerce::AdManager;
    const Handle<AdManager> ads = AdManager::Instance();
    if (!ads) {
        return std::nullopt;
    }
    // The server's word is compared as it is: "Tapjoy" is not the offer-wall network.
    const AdManager::MEDIATION preferred =
        adNetwork == "tapjoy" ? AdManager::MEDIATION::TAPJOY : AdManager::MEDIATION::ENGINEADS;
    // Any name other than the exact "tapjoy" prefers ENGINEADS. If that network has no video, the
    // loop below takes the first ready one in list order.
    if (ads->IsRewardedVideoAvailable(preferred)) {
        return preferred;
    }
    for (const AdManager::MEDIATION media : AdManager::GetMediations()) {
        if (ads->IsRewardedVideoAvailable(media)) {
            return media;
        }
    }
    return std::nullopt;
}

Routine SlotMachine::GetAdBonus(commerce::AdManager::MEDIATION media, PlayResult result) {
    // Clearing isWaiting ends this coroutine, and startVideo records that the offer was accepted.
    // Every answer has to lead to one of the two, or the machine stays locked in Play.
    auto isWaiting = std::make_shared<bool>(true);
    auto startVideo = std::make_shared<bool>(false);
    // The bonus is added on top of the prize already won: an adBonus of 2 is offered as 3 times
    // the points.
    const std::string offer =
        Substitute(data::MasterDataManager::I18N("GET_ADBONUS_MULTIPLE_POINT"), result.adBonus + 1);
    ui::GlobalSceneManager::ShowMessageModal(
        offer, {}, [startVideo, isWaiting] { *startVideo = true; },
        Guard([this, isWaiting] { ShowGetPoint([isWaiting] { *isWaiting = false; }); }), true);
    co_await Until([isWaiting, startVideo] { return !*isWaiting || *startVideo; });
    // The offer was declined, and the points have already been announced, because isWaiting is
    // cleared after that announcement.
    if (!*startVideo) {
        co_return;
    }
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    if (!ads) {
        // The win itself is still announced after the error, so losing the bonus does not hide the
        // prize.
        ShowMessage("NO_AD_ERROR", Guard([this, isWaiting] { ShowGetPoint([isWaiting] { *isWaiting = false; }); }));
        co_await Until([isWaiting] { return !*isWaiting; });
        co_return;
    }
    // The time is taken just before the video opens. A run of 12 seconds claims the bonus, while
    // one of 5 seconds or less does not.
    const double started = Clock::RealTime();
    const auto done = [isWaiting] { *isWaiting = false; };
    ads->ShowRewardedVideo(media, Guard([this, started, done] {
                               if (Clock::RealTime() - started > MIN_VIDEO_SECONDS) {
                                   // The in-house ad comes after the points have been announced, and the machine waits
                                   // for it.
                                   RequestAdBonus([done] {
                                       if (const Handle<commerce::AdManager> ads = commerce::AdManager::Instance()) {
                                           ads->ShowAdData(AD_PLACEMENT, done);
                                       } else {
                                           done();
                                       }
                                   });
                               } else {
                                   // A video closed this early was not watched.
                                   ShowMessage("NO_AD_ERROR_2", Guard([this, done] { ShowGetPoint(done); }));
                               }
                           }),
                           Guard([this, isWaiting, done] {
                               // Once the waiting is over, a late failure shows no error and does
                               // not announce the points again.
                               if (*isWaiting) {
                                   ShowMessage("NO_AD_ERROR", Guard([this, done] { ShowGetPoint(done); }));
                               }
                           }));
    co_await Until([isWaiting] { return !*isWaiting; });
}

void SlotMachine::ShowGetPoint(Action cb) {
    const Handle<MinigamesUIManager> host = MinigamesUIManager::Instance();
    const int shown = host ? host->curPoints() : 0;
    // With 120 on the label and 150 stored, the dialog announces 30, and its OK moves the label to
    // 150.
    const int gained = StoredPoints() - shown;
    const std::string text = data::MasterDataManager::I18N("POINT_GET_COMPLETE");
    // A text without the placeholder could not show the number, so the dialog is left out and the
    // caller goes on at once.
    if (gained > 0 && text.find("{0}") != std::string::npos) {
        ui::GlobalSceneManager::ShowMessageModal(
            Substitute(text, gained), {},
            [host, cb = std::move(cb)] {
                if (host) {
                    // The total is read again at the OK, so points that arrived while the dialog
                    // was open are included.
                    host->curPoints(StoredPoints());
                }
                CallIfSet(cb);
            },
            {}, true);
    } else {
        // The callback has to run here as well, because GetAdBonus waits for it.
        CallIfSet(cb);
    }
}

void SlotMachine::RequestAdBonus(Action cb) {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    const Handle<MinigamesUIManager> host = MinigamesUIManager::Instance();
    if (!api) {
        Log::Error("The slot machine has no server to claim its bonus from");
        ShowGetPoint(std::move(cb));
        return;
    }
    // The server layer shows its error dialog before it reports a failed request; a reply that merely lacks the
    // bonus fails without one. Only the first kind is worth another try.
    const int messagesBefore = host ? host->MessagesShown() : 0;
    // The reply itself is not read; the gain appears as the difference that ShowGetPoint finds in
    // the stored points.
    api->RequestMiniGameAdBonus(Guard([this, cb](std::shared_ptr<data::UserAdBonusResult>) { ShowGetPoint(cb); }),
                                Guard([this, cb, host, messagesBefore] {
                                    // If 4 messages had been shown before the request and 5 now, a
                                    // dialog appeared and the claim is repeated. The repeat takes
                                    // a new count, so one dialog does not justify two retries.
                                    const bool confirmedDialog = host && host->MessagesShown() > messagesBefore;
                                    if (confirmedDialog) {
                                        RequestAdBonus(cb);
                                    } else {
                                        Log::Warning("The video bonus was not granted; the claim is given up");
                                        ShowGetPoint(cb);
                                    }
                                }));
}

Routine SlotMachine::PlayVideo() {
    Log::Info("Playing video");
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    const std::vector<commerce::AdManager::MEDIATION> mediations = commerce::AdManager::GetMediations();
    // Without an ad manager the loop does not run. Otherwise just the first ready network plays,
    // and the caller waits until its video has finished.
    for (size_t i = 0; ads && i < mediations.size(); ++i) {
        if (ads->IsRewardedVideoAvailable(mediations[i])) {
            Log::Info("Video will play {}", i);
            // This video earns nothing, so neither of its answers matters.
            co_await ads->ShowRewardedVideoAsync(mediations[i], {}, {});
            co_return;
        }
    }
    Log::Info("Not video available to play");
}

TexturePtr SlotMachine::getIcon(const std::string& groupName) const {
    if (groupName.empty()) {
        return nullptr;
    }
    const auto group = iconGroups.find(groupName);
    if (group == iconGroups.end() || group->second.empty()) {
        return nullptr;
    }
    // A group can hold several pictures for the same prize, and any of them may show the win.
    return group->second[RandomInt(0, static_cast<int>(group->second.size()))];
}

void SlotMachine::toggleShowRandomPoints(std::optional<bool> isOn) {
    // A call without a value flips the flag, while a given value sets it.
    showRandomPoints = isOn.value_or(!showRandomPoints);
    if (!showRandomPoints) {
        // The last random number is replaced by the real prize, so the rolling digits end on the
        // right value.
        gainedPoints(curPoints);
    }
}

void SlotMachine::toggleShowRandomPoints(const std::string& isOn) {
    // This version never flips: "true" in any letter case switches the numbers on, and any other
    // text switches them off.
    toggleShowRandomPoints(EqualsIgnoreCase(isOn, "true"));
}

}  // namespace quillora::minigame
