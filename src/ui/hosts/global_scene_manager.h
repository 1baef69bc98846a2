#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/scene_singleton.h"
#include "ui/hosts/modal_host.h"

namespace quillora::data {
struct LanguageMasterData;
}

namespace quillora::ui {

struct SceneName {
    static constexpr const char* GAME_SCENE = "GameScene";
    static constexpr const char* LOGIN_SCENE = "LoginScene";
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* TABLET_MAIN_SCENE = "TabletMainScene";
    static constexpr const char* IPHONE_X_MAIN_SCENE = "IPhoneXScene";
    static constexpr const char* MINI_GAMES_SCENE = "MiniGamesScene";
    static constexpr const char* INDIVIDUAL_SCENE = "IndividualScene";
};

/// The scene that carries the managers and is always loaded.
inline constexpr const char* BASE_SCENE = "GlobalScene";

/// Told when a content scene has loaded.
class GlobalSceneResponder {
public:
    virtual ~GlobalSceneResponder() = default;
    virtual void OnSceneLoaded(const std::string& sceneName) = 0;
};

/// Switches the one content scene that lies on top of the base scene, and hands every request for a dialog to the
/// modal host of the moment.
class GlobalSceneManager : public SceneSingleton<GlobalSceneManager> {
public:
    using IModalInterface = ui::IModalInterface;
    /// While it is FALSE, no modal hides another.
    enum class HidingModalsOverride { DISABLED, TRUE, FALSE };

    /// The old scene goes on the next frame, and the action runs one frame after the new one has loaded. It runs at
    /// once for the current scene or one that cannot be loaded, and never when another scene is asked for meanwhile.
    static void LoadScene(const std::string& scene, Action executeOnLoad = {});
    static void LoadMainScene(Action executeOnLoad = {});
    static void LoadGameScene(Action executeOnLoad = {}) { LoadScene(SceneName::GAME_SCENE, std::move(executeOnLoad)); }
    static void LoadMinigamesScene(Action executeOnLoad = {}) {
        LoadScene(SceneName::MINI_GAMES_SCENE, std::move(executeOnLoad));
    }
    static void LoadIndividualScene(Action executeOnLoad = {}) {
        LoadScene(SceneName::INDIVIDUAL_SCENE, std::move(executeOnLoad));
    }
    /// Loads the login scene afresh, also when it is the current one.
    static void ReloadLoginScene();
    static void UnloadScene(const std::string& scene);

    static bool IsSceneExists(const std::string& scene) { return World::CanLoadScene(scene); }
    static bool HasLoginScene() { return IsSceneExists(SceneName::LOGIN_SCENE); }
    /// These answer for a scene from the moment it is asked for.
    bool IsMainScene() const;
    bool IsCurrentScene(std::string_view name) const { return m_currentScene == name; }
    static bool IsTablet();

    static void ExecuteOnNextFrame(Action f);
    /// These three take components that implement the interface, and forget them when they are destroyed.
    static void RegisterResponder(std::derived_from<GlobalSceneResponder> auto& responder) { AddResponder(responder); }
    static void UnregisterResponder(Component& responder);
    static void RegisterModalInterface(std::derived_from<IModalInterface> auto& iface) { SetModalInterface(iface); }

    /// Opens a dialog in the story while one is played, else in the lobby, else on the registered host.
    template <class T = KSUIModal>
    static Handle<T> ShowModal(const std::string& name, Params param = {}, ResultCallback callback = {},
                               bool hideOtherModals = true) {
        if (const Handle<ModalHost> host = StackingHost()) {
            return host->ShowModal<T>(name, param, std::move(callback), hideOtherModals);
        }
        IModalInterface* host = modalInterface();
        return host ? host->ShowModal(name, param, std::move(callback), hideOtherModals).As<T>() : nullptr;
    }

    /// For dialogs that open themselves: in the story while one is played, else in the lobby. Without that host it
    /// logs an error and opens nothing.
    template <class T>
    static Handle<T> ShowInStoryOrLobby(const std::string& name, Params param = {}, ResultCallback callback = {},
                                        bool hideOtherModals = true) {
        const Handle<ModalHost> host = StackingHost();
        if (!host) {
            Log::Error("There is no lobby or story to open {} in", name);
            return {};
        }
        return host->ShowModal<T>(name, param, std::move(callback), hideOtherModals);
    }

    /// These always go to the host that registered last, and do nothing without one.
    static void ShowMessageModal(const std::string& message, const std::string& title = {}, Action cbOk = {},
                                 Action cbCancel = {}, bool hideOtherModals = true);
    static Handle<KSUIBase> ShowLoading(bool hideOtherModals = true);
    static void ShowShop(Params param, bool showHeader);

    /// Offers the languages; on a change, uploads the progress, deletes the local saves and signs in again, or runs
    /// `onChanged` in place of the last.
    static void ShowChangeLanguage(Action onChanged = {});
    /// The same change to that language straight away; nothing happens when it is the current one.
    static void ChangeLanguage(const std::shared_ptr<data::LanguageMasterData>& picked, const Action& onChanged = {});

    /// Null when none has registered, or when its scene is gone.
    static IModalInterface* modalInterface();
    static HidingModalsOverride& overrideBackHidingModals();

protected:
    void OnCreate() override { RemoveIfDuplicate(); }
    void OnStart() override;

private:
    static void AddResponder(Component& responder);
    static void SetModalInterface(Component& iface);
    static Handle<ModalHost> StackingHost();
    static GlobalSceneManager* Required(std::string_view what);
    void AbandonLoad();
    Routine LoadSceneRoutine(std::string name);

    std::string m_currentScene;
    /// The content scene that is in the world, or on its way there.
    std::string m_loadedScene;
    /// What waits for the pending load; it never holds more than the scene last asked for.
    std::map<std::string, std::vector<Action>> m_loadingScenes;
    RoutineHandle m_switch;
    RoutineHandle m_load;
};

/// Hides a loading dialog, which may never have opened or may be gone with its scene.
void HideLoading(const Handle<KSUIBase>& loading);

}  // namespace quillora::ui
