/*
 * Brings the app to the point where a story's first line waits for a tap. A play begins through
 * the play manager, the season picker or the menu's restart, and all three routes end in one
 * helper that accepts the offered name and watches the active command thread. Each wait has a
 * limit, and running out of it throws an error that names the step. The new player's route calls
 * Start itself, so its driver must not be running yet.
 */
#include "driver/story_steps.h"

#include "commerce/ads/modal_ad.h"
#include "data/master/master_data_manager.h"
#include "platform/core/error.h"
#include "server/local_server.h"
#include "support/controls.h"

namespace quillora::test {
namespace {

/// Keeps the name that the story offers when it asks, and runs until the first line waits for a tap.
Handle<episode::GameManager> KeepTheNameAndWaitForALine(const AppDriver& app, const Handle<episode::GameManager>& game,
                                                        std::string_view what) {
    // Asks for the thread anew each time, since it may appear or change while frames run; no
    // thread counts as not waiting.
    const auto waiting = [&] {
        const Handle<engine::CommandThread> thread = game->ActiveThread();
        return thread && thread->GetStatus() == engine::CommandThread::Status::WAITING;
    };
    if (!app.RunUntil([&] { return app.IsShown("m_okButton") || waiting(); }, 30.0)) {
        throw Error("{} did not start", what);
    }
    // A story that already waits may have shown no dialog, and Click would then look for the
    // button in vain and throw.
    if (!waiting()) {
        // A dialog's buttons take clicks once it has opened.
        app.RunSeconds(0.5);
        app.Click("m_okButton");
        if (!app.RunUntil(waiting, 10.0)) {
            throw Error("{} did not reach its first line", what);
        }
    }
    return game;
}

}  // namespace

Handle<episode::GameManager> PlayEpisode(const AppDriver& app, std::int32_t episodeId) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const data::DramaMasterDataPtr drama =
        master ? master->GetDramaMasterData(app::StandaloneConfigAsset::ApplicationIdentifier()) : nullptr;
    // The drama is also null when there is no master data manager, so this one check covers all
    // three.
    if (!game || !drama) {
        throw Error("no signed-in app to play episode {} in", episodeId);
    }
    game->RequestGameStart(drama->DramaId, episodeId, episode::GameManager::DEFAULT_SAVE_SLOT);
    return KeepTheNameAndWaitForALine(app, game, fmt::format("episode {}", episodeId));
}

Handle<episode::GameManager> PlayTheFirstPickedEpisode(const AppDriver& app) {
    if (!app.RunUntil([&] { return app.IsShown("m_item"); }, 30.0)) {
        throw Error("the season picker did not show");
    }
    app.RunSeconds(0.5);
    app.Click("m_item");
    return KeepTheNameAndWaitForALine(app, episode::GameManager::Instance(), "the picked episode");
}

void StartAndTakeTheOfferedLanguage(AppDriver& app) {
    app.Start();
    if (!app.RunUntil([&] { return app.IsShown("BtnSelect"); }, 30.0)) {
        throw Error("the language dialog did not show");
    }
    app.RunSeconds(0.5);
    app.Click("BtnSelect");
}

Handle<episode::GameManager> StartAsANewPlayer(AppDriver& app) {
    StartAndTakeTheOfferedLanguage(app);
    return PlayTheFirstPickedEpisode(app);
}

Handle<episode::GameManager> RestartFromTheMenu(const AppDriver& app) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const Handle<engine::CommandThread> before = game ? game->ActiveThread() : nullptr;
    if (!before) {
        throw Error("no story to restart");
    }
    // An advertisement may come up first, over the story or the menu; the player closes it.
    for (int attempt = 0; !app.IsShown("BtnRestart"); ++attempt) {
        if (attempt == 10) {
            throw Error("the menu did not open");
        }
        if (const Handle<Object> ad = FindShownControl("AdFrame")) {
            // The close button is not inside AdFrame, so it is looked up from the frame's parent.
            app.ClickAt(*ScreenCenterOf(*ad->Parent()->FindByName(commerce::ModalAd::BTN_CLOSE)));
        } else {
            app.Click(app.IsShown("AdClose") ? "AdClose" : "BtnOnMenu");
        }
        app.RunSeconds(0.5);
    }
    app.Click("BtnRestart");
    app.RunSeconds(0.5);
    app.Click("ok");
    // The handle turns null once the old play's thread is gone. Without this wait the helper would
    // see that thread, still waiting for its tap, and return before the new play began.
    if (!app.RunUntil([&] { return !before; }, 30.0)) {
        throw Error("the restart did not end the play");
    }
    return KeepTheNameAndWaitForALine(app, game, "the restarted episode");
}

}  // namespace quillora::test
