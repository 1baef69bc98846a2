/*
 * Carries out the actions that the story menus share, as free functions that keep no state and
 * read the loaded drama and save from the game manager on each call. A restart runs in stages: the
 * player confirms, the server resets the story, and only its success starts the episode again.
 * Leaving for the minigame goes through the game manager's end of play, and the maker's pages
 * record a click before they open.
 */
#include "gameui/menu/menu_actions.h"

#include "api/api_manager.h"
#include "app/device_util.h"
#include "data/analytics/analytics_data.h"
#include "data/master/master_data_manager.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;
using data::MetricsAnalyticsData;
using episode::GameManager;

/// A restart always starts from the first slot.
constexpr std::int32_t RESTART_SLOT = 1;

// Gives up without a message when a manager, the master data or the slot's save cannot be found,
// so the loading screen goes up only once the request can be sent.
void ResetAndStart() {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    const Handle<GameManager> game = GameManager::Instance();
    if (!master || !game || !game->LoadedSaveData) {
        return;
    }
    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(app::DeviceUtil::GetPakcageName());
    const data::EpisodeMasterDataPtr episode = master->GetEpisodeMasterData(game->LoadedSaveData->EpisodeId);
    Log::Info("emd.EpisodeId:{}", episode ? episode->EpisodeId : 0);
    if (!drama || !episode) {
        return;
    }
    const std::int32_t dramaId = drama->DramaId;
    const std::int32_t episodeId = episode->EpisodeId;
    if (!episode::SaveFiles::ExistsSaveData(dramaId, episodeId, RESTART_SLOT)) {
        return;
    }
    const std::shared_ptr<episode::UserSaveData> save =
        episode::SaveFiles::LoadSaveData(dramaId, episodeId, RESTART_SLOT);
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!save || !api) {
        return;
    }
    // The handle is copied into both callbacks, so whichever one runs takes down the same loading
    // screen.
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api->RequestUserStoryReset(
        *save,
        [loading, dramaId, episodeId] {
            ui::HideLoading(loading);
            // Looked up again, since the manager may be gone by the time the server answers.
            if (const Handle<GameManager> manager = GameManager::Instance()) {
                manager->RequestGameStart(dramaId, episodeId, RESTART_SLOT);
            }
        },
        // The request layer has told the player already.
        [loading] { ui::HideLoading(loading); });
}

}  // namespace

int EpisodesInPlay() {
    const Handle<GameManager> game = GameManager::Instance();
    const bool known = game && game->LoadedDramaData;
    return known ? static_cast<int>(game->LoadedDramaData->EpisodeList.size()) : 1;
}

int EpisodePositionInPlay() {
    const Handle<GameManager> game = GameManager::Instance();
    if (!game || !game->LoadedDramaData || !game->LoadedSaveData) {
        return -1;
    }
    const std::vector<data::EpisodeMasterDataPtr>& episodes = game->LoadedDramaData->EpisodeList;
    // Empty entries are skipped but keep their place: in a list of none, 7 and 9, a save of
    // episode 9 gives 2.
    for (size_t i = 0; i < episodes.size(); ++i) {
        if (episodes[i] && episodes[i]->EpisodeId == game->LoadedSaveData->EpisodeId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The cancel callback is empty, so declining leaves the save and the play untouched.
void RestartEpisode() {
    ui::GlobalSceneManager::ShowMessageModal(
        MasterDataManager::I18N("EPISODE_DATA_RESET"), "", ResetAndStart, [] {}, true);
}

void OpenMinigames() {
    const Handle<GameManager> game = GameManager::Instance();
    if (!game) {
        // Without a game manager there is no play to end, so the scene is loaded at once.
        ui::GlobalSceneManager::LoadMinigamesScene();
        return;
    }
    game->EndGame([] { ui::GlobalSceneManager::LoadMinigamesScene(); });
}

void OpenMoreStories() {
    MetricsAnalyticsData::PushData("click", "gl_url");
    app::DeviceUtil::OpenRecommendUrl();
}

void OpenSocialPage(const std::string& action) {
    if (action == "Facebook") {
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

}  // namespace quillora::gameui
