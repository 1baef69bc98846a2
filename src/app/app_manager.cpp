#include "app/app_manager.h"

#include "app/device_util.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/time_util.h"
#include "platform/device/window.h"
#include "platform/scene/component_type.h"
#include "platform/services/remote_settings.h"

namespace quillora::app {
namespace {

struct PauseState {
    bool realPauseStatus = false;
};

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
    if (std::exchange(m_reporting, true)) {
        return;
    }
    // TODO(api): ApiManager::RequestStackTraceReport(entry.message, entry.kind == LogKind::Error ? "error" :
    // "exception", entry.trace), without callbacks
    m_reporting = false;
}

void AppManager::ReadAppUDPAtrrs() {
    try {
        auto& remote = Shared<RemoteSettings>();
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
        Log::Warning("Error ReadAppUDPAtrrs {}", error.what());
    }
}

void AppManager::OnApplicationPause(bool pauseStatus) {
    realPauseStatus() = pauseStatus;
    if (pause && !pauseStatus) {
        resume = true;
    }
    pause = pauseStatus;
    if (HasPlayed()) {
        // TODO(commerce): AdManager::ShowAdData("back", no callback)
    }
    if (pauseStatus) {
        resume = false;
        // TODO(episode): in a game with a loaded save, mark it dirty and GameManager::UpdateRemoteUserData()
        return;
    }
    if (!resume || !IsNeedLoginRequest()) {
        return;
    }
    // TODO(episode): in a game (GameManager::m_isInGame), ApiManager::RequestLogin without callbacks
    if (const Handle<ui::GlobalSceneManager> scenes = ui::GlobalSceneManager::Instance();
        scenes && scenes->IsMainScene()) {
        ui::GlobalSceneManager::ReloadLoginScene();
    }
}

bool AppManager::IsNeedLoginRequest() const {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    const double lastLogin = user ? user->UserLocal().LastLoginAt : 0.0;
    return TimeUtil::SecondsSinceEpoch() - lastLogin > refreshDuration;
}

void AppManager::AddCommand(const std::string& command, std::map<std::string, std::string> args) {
    if (command.empty() || commands.contains(command)) {
        return;
    }
    Execute({command, std::move(args)});
}

bool AppManager::Execute(const AppCommand& cmd) const {
    if (cmd.command == "referrer") {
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
    StartLastEpisode();
}

void AppManager::StartLastEpisode() {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const std::string packageName = DeviceUtil::GetPakcageName();
    const data::DramaMasterDataPtr drama = master ? master->GetDramaMasterData(packageName) : nullptr;
    if (!drama) {
        Log::Error("No drama has the package name {}", packageName);
        return;
    }
    Log::Info("Episode list: {}", drama->EpisodeList.size());
    if (drama->EpisodeList.size() == 1) {
        // TODO(episode): GameManager::RequestGameStart(drama->DramaId, drama->EpisodeList.front()->EpisodeId, 1)
        return;
    }
    // TODO(episode): ModalSeason::Show(false, -1, true)
}

void AppManager::StartEpisode(int dramaId, int /*episodeId*/) {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    if (!master || !master->GetDramaMasterData(dramaId)) {
        Log::Error("No drama has the id {}", dramaId);
        return;
    }
    // TODO(episode): the save of slot 1 (GameManager::LoadSaveData); without one GoToMainScene, with one
    // ApiManager::RequestEpisodeStart for its chapter and slot, then GameManager::StartGame(dmd, save), or home on a
    // failure
    GoToMainScene();
}

void AppManager::GoToMainScene() {
    ui::GlobalSceneManager::LoadMainScene();
    // TODO(episode): GameManager::SetOutGameFlg()
}

}  // namespace quillora::app
