/*
 * Runs the two dialogs that offer the next chapter or a restart, together with the free functions
 * behind them, two of which the episode-end dialog also uses. A click passes a ticket check, and
 * for a restart a confirmation too, before a request goes to the server. The reply's callback then
 * loads the save through SaveFiles and hands it to GameManager::StartGame. ModalChapterEnd takes
 * its chapter from the save the game has loaded, while ModalChapterStart reads the stored save of
 * the default slot. Callbacks run after the click has returned, so they carry copied ids and test
 * the dialog's handle before hiding it.
 */
#include "episode/dialogs/chapter_dialogs.h"

#include "api/api_manager.h"
#include "app/device_util.h"
#include "commerce/services/apps_flyer_helper.h"
#include "commerce/shop/shop_header.h"
#include "data/analytics/analytics_data.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/widgets.h"
#include "gameui/game_ui_manager.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode {
namespace {

constexpr std::int32_t SLOT = GameManager::DEFAULT_SAVE_SLOT;

// An empty handle is skipped, so a template may lack a button without stopping the rest of Init.
void Bind(const Handle<Button>& button, Component& owner, std::function<void()> onClick) {
    if (button) {
        button->onClick.Connect(owner, std::move(onClick));
    }
}

// Acts on the object that owns the button rather than on the button component. An empty handle is
// skipped.
void SetShown(const Handle<Button>& button, bool shown) {
    if (button) {
        button->Owner().SetActive(shown);
    }
}

/// The save's chapter in slot 1, or 1 without a save.
std::int32_t CurrentChapter(std::int32_t dramaId, std::int32_t episodeId) {
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(dramaId, episodeId, SLOT);
    return save ? save->ChapterId : 1;
}

}  // namespace

// Returns at once; the play starts from the success callback. The ticket check and the
// confirmation belong to the caller, since nothing here asks the player. Without an ApiManager
// nothing happens and `onSuccess` never runs.
void RestartChapter(data::DramaMasterDataPtr drama, std::int32_t dramaId, std::int32_t episodeId,
                    std::int32_t chapterId, std::int32_t slot, std::function<void()> onSuccess, bool freshStoryLog) {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        return;
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
    // Both callbacks hold the loading handle, so the indicator is taken down on success and on
    // failure alike. A failure does nothing more, which leaves the calling dialog open for another
    // try.
    api->RequestUserStoryRestart(
        dramaId, episodeId, chapterId, slot,
        [loading, drama, dramaId, episodeId, slot, onSuccess, freshStoryLog] {
            ui::HideLoading(loading);
            // Runs before the save is looked up, so the calling dialog closes even if no save or
            // no GameManager is found and no play starts.
            onSuccess();
            const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(dramaId, episodeId, slot);
            const Handle<GameManager> manager = GameManager::Instance();
            if (save && manager) {
                if (freshStoryLog) {
                    // Has to come before StartGame, which receives this same save object. Without
                    // the flag the log stays as it was loaded.
                    save->HistoryTextIDs.reset();
                }
                manager->StartGame(drama, save);
            }
        },
        [loading] { ui::HideLoading(loading); });
}

// Only checks the count and takes no ticket off it. `free` is tested first, so a free action
// passes even without user data; otherwise a missing UserDataManager counts as having no ticket
// and opens the dialog. Callers pass `chapter == 1` for restarts, which makes restarting the first
// chapter free.
bool HasTicketOrAsk(bool free) {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (free || (user && user->UserStatus().TicketNum > 0)) {
        return true;
    }
    ui::GlobalSceneManager::ShowModal(ui::ModalName::MODAL_NOT_ENOUGH_TICKET());
    return false;
}

// Does not check for a ticket, so callers run HasTicketOrAsk first. A missing drama, episode or
// ApiManager ends it silently before the loading indicator appears.
void StartNextChapter(const data::DramaMasterDataPtr& drama, const data::EpisodeMasterDataPtr& episode,
                      std::function<void()> onStarted) {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!drama || !episode || !api) {
        return;
    }
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(drama->DramaId, episode->EpisodeId, SLOT);
    // A missing save counts as being in chapter 1, as in CurrentChapter, so the next one is 2.
    // With a save in chapter 3 the request asks for chapter 4.
    const std::int32_t next = save ? save->ChapterId + 1 : 2;
    const std::int32_t slot = save ? save->SaveSlot : SLOT;
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
    api->RequestUserStoryOpen(
        episode->DramaId, episode->EpisodeId, next, slot,
        [loading, drama, episode, slot, onStarted] {
            ui::HideLoading(loading);
            // Loaded again because the copy read before the request still holds the earlier
            // chapter.
            const std::shared_ptr<UserSaveData> opened =
                SaveFiles::LoadSaveData(drama->DramaId, episode->EpisodeId, slot);
            const Handle<GameManager> manager = GameManager::Instance();
            // Unlike in RestartChapter, the caller's callback depends on this test: if there is
            // nothing to play, `onStarted` is not called and the dialog stays open.
            if (opened && manager) {
                onStarted();
                manager->StartGame(drama, opened);
            }
        },
        [loading] { ui::HideLoading(loading); });
}

// The strings are the names these members are registered under, odd spellings included. Renaming a
// C++ member does not change them.
void ModalChapterEnd::Describe(ComponentType<ModalChapterEnd>& type) {
    type.Field("BtnEndGame", &ModalChapterEnd::BtnEndGame)
        .Field("BtnRestartChapter", &ModalChapterEnd::BtnRestartChapter)
        .Field("BtnContinueOn", &ModalChapterEnd::BtnContinueOn)
        .Method("OnContinue", &ModalChapterEnd::OnContinue)
        .Method("RestartChaptr", &ModalChapterEnd::RestartChaptr)
        .Method("JumpDramaLik", &ModalChapterEnd::JumpDramaLik);
}
REGISTER_COMPONENT(ModalChapterEnd, ui::KSUIModal);

Handle<ModalChapterEnd> ModalChapterEnd::Show() {
    return ui::GlobalSceneManager::ShowModal<ModalChapterEnd>(ui::ModalName::MODAL_CHAPTER_END());
}

// Reports the finished chapter and prepares the buttons. Because the event is sent from here, each
// call to Init sends it once more.
void ModalChapterEnd::Init() {
    KSUIModal::Init();
    Remap();
    const Handle<GameManager> manager = GameManager::Instance();
    // 0 stands for no loaded save. It is reported as it is, and it matches neither test below, so
    // both restart buttons are hidden.
    const std::int32_t chapter = manager && manager->LoadedSaveData ? manager->LoadedSaveData->ChapterId : 0;
    commerce::AppsFlyerHelper::SendChapterCompleted(std::to_string(chapter));
    // A button already set through its registered field is kept, and the lookup by name only fills
    // the gaps. The two private buttons are not registered, so they are always looked up.
    BtnEndGame = BtnEndGame ? BtnEndGame : Child<Button>(Owner(), BTN_END_GAME);
    BtnRestartChapter = BtnRestartChapter ? BtnRestartChapter : Child<Button>(Owner(), BTN_RESTART_CHP);
    BtnContinueOn = BtnContinueOn ? BtnContinueOn : Child<Button>(Owner(), BTN_CONTINUE_ON);
    BtnRestartWithTicket = Child<Button>(Owner(), BTN_RESTART_CHP_T);
    BtnDramaLink = Child<Button>(Owner(), BTN_DRAMA_LINK);
    SetShown(BtnEndGame, false);
    // At most one restart button shows: the plain one in chapter 1, the ticket one from chapter 2
    // on. Both lead to RestartChaptr, which decides about the ticket from the save and not from
    // the button pressed.
    SetShown(BtnRestartChapter, chapter == 1);
    SetShown(BtnRestartWithTicket, chapter > 1);
    Bind(BtnRestartChapter, *this, [this] { RestartChaptr(); });
    Bind(BtnRestartWithTicket, *this, [this] { RestartChaptr(); });
    Bind(BtnDramaLink, *this, [this] { JumpDramaLik(); });
    Bind(BtnContinueOn, *this, [this] { OnContinue(); });
}

void ModalChapterEnd::ExecuteAfterOneFrame() {
    commerce::ShopHeader::Show(Handle<Object>(Owner()), true, false, true);
}

void ModalChapterEnd::OnDestroy() {
    commerce::ShopHeader::Close();
    KSUIModal::OnDestroy();
}

// The ticket check comes first, so a player without one sees the ticket dialog before the records
// are looked at.
void ModalChapterEnd::OnContinue() {
    if (!HasTicketOrAsk()) {
        return;
    }
    const auto* drama = Data().TryGetValue("DramaMasterData");
    const auto* episode = Data().TryGetValue("EpisodeMasterData");
    // Get is called only for a key that was found. A missing key becomes a null record, which
    // StartNextChapter turns into no action.
    const data::DramaMasterDataPtr dmd = drama ? Data().Get<data::DramaMasterDataPtr>("DramaMasterData") : nullptr;
    const data::EpisodeMasterDataPtr emd =
        episode ? Data().Get<data::EpisodeMasterDataPtr>("EpisodeMasterData") : nullptr;
    const Handle<ModalChapterEnd> self(*this);
    StartNextChapter(dmd, emd, [self] {
        if (self) {
            self->Hide();
        }
    });
}

// Checks the ticket, asks for confirmation and only then sends the request. Without a loaded save
// the click does nothing.
void ModalChapterEnd::RestartChaptr() {
    const Handle<GameManager> manager = GameManager::Instance();
    if (!manager || !manager->LoadedSaveData) {
        return;
    }
    const UserSaveData& save = *manager->LoadedSaveData;
    if (!HasTicketOrAsk(save.ChapterId == 1)) {
        return;
    }
    const Handle<ModalChapterEnd> self(*this);
    const data::DramaMasterDataPtr drama = manager->LoadedDramaData;
    // `save` refers to an object the manager holds, and the confirmation is answered later,
    // perhaps after that save has been replaced. The ids are therefore copied now, so that the
    // restart concerns the chapter the player was shown.
    const auto [dramaId, episodeId, chapterId, slot] =
        std::tuple(save.DramaId, save.EpisodeId, save.ChapterId, save.SaveSlot);
    gameui::ShowMessageInStory(
        data::MasterDataManager::I18N("RESTART_CONFIRM_MESSAGE"), "",
        [self, drama, dramaId, episodeId, chapterId, slot] {
            RestartChapter(drama, dramaId, episodeId, chapterId, slot, [self] {
                if (self) {
                    self->Hide();
                }
            });
        },
        [] {});
}

// Every click opens the page, but the click event is recorded only once for each dialog object.
void ModalChapterEnd::JumpDramaLik() {
    app::DeviceUtil::OpenRecommendUrl();
    if (!isPushed) {
        isPushed = true;
        data::MetricsAnalyticsData::PushData("click", "ch_end_url");
    }
}

void ModalChapterStart::Describe(ComponentType<ModalChapterStart>& type) {
    type.Field("m_title", &ModalChapterStart::m_title)
        .Field("m_start_next_chapter", &ModalChapterStart::m_start_next_chapter)
        .Field("m_restart_chapter", &ModalChapterStart::m_restart_chapter)
        .Method("OnStartEpisode", &ModalChapterStart::OnStartEpisode)
        .Method("OnRestartEpisode", &ModalChapterStart::OnRestartEpisode)
        .Method("OnBackToHome", &ModalChapterStart::OnBackToHome);
}
REGISTER_COMPONENT(ModalChapterStart, ui::KSUIModal);

void ModalChapterStart::Init() {
    // The dialog manager has opened it already; opening it again would restart its effect from nothing.
    KSUIModal::Init();
    Remap();
    BtnRestartChapter = Child<Button>(Owner(), BTN_RESTART_CHP);
    BtnRestartWithTicket = Child<Button>(Owner(), BTN_RESTART_CHP_T);
    BtnContinue = Child<Button>(Owner(), BTN_CONTINUE);
    BtnBlock = Child<Button>(Owner(), BTN_BLOCK);
    Bind(BtnContinue, *this, [this] { OnStartEpisode(); });
    Bind(BtnRestartChapter, *this, [this] { OnRestartEpisode(); });
    Bind(BtnRestartWithTicket, *this, [this] { OnRestartEpisode(); });
    Bind(BtnBlock, *this, [this] { Hide(); });
    // Comes after the lookups because Load shows, hides and labels the buttons found above.
    Load();
}

// Fills the dialog from the records it was opened with. If a key or a record is missing it stops
// before touching buttons or texts, and the start and restart handlers then do nothing because
// they need both records.
void ModalChapterStart::Load() {
    if (!Data().ContainsKey("DramaMasterData") || !Data().ContainsKey("EpisodeMasterData")) {
        return;
    }
    dmd = Data().Get<data::DramaMasterDataPtr>("DramaMasterData");
    emd = Data().Get<data::EpisodeMasterDataPtr>("EpisodeMasterData");
    if (!emd || !dmd) {
        return;
    }
    const std::int32_t chapter = CurrentChapter(dmd->DramaId, emd->EpisodeId);
    SetShown(BtnRestartChapter, chapter == 1);
    SetShown(BtnRestartWithTicket, chapter > 1);
    // Parts the template does not name are the buttons' own labels and the dialog's title line.
    const auto label = [](const Handle<Button>& button) {
        return button ? Child<Text>(button->Owner(), LBL_BUTTON) : Handle<Text>();
    };
    m_title = m_title ? m_title : Child<Text>(Owner(), LBL_TITLE);
    m_start_next_chapter = m_start_next_chapter ? m_start_next_chapter : label(BtnContinue);
    // The label has to come from the restart button that is visible: the plain one in chapter 1,
    // otherwise the ticket one.
    m_restart_chapter =
        m_restart_chapter ? m_restart_chapter : label(chapter == 1 ? BtnRestartChapter : BtnRestartWithTicket);
    if (m_start_next_chapter) {
        // `{0}` in the translated text is the place for the number. With the save in chapter 3,
        // this label gets 4 and the restart label gets 3.
        m_start_next_chapter->SetText(
            ReplaceAll(data::MasterDataManager::I18N("START_NEXT_CHAPTER"), "{0}", std::to_string(chapter + 1)));
    }
    if (m_restart_chapter) {
        m_restart_chapter->SetText(
            ReplaceAll(data::MasterDataManager::I18N("RESTART_CURRENT_CHAPTER"), "{0}", std::to_string(chapter)));
    }
    if (m_title) {
        // The prologue episode goes under the drama's title; other episodes show their own.
        m_title->SetText(dmd->PrologueEpisodeId() == emd->EpisodeId ? dmd->title : emd->title);
    }
}

void ModalChapterStart::OnStartEpisode() {
    // The records are tested before the ticket, so the ticket dialog does not open for a start
    // that could not happen.
    if (!dmd || !emd || !HasTicketOrAsk()) {
        return;
    }
    const Handle<ModalChapterStart> self(*this);
    StartNextChapter(dmd, emd, [self] {
        if (self) {
            self->Hide();
        }
    });
}

void ModalChapterStart::OnRestartEpisode() {
    if (!dmd || !emd) {
        return;
    }
    // Read again at the click instead of reusing the chapter found in Load, so the request matches
    // the save as it is now. Without a save it restarts chapter 1 in the default slot, free of
    // charge.
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(dmd->DramaId, emd->EpisodeId, SLOT);
    const std::int32_t chapter = save ? save->ChapterId : 1;
    const std::int32_t slot = save ? save->SaveSlot : SLOT;
    if (!HasTicketOrAsk(chapter == 1)) {
        return;
    }
    const Handle<ModalChapterStart> self(*this);
    const data::DramaMasterDataPtr drama = dmd;
    const std::int32_t dramaId = dmd->DramaId;
    const std::int32_t episodeId = emd->EpisodeId;
    gameui::ShowMessageInStory(data::MasterDataManager::I18N("RESTART_CONFIRM_MESSAGE"), "",
                               [self, drama, dramaId, episodeId, chapter, slot] {
                                   RestartChapter(drama, dramaId, episodeId, chapter, slot, [self] {
                                       if (self) {
                                           self->Hide();
                                       }
                                   });
                               });
}

void ModalChapterStart::OnBackToHome() {
    if (const Handle<GameManager> manager = GameManager::Instance()) {
        manager->BackToHome();
    }
}

void ModalChapterStart::OnDestroy() {
    commerce::ShopHeader::Close();
    KSUIModal::OnDestroy();
}

}  // namespace quillora::episode
