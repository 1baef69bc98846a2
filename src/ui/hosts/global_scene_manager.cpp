/*
 * Switches content scenes and passes dialog requests on to a modal host. LoadScene notes the
 * wanted scene and its callback, and LoadSceneRoutine then unloads the previous scene, loads the
 * new one, runs the callbacks and tells the responders. A request for a different scene stops the
 * pending switch. Responders, the modal interface and the hiding override live in a shared record
 * outside the manager, so they can be reached without its instance.
 */
#include "ui/hosts/global_scene_manager.h"

#include "episode/game_manager.h"
#include "foundation/screen_util.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::ui {
namespace {

struct Registrations {
    std::vector<Handle<Component>> m_responders;
    Handle<Component> modalInterface;
    GlobalSceneManager::HidingModalsOverride overrideBackHidingModals =
        GlobalSceneManager::HidingModalsOverride::DISABLED;
};

}  // namespace

REGISTER_COMPONENT(GlobalSceneManager, Component);

void GlobalSceneManager::OnStart() {
    // Without a login scene nothing is loaded here, and the first content scene waits for a
    // LoadScene call.
    if (HasLoginScene()) {
        LoadScene(SceneName::LOGIN_SCENE);
    }
}

/// The one scene manager; without it a switch cannot happen, and says so.
GlobalSceneManager* GlobalSceneManager::Required(std::string_view what) {
    GlobalSceneManager* self = Instance().Get();
    if (!self) {
        Log::Error("Cannot {}: the base scene is not loaded", what);
    }
    return self;
}

void GlobalSceneManager::LoadScene(const std::string& scene, Action executeOnLoad) {
    GlobalSceneManager* found = Required("switch scenes");
    if (!found) {
        return;
    }
    GlobalSceneManager& self = *found;
    // Tested first because m_currentScene already names a scene that is still loading; the other
    // order would run the callback too early. Two requests for "MainScene" during its load thus
    // give one routine and two waiting callbacks, run in the order they came.
    if (std::vector<Action>* waiting = FindValue(self.m_loadingScenes, scene)) {
        waiting->push_back(std::move(executeOnLoad));
    } else if (self.m_currentScene != scene && IsSceneExists(scene)) {
        // Has to precede the new entry, as it clears the whole map.
        self.AbandonLoad();
        self.m_currentScene = scene;
        self.m_loadingScenes[scene] = {std::move(executeOnLoad)};
        self.m_switch = self.StartRoutine(self.LoadSceneRoutine(scene));
    } else {
        CallIfSet(executeOnLoad);
    }
}

void GlobalSceneManager::LoadMainScene(Action executeOnLoad) {
    // The home screen has the shape of the app's drama, so that coming home from a wide story keeps the window wide.
    if (episode::GameManager::individualConfig().isPortrait) {
        episode::GameManager::FixPortrait();
    } else {
        episode::GameManager::FixLandScape();
    }
    LoadScene(SceneName::MAIN_SCENE, std::move(executeOnLoad));
}

void GlobalSceneManager::ReloadLoginScene() {
    GlobalSceneManager* self = Required("reload the login scene");
    if (!self) {
        return;
    }
    if (!self->IsCurrentScene(SceneName::LOGIN_SCENE)) {
        LoadScene(SceneName::LOGIN_SCENE);
        return;
    }
    ExecuteOnNextFrame([] {
        Instance()->AbandonLoad();
        UnloadScene(SceneName::LOGIN_SCENE);
        // With the name left in place, LoadScene would take the login scene for the current one
        // and load nothing.
        Instance()->m_currentScene.clear();
        LoadScene(SceneName::LOGIN_SCENE);
    });
}

void GlobalSceneManager::UnloadScene(const std::string& scene) {
    Shared<World>().UnloadScene(scene);
    // The scene's objects hold their resources until the end of this frame.
    ExecuteOnNextFrame(Resources::UnloadUnused);
}

// Drops the waiting callbacks without running them. It leaves m_loadedScene alone, so the next
// switch still knows which scene to unload.
void GlobalSceneManager::AbandonLoad() {
    m_switch.Stop();
    m_load.Stop();
    m_loadingScenes.clear();
}

// The frames that a switch waits for show nothing new, so each is asked to come as soon as it may.
Routine GlobalSceneManager::LoadSceneRoutine(std::string name) {
    co_await SoonestFrame();
    // The new name is stored before its load starts, so that a switch stopped halfway is still
    // cleared away by the next one. On the first switch the previous name is empty and nothing is
    // unloaded.
    if (const std::string previous = std::exchange(m_loadedScene, name); !previous.empty()) {
        UnloadScene(previous);
    }
    m_load = Shared<World>().LoadSceneAsync(name);
    co_await m_load;
    Shared<World>().SetActiveScene(name);
    co_await SoonestFrame();

    const std::vector<Action> actions = std::move(m_loadingScenes[name]);
    // Erased before the actions run: an action that asks for this same scene then gets its
    // callback at once, instead of joining a list that has already been taken.
    m_loadingScenes.erase(name);
    for (const Action& action : actions) {
        CatchAndLog([&] { CallIfSet(action); });
    }
    // Each listener in turn: one that throws keeps none of the others from hearing.
    for (const Handle<Component>& responder : std::vector(Shared<Registrations>().m_responders)) {
        // The loop walks a copy, so a listener may register or unregister others meanwhile. One
        // that was destroyed on the way is skipped.
        if (responder) {
            CatchAndLog([&] { dynamic_cast<GlobalSceneResponder&>(*responder).OnSceneLoaded(name); });
        }
    }
}

bool GlobalSceneManager::IsMainScene() const {
    return IsCurrentScene(SceneName::MAIN_SCENE) || IsCurrentScene(SceneName::TABLET_MAIN_SCENE) ||
           IsCurrentScene(SceneName::IPHONE_X_MAIN_SCENE);
}

bool GlobalSceneManager::IsTablet() {
    constexpr float SLIMMEST_TABLET = 1.46f;
    // The longer side over the shorter, however the device is held: 4:3 gives about 1.33 and
    // counts as a tablet, 16:9 gives about 1.78 and does not.
    return std::max(ScreenUtil::aspect(), 1.0f / ScreenUtil::aspect()) < SLIMMEST_TABLET;
}

void GlobalSceneManager::ExecuteOnNextFrame(Action f) {
    if (GlobalSceneManager* self = Required("wait for the next frame")) {
        self->After(0.0, std::move(f));
    }
}

void GlobalSceneManager::AddResponder(Component& responder) {
    auto& responders = Shared<Registrations>().m_responders;
    // A second registration changes nothing, so a component hears of each load once.
    if (std::ranges::count(responders, Handle(responder)) == 0) {
        responders.emplace_back(responder);
    }
}

void GlobalSceneManager::UnregisterResponder(Component& responder) {
    std::erase(Shared<Registrations>().m_responders, Handle(responder));
}

void GlobalSceneManager::SetModalInterface(Component& iface) {
    Shared<Registrations>().modalInterface = iface;
}

IModalInterface* GlobalSceneManager::modalInterface() {
    // A dynamic_cast of null gives null, so callers need a single test for both no registration
    // and a host that is gone.
    return dynamic_cast<IModalInterface*>(Shared<Registrations>().modalInterface.Get());
}

GlobalSceneManager::HidingModalsOverride& GlobalSceneManager::overrideBackHidingModals() {
    return Shared<Registrations>().overrideBackHidingModals;
}

Handle<ModalHost> GlobalSceneManager::StackingHost() {
    // A game whose GameUIManager is absent falls through to the lobby. With neither, the empty
    // handle makes ShowModal turn to the registered interface, while ShowInStoryOrLobby gives up.
    if (episode::GameManager::IsInstantiated() && episode::GameManager::Instance()->IsInGame()) {
        if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
            return story;
        }
    }
    return UIManager::IsInstantiated() ? UIManager::Instance() : nullptr;
}

void GlobalSceneManager::ShowMessageModal(const std::string& message, const std::string& title, Action cbOk,
                                          Action cbCancel, bool hideOtherModals) {
    if (IModalInterface* host = modalInterface()) {
        host->ShowMessageModal(message, title, std::move(cbOk), std::move(cbCancel), hideOtherModals);
    }
}

Handle<KSUIBase> GlobalSceneManager::ShowLoading(bool hideOtherModals) {
    IModalInterface* host = modalInterface();
    return host ? host->ShowLoading(hideOtherModals) : nullptr;
}

void GlobalSceneManager::ShowShop(Params param, bool showHeader) {
    if (IModalInterface* host = modalInterface()) {
        // The flag travels inside the parameters, since the interface's ShowShop is given nothing
        // else.
        param.Add("showHeader", showHeader);
        host->ShowShop(param);
    }
}

void HideLoading(const Handle<KSUIBase>& loading) {
    if (loading) {
        loading->Hide();
    }
}

}  // namespace quillora::ui
