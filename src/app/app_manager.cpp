/*
 * Ties app-wide events to the managers that handle them: logged errors become server reports,
 * pause changes update the save or renew the login, and a finished sign-in opens the story or
 * home. OnStart registers the scene responder and the log hook, and OnDestroy releases both.
 * Managers are looked up at the moment of use and tested first, since one may not exist.
 */
#include "app/app_manager.h"

#include <utility>

#include "api/api_manager.h"
#include "app/device_util.h"
#include "commerce/ads/ad_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "foundation/time_util.h"
#include "platform/device/window.h"
#include "platform/scene/component_type.h"
#include "platform/services/remote_settings.h"

namespace quillora::app {
namespace {

// Kept outside the manager, so the flag can be read where no AppManager is at hand.
struct PauseState {
    bool realPauseStatus = false;
};

// False without a user data manager, so pause changes then show no ad data.
bool HasPlayed() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    return user && user->UserLocal().IsPlayed;
}

}  // namespace

REGISTER_COMPONENT(AppManager, Component);

bool& AppManager::realPauseStatus() {
    return Shared<PauseState>().realPauseStatus;
}

void AppManager::OnStart() {
    ui::GlobalSceneManager::RegisterResponder(*this);
    // Subscribed before the remote settings are read, so errors logged by that step already reach
    // HandleException.
    m_logHook = Log::Subscribe(Guard([this](const LogEntry& entry) { HandleException(entry); }));
    Shared<Window>().SetNeverSleep(true);
    ReadAppUDPAtrrs();
}

void AppManager::OnDestroy() {
    ui::GlobalSceneManager::UnregisterResponder(*this);
    m_logHook.reset();
}

void AppManager::HandleException(const LogEntry& entry) {
    if (entry.kind != LogKind::Error && entry.kind != LogKind::Exception) {
        return;
    }
    // The exchange returns the old value: a first error finds false and goes on, and one logged
    // during its report finds true and stops here.
    if (std::exchange(m_reporting, true)) {
        return;
    }
    // A report that fails is neither logged as an error nor reported again, so this cannot feed itself.
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestStackTraceReport(entry.message, entry.kind == LogKind::Error ? "error" : "exception", entry.trace);
    }
    m_reporting = false;
}

void AppManager::ReadAppUDPAtrrs() {
    try {
        auto& remote = Shared<RemoteSettings>();
        // Connected before Fetch, so that the reply cannot arrive with nobody listening.
        remote.onFetched.Connect(*this, [&remote](const std::string& status) {
            Log::Info("<color='orange'>confResponse.status: {}</color>", status);
            for (const std::string& key : remote.Keys()) {
                Log::Info("ConfigKey:{}", key);
            }
        });
        m_appAttributes.udpStore = "GOOGLE";
        remote.Fetch({}, {{"udpStore", m_appAttributes.udpStore}});
        Log::Info("ReadAppUDPAtrrs readed");
    } catch (const std::exception& error) {
        // A failed fetch must not stop OnStart. As a warning it is not sent to the server either,
        // since HandleException passes on only errors and exceptions.
        Log::Warning("Error ReadAppUDPAtrrs {}", error.what());
    }
}

void AppManager::OnApplicationPause(bool pauseStatus) {
    // OpenAndWatch reads this after its timeout to tell whether another app came to the front.
    realPauseStatus() = pauseStatus;
    // Tested against the previous state, before pause is overwritten. A report of true and then
    // false sets resume; a false with no pause before it leaves resume unset, and no login is
    // renewed. Once set, resume holds until the next pause.
    if (pause && !pauseStatus) {
        resume = true;
    }
    pause = pauseStatus;
    if (HasPlayed()) {
        if (const Handle<commerce::AdManager> ads = commerce::AdManager::Instance()) {
            ads->ShowAdData("back", {});
        }
    }
    if (pauseStatus) {
        resume = false;
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance();
            game && game->IsInGame() && game->LoadedSaveData) {
            // Marked before the update, so that the update finds a dirty save even when nothing
            // has changed since the last one.
            game->LoadedSaveData->SetDirty(true);
            game->UpdateRemoteUserData();
        }
        return;
    }
    if (!resume || !IsNeedLoginRequest()) {
        return;
    }
    // In a game the login is requested without reloading a scene here, so the player keeps their
    // place. On the main scene the login scene is loaded instead, and elsewhere nothing happens.
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance(); game && game->IsInGame()) {
        if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
            api->RequestLogin();
        }
        return;
    }
    if (const Handle<ui::GlobalSceneManager> scenes = ui::GlobalSceneManager::Instance();
        scenes && scenes->IsMainScene()) {
        ui::GlobalSceneManager::ReloadLoginScene();
    }
}

bool AppManager::IsNeedLoginRequest() const {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // Without user data the last login counts as time 0, so a login is needed.
    const double lastLogin = user ? user->UserLocal().LastLoginAt : 0.0;
    // A login 600 seconds old is still good, and so is one of exactly 3600; at 3601 the answer
    // turns true.
    return TimeUtil::SecondsSinceEpoch() - lastLogin > refreshDuration;
}

void AppManager::AddCommand(const std::string& command, std::map<std::string, std::string> args) {
    if (command.empty() || commands.contains(command)) {
        return;
    }
    // Acted on at once, without waiting for a scene to load.
    Execute({command, std::move(args)});
}

bool AppManager::Execute(const AppCommand& cmd) const {
    if (cmd.command == "referrer") {
        // A referrer command that lacks this argument leaves the stored referrer alone.
        if (const auto referrer = cmd.args.find("referrer"); referrer != cmd.args.end()) {
            DeviceUtil::SetReferrer(referrer->second);
        }
    }
    return false;
}

void AppManager::OnSceneLoaded(const std::string& sceneName) {
    if (sceneName == ui::SceneName::MAIN_SCENE || sceneName == ui::SceneName::TABLET_MAIN_SCENE) {
        ExecuteCommands();
    }
}

void AppManager::ExecuteCommands() const {
    for (const char* name : {"drama", "episode"}) {
        if (const auto command = commands.find(name); command != commands.end()) {
            Execute(command->second);
        }
    }
}

void AppManager::OpenFirstScene() {
    Log::Info("commands.Count: {}", commands.size());
    // Reading the wish uses it up: this sign-in leads home, and the next one goes into the story
    // unless home is asked for again.
    if (std::exchange(m_homeAfterSignIn, false)) {
        GoToMainScene();
        return;
    }
    StartLastEpisode();
}

void AppManager::StartLastEpisode() {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const std::string packageName = DeviceUtil::GetPakcageName();
    const data::DramaMasterDataPtr drama = master ? master->GetDramaMasterData(packageName) : nullptr;
    if (!drama) {
        // Reached as well when there is no master data manager.
        Log::Error("No drama has the package name {}", packageName);
        return;
    }
    Log::Info("Episode list: {}", drama->EpisodeList.size());
    // Tests for exactly one, because front() needs an element; an empty list goes to the season
    // dialog, as a longer one does.
    if (drama->EpisodeList.size() == 1) {
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
            game->RequestGameStart(drama->DramaId, drama->EpisodeList.front()->EpisodeId,
                                   episode::GameManager::DEFAULT_SAVE_SLOT);
        }
        return;
    }
    episode::ModalSeason::Show(false, -1, true);
}

void AppManager::StartEpisode(int dramaId, int episodeId) {
    constexpr std::int32_t slot = episode::GameManager::DEFAULT_SAVE_SLOT;
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (!game || !episode::SaveFiles::ExistsSaveData(dramaId, episodeId, slot)) {
        GoToMainScene();
        return;
    }
    // A handle instead of a bare this, because the manager may be gone when the callback runs; the
    // callback then does nothing.
    const Handle<AppManager> self(*this);
    game->RequestGameStart(dramaId, episodeId, slot, [self] {
        if (self) {
            self->GoToMainScene();
        }
    });
}

void AppManager::GoToMainScene() {
    ui::GlobalSceneManager::LoadMainScene();
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->SetOutGameFlg();
    }
}

}  // namespace quillora::app
