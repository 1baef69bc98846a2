#pragma once

#include <map>
#include <string>

#include "data/master/master_records.h"
#include "foundation/scene_singleton.h"
#include "platform/core/log.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::app {

/// The app's controller: it reports logged errors to the server, keeps the screen awake, reads the remote settings,
/// signs in again when the app comes back after a long time, takes deep-link commands, and starts this app's drama
/// once the player has signed in.
class AppManager : public SceneSingleton<AppManager>, public ui::GlobalSceneResponder {
public:
    struct AppCommand {
        std::string command;
        std::map<std::string, std::string> args;
    };
    struct AppAttributes {
        std::string udpStore = "UNKNOW_STORE";
    };

    /// The age of the last login, in seconds, after which coming back signs in again.
    static constexpr double refreshDuration = 3600.0;

    /// A deep link's command. A command of a name already known, or without a name, is ignored.
    void AddCommand(const std::string& command, std::map<std::string, std::string> args);
    /// The sign-in is complete: back into the story, or home when the sign-in was asked for from there.
    void OpenFirstScene();
    /// The next completed sign-in leads home rather than into the story, as after a language change on the home
    /// screen.
    void ReturnHomeAfterSignIn() { m_homeAfterSignIn = true; }
    /// Plays the episode when the drama has exactly one, or else offers the seasons.
    void StartLastEpisode();
    /// Resumes the save of slot 1 of the episode once the server agrees; without a save, or on a refusal, goes home.
    void StartEpisode(int dramaId, int episodeId);
    void GoToMainScene();
    bool IsNeedLoginRequest() const;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// The pause state last reported, before anything else is done about it.
    static bool& realPauseStatus();
    const AppAttributes& appAttributes() const { return m_appAttributes; }

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void HandleException(const LogEntry& entry);
    void ReadAppUDPAtrrs();
    bool Execute(const AppCommand& cmd) const;
    void ExecuteCommands() const;

    /// Deep links record nothing here, so this stays empty; the scene listener reads it all the same.
    std::map<std::string, AppCommand> commands;
    bool pause = false;
    bool resume = false;
    AppAttributes m_appAttributes;
    Log::Subscription m_logHook;
    /// Reporting an error can itself log one.
    bool m_reporting = false;
    bool m_homeAfterSignIn = false;
};

}  // namespace quillora::app
