/*
 * Reads the app's running singletons and the save on the disk to tell where a player stands and
 * whether the app waits for input. The drama lookups share one fetch of the master data, made anew
 * on each call, so nothing here goes stale when the app restarts. Until that data is there they
 * give -1 or 0 and do not fail.
 */
#include <fmt/format.h>

#include "data/master/master_data_manager.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "gameui/choice/question_ui.h"
#include "platform/scene/world.h"
#include "soak/soak.h"

namespace quillora::test::soak {
namespace {

data::DramaMasterDataPtr Drama() {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    return master ? master->GetDramaMasterData(app::StandaloneConfigAsset::ApplicationIdentifier()) : nullptr;
}

/// The controls of every screen and dialog on which the app waits for the player.
constexpr const char* WAITING_CONTROLS[] = {
    "ok",      "StoreBuy",    "BtnBuy", "m_dropdown", "BtnOK",     "BtnGetMore", "m_okButton", "BtnRestartAll",
    "BtnHome", "BtnContinue", "m_item", "Later",      "BtnCancel",
};

}  // namespace

std::string Position::ToString() const {
    return fmt::format("episode {} chapter {} command {}", episodeId, chapterId, commandId);
}

int EpisodeIndex(std::int32_t episodeId) {
    const data::DramaMasterDataPtr drama = Drama();
    if (!drama) {
        return -1;
    }
    for (size_t i = 0; i < drama->EpisodeList.size(); ++i) {
        // A null entry is skipped but keeps its place: in a list of A, null, B, the index of B is
        // 2.
        if (drama->EpisodeList[i] && drama->EpisodeList[i]->EpisodeId == episodeId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::int32_t DramaId() {
    const data::DramaMasterDataPtr drama = Drama();
    return drama ? drama->DramaId : 0;
}

std::int32_t PrologueEpisodeId() {
    const data::DramaMasterDataPtr drama = Drama();
    return drama ? drama->PrologueEpisodeId() : 0;
}

std::optional<Position> SavedPosition(std::int32_t episodeId) {
    const std::shared_ptr<episode::UserSaveData> save =
        episode::SaveFiles::LoadSaveData(DramaId(), episodeId, episode::GameManager::DEFAULT_SAVE_SLOT);
    if (!save) {
        return std::nullopt;
    }
    // An episode that the drama does not list gets index -1, which sorts the position behind each
    // one with a listed episode, whatever its chapter.
    return Position{EpisodeIndex(episodeId), episodeId, save->ChapterId, save->CommandId};
}

bool Settled(const AppDriver& app) {
    // A thread that is not waiting settles nothing yet: a question or a dialog may still be up, so
    // the checks below go on.
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        const Handle<engine::CommandThread> thread = game->ActiveThread();
        if (thread && thread->GetStatus() == engine::CommandThread::Status::WAITING) {
            return true;
        }
    }
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        if (!scene->GetComponentsInChildren<gameui::QuestionUI>().empty()) {
            return true;
        }
    }
    return std::ranges::any_of(WAITING_CONTROLS, [&](const char* name) { return app.IsShown(name); });
}

}  // namespace quillora::test::soak
