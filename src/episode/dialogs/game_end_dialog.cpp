/*
 * Offers what can follow an episode's last chapter: restarting that chapter, resetting the
 * episode, choosing another one or opening the recommendations. The chapter restart goes through
 * the ticket check and request shared with the chapter dialogs. The reset runs on its own path: a
 * confirmation, a reset request for the stored save, then a game start at the drama's first
 * episode. Both paths do their work in callbacks, which look up the managers again or use ids
 * copied at the click.
 */
#include "episode/dialogs/game_end_dialog.h"

#include "api/api_manager.h"
#include "app/device_util.h"
#include "app/standalone_config_asset.h"
#include "commerce/services/apps_flyer_helper.h"
#include "commerce/shop/shop_header.h"
#include "data/analytics/analytics_data.h"
#include "data/master/master_data_manager.h"
#include "episode/dialogs/chapter_dialogs.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode {

void ModalGameEnd::Describe(ComponentType<ModalGameEnd>& type) {
    type.Field("BtnRestartAll", &ModalGameEnd::BtnRestartAll)
        .Field("BtnRestartChapter", &ModalGameEnd::BtnRestartChapter)
        .Field("BtnSeasonSelect", &ModalGameEnd::BtnSeasonSelect)
        .Method("RestartChapter", &ModalGameEnd::RestartChapter)
        .Method("RestartEpisode", &ModalGameEnd::RestartEpisode)
        .Method("JumpDramaLik", &ModalGameEnd::JumpDramaLik);
}
REGISTER_COMPONENT(ModalGameEnd, ui::KSUIModal);

Handle<ModalGameEnd> ModalGameEnd::Show() {
    // While an episode plays, the story's interface is the host that GlobalSceneManager picks.
    return ui::GlobalSceneManager::ShowModal<ModalGameEnd>(ui::ModalName::MODAL_GAME_END());
}

// Finds the buttons, reports the finished episode and connects the clicks. Buttons already set
// through registered fields are kept. Unlike the chapter event in ModalChapterEnd, the episode
// event is skipped when no save is loaded.
void ModalGameEnd::Init() {
    KSUIModal::Init();
    BtnRestartAll = BtnRestartAll ? BtnRestartAll : Child<Button>(Owner(), BTN_RESTART_ALL);
    BtnRestartChapter = BtnRestartChapter ? BtnRestartChapter : Child<Button>(Owner(), BTN_RESTART_CHP);
    BtnSeasonSelect = BtnSeasonSelect ? BtnSeasonSelect : Child<Button>(Owner(), BTN_SEASON_SELECT);
    BtnDramaLink = Child<Button>(Owner(), BTN_DRAMA_LINK);
    if (const Handle<GameManager> manager = GameManager::Instance(); manager && manager->LoadedSaveData) {
        commerce::AppsFlyerHelper::SendEpisodeCompleted(std::to_string(manager->LoadedSaveData->EpisodeId));
    }
    if (BtnRestartChapter) {
        BtnRestartChapter->onClick.Connect(*this, [this] { RestartChapter(); });
    }
    if (BtnDramaLink) {
        BtnDramaLink->onClick.Connect(*this, [this] { JumpDramaLik(); });
    }
    if (BtnRestartAll) {
        BtnRestartAll->onClick.Connect(*this, [this] { RestartEpisode(); });
    }
    if (BtnSeasonSelect) {
        const Handle<GameManager> manager = GameManager::Instance();
        // With one episode there is nothing to choose, so the button is hidden; with two or more
        // it shows. A missing manager or drama also hides it.
        const bool manyEpisodes =
            manager && manager->LoadedDramaData && manager->LoadedDramaData->EpisodeList.size() > 1;
        BtnSeasonSelect->Owner().SetActive(manyEpisodes);
        BtnSeasonSelect->onClick.Connect(*this, [] { ModalSeason::Show(true, -1, false); });
    }
}

void ModalGameEnd::ExecuteAfterOneFrame() {
    // Unlike the chapter's dialogs, this one leaves the header open when it goes.
    commerce::ShopHeader::Show(Handle<Object>(Owner()), true, false, false);
}

// Restarts the chapter of the loaded save once the player confirms. Chapter 1 needs no ticket;
// from chapter 2 on, a player without one gets the ticket dialog instead of the confirmation.
void ModalGameEnd::RestartChapter() {
    const Handle<GameManager> manager = GameManager::Instance();
    if (!manager || !manager->LoadedSaveData) {
        return;
    }
    const UserSaveData& save = *manager->LoadedSaveData;
    if (!HasTicketOrAsk(save.ChapterId == 1)) {
        return;
    }
    const Handle<ModalGameEnd> self(*this);
    const data::DramaMasterDataPtr drama = manager->LoadedDramaData;
    // Copied out because `save` refers to the manager's object, which may have been replaced by
    // the time the player confirms.
    const std::int32_t dramaId = save.DramaId;
    const std::int32_t episodeId = save.EpisodeId;
    const std::int32_t chapterId = save.ChapterId;
    const std::int32_t slot = save.SaveSlot;
    gameui::ShowMessageInStory(
        data::MasterDataManager::I18N("RESTART_CONFIRM_MESSAGE"), "",
        [self, drama, dramaId, episodeId, chapterId, slot] {
            // Only this restart starts the story log afresh.
            episode::RestartChapter(
                drama, dramaId, episodeId, chapterId, slot,
                [self] {
                    if (self) {
                        self->Hide();
                    }
                },
                true);
        },
        [] {});
}

// Asks first, then resets the stored save on the server and starts the drama over. No ticket is
// checked on this path. The callbacks do not use the dialog, so they work whether or not it still
// exists.
void ModalGameEnd::RestartEpisode() {
    ui::GlobalSceneManager::ShowMessageModal(
        data::MasterDataManager::I18N("EPISODE_DATA_RESET"), "",
        [] {
            // The managers are fetched after the confirmation, not at the click, so the code acts
            // on what exists when the player answers.
            const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
            const Handle<GameManager> manager = GameManager::Instance();
            const Handle<api::ApiManager> api = api::ApiManager::Instance();
            if (!master || !manager || !api) {
                return;
            }
            const std::string package = app::StandaloneConfigAsset::ApplicationIdentifier();
            // The drama is found by the application's own identifier, not taken from the manager's
            // loaded drama.
            const data::DramaMasterDataPtr drama = master->GetDramaMasterData(package);
            if (!drama) {
                return;
            }
            // The episode played now is reset, but the drama starts again at its first episode.
            const std::shared_ptr<UserSaveData> save =
                SaveFiles::LoadSaveData(drama->DramaId, manager->CurrentEpisodeId(), GameManager::DEFAULT_SAVE_SLOT);
            if (!save) {
                return;
            }
            // Shown only after all the early returns above, so none of them can leave the loading
            // indicator on screen.
            const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
            api->RequestUserStoryReset(
                *save,
                [loading, package] {
                    ui::HideLoading(loading);
                    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
                    // Looked up again by the same identifier, so the start uses the master data
                    // present when the reply arrives.
                    const data::DramaMasterDataPtr drama = master ? master->GetDramaMasterData(package) : nullptr;
                    const Handle<GameManager> manager = GameManager::Instance();
                    // An empty episode list or a null first entry ends here: the reset has been
                    // done, but no game is started. If the player was in episode 3, the save of
                    // episode 3 is reset and play begins at the list's first episode.
                    if (drama && manager && !drama->EpisodeList.empty() && drama->EpisodeList.front()) {
                        manager->RequestGameStart(drama->DramaId, drama->EpisodeList.front()->EpisodeId,
                                                  GameManager::DEFAULT_SAVE_SLOT);
                    }
                },
                [loading] { ui::HideLoading(loading); });
        },
        [] {});
}

// The page opens on every click, while the event is pushed only for the first one on this dialog
// object.
void ModalGameEnd::JumpDramaLik() {
    app::DeviceUtil::OpenRecommendUrl();
    if (!isPushed) {
        isPushed = true;
        data::MetricsAnalyticsData::PushData("click", "dr_end_url");
    }
}

}  // namespace quillora::episode
