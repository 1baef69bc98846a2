#include "driver/story_steps.h"

#include "data/master/master_data_manager.h"
#include "platform/core/error.h"
#include "server/local_server.h"

namespace quillora::test {

Handle<episode::GameManager> PlayEpisode(const AppDriver& app, std::int32_t episodeId) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const data::DramaMasterDataPtr drama =
        master ? master->GetDramaMasterData(app::StandaloneConfigAsset::ApplicationIdentifier()) : nullptr;
    if (!game || !drama) {
        throw Error("no signed-in app to play episode {} in", episodeId);
    }
    game->RequestGameStart(drama->DramaId, episodeId, episode::GameManager::DEFAULT_SAVE_SLOT);
    const auto waiting = [&] {
        const Handle<engine::CommandThread> thread = game->ActiveThread();
        return thread && thread->GetStatus() == engine::CommandThread::Status::WAITING;
    };
    if (!app.RunUntil([&] { return app.IsShown("m_okButton") || waiting(); }, 30.0)) {
        throw Error("episode {} did not start", episodeId);
    }
    if (!waiting()) {
        // A dialog's buttons take clicks once it has opened.
        app.RunSeconds(0.5);
        app.Click("m_okButton");
        if (!app.RunUntil(waiting, 10.0)) {
            throw Error("episode {} did not reach its first line", episodeId);
        }
    }
    return game;
}

}  // namespace quillora::test
