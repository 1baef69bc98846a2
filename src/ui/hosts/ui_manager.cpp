/*
 * Runs the lobby by keeping screens, windows, headers and footers in four maps, each with a layer
 * of its own. A change goes through Register, which loads the element on first use, and ShowOnly,
 * which initialises it and hides its neighbours. Windows also go into m_windowHistory, which
 * OnBackWindow walks back until it is empty and the screen named by m_activeScreenName returns.
 * While a window is up the screen layer is only made transparent and unusable; CloseAllWindows
 * undoes this.
 */
#include "ui/hosts/ui_manager.h"

#include "app/standalone_config_asset.h"
#include "episode/game_manager.h"
#include "foundation/extensions/collections.h"
#include "foundation/extensions/objects.h"
#include "foundation/screen_util.h"
#include "platform/widgets/canvas.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::ui {
namespace {

using Elements = UIManager::Elements;

bool IsShown(const Handle<KSUIBase>& element) {
    return element && element->Owner().IsActiveSelf();
}

/// Loads an element unless it is registered, and answers whether it now is.
bool Register(Elements& elements, const std::string& name, const auto& source, const Handle<Object>& layer) {
    // An entry whose element has been destroyed counts as absent and is loaded anew. A failed load
    // stores nothing, so the next call tries again.
    if (!GetValueOrDefault(elements, name)) {
        const Handle<KSUIBase> loaded = KSUIManager::LoadUIBase(source, layer, {}, false);
        if (!loaded) {
            return false;
        }
        elements[name] = loaded;
    }
    return true;
}

/// Shows the element of that name and hides the others. It walks a copy, since an element may open another.
void ShowOnly(Elements elements, const std::string& name, const Params& param = {},
              const ResultCallback& callback = {}) {
    for (const auto& [key, element] : elements) {
        if (key == name) {
            // Runs even if the element is already shown, so that new parameters reach it.
            KSUIManager::InitialiseUI(*element, param, callback);
        } else if (IsShown(element)) {
            element->Hide();
        }
    }
}

void HideEvery(const Elements& elements) {
    // The default name matches no key as long as nothing is registered under it, so the shown
    // elements are all hidden.
    ShowOnly(elements, {});
}

Handle<KSUIBase> FirstShown(const Elements& elements) {
    const auto found = std::ranges::find_if(elements, IsShown, &Elements::value_type::second);
    return found == elements.end() ? nullptr : found->second;
}

}  // namespace

void UIManager::Describe(ComponentType<UIManager>& type) {
    type.Field("m_HeaderObj", &UIManager::m_HeaderObj)
        .Field("m_FooterObj", &UIManager::m_FooterObj)
        .Field("m_ScreenObj", &UIManager::m_ScreenObj)
        .Field("m_windowObj", &UIManager::m_windowObj)
        .Field("clearInterfaces", &UIManager::clearInterfaces)
        .Method("OnBackWindow", &UIManager::OnBackWindow);
}
REGISTER_COMPONENT(UIManager, ModalHost);

void UIManager::OnCreate() {
    // Started on its own, the lobby brings up the whole app from its first scene.
    if (!episode::GameManager::Instance()) {
        Shared<World>().ReplaceScenes(BASE_SCENE);
        return;
    }
    if (clearInterfaces) {
        ClearAllItem();
    }
}

void UIManager::OnStart() {
    // Through Instance, since dialogs and windows look for the lobby with IsInstantiated.
    Instance()->ChangeScreen(ScreenName::INDIVIDUAL_SCREEN);
    GlobalSceneManager::RegisterModalInterface(*this);
    for (const Handle<Object>& layer : {m_ModalObj, m_HeaderObj, m_windowObj, m_ScreenObj}) {
        ScreenUtil::ApplySafeArea(layer);
    }
    const app::StandaloneConfigAsset& config = episode::GameManager::individualConfig();
    // Inactive canvases are included so that they have the same scaling when they are shown later.
    // The match is 1 in portrait and 0 otherwise.
    for (const Handle<CanvasScaler>& scaler : Owner().GetComponentsInChildren<CanvasScaler>(Search::IncludeInactive)) {
        scaler->referenceResolution = config.defaultResolution;
        scaler->matchWidthOrHeight = config.isPortrait ? 1.0f : 0.0f;
    }
}

void UIManager::ChangeScreen(const std::string& name, Params param, ResultCallback callback) {
    // Loaded before anything is closed, so a template that fails to load leaves the present screen
    // and windows as they were.
    if (Register(m_screens, name, name, m_ScreenObj)) {
        CloseAllWindows();
        ShowOnly(m_screens, name, param, callback);
        m_activeScreenName = name;
    }
}

void UIManager::ChangeWindow(const std::string& name, Params param, ResultCallback callback) {
    if (!Register(m_windows, name, name, m_windowObj)) {
        return;
    }
    EnableScreen(false);
    // Changing to the window on top again adds no entry: A, B, B is kept as A, B, and one step
    // back leads to A. The callback is not kept, so a window that is returned to has none.
    if (m_windowHistory.empty() || m_windowHistory.back().name != name) {
        m_windowHistory.push_back({name, param});
    }
    ShowOnly(m_windows, name, param, callback);
}

void UIManager::OnBackWindow() {
    if (m_windowHistory.empty()) {
        return;
    }
    m_windowHistory.pop_back();
    if (m_windowHistory.empty()) {
        CloseAllWindows();
        // A copy is passed because ChangeScreen holds its name by reference, and the member may
        // change while the screen opens.
        ChangeScreen(std::string(m_activeScreenName));
        return;
    }
    // From A, B the B is gone by now; A is copied out before its entry is removed, and
    // ChangeWindow enters it again, leaving just A.
    const WindowInfo previous = m_windowHistory.back();
    m_windowHistory.pop_back();
    ChangeWindow(previous.name, previous.param);
}

void UIManager::CloseAllWindows() {
    EnableScreen(true);
    // Cleared before the windows are hidden, so that a window opened by a hide callback keeps its
    // entry.
    m_windowHistory.clear();
    HideEvery(m_windows);
}

void UIManager::ResumeActiveWindow() {
    for (const auto& [name, window] : Elements(m_windows)) {
        if (IsShown(window)) {
            window->Resume();
        }
    }
}

void UIManager::ChangeHeader(const Template& pref) {
    // Templates of the same name share one entry, so the one loaded first is shown for both.
    if (Register(m_headers, pref.Name(), pref, m_HeaderObj)) {
        ShowOnly(m_headers, pref.Name());
    }
}

void UIManager::ChangeFooter(const Template& pref) {
    if (Register(m_footers, pref.Name(), pref, m_FooterObj)) {
        ShowOnly(m_footers, pref.Name());
    }
}

void UIManager::HideHeaders() {
    HideEvery(m_headers);
}

void UIManager::HideFooters() {
    HideEvery(m_footers);
}

void UIManager::Activate(bool value) {
    ModalHost::Activate(value);
    SetCanvasTakesInput(value);
}

void UIManager::ClearAllItem() {
    for (const Handle<Object>& layer : {m_ScreenObj, m_windowObj, m_HeaderObj, m_FooterObj}) {
        DestroyChildren(*layer);
    }
    for (Elements* elements : {&m_screens, &m_windows, &m_headers, &m_footers}) {
        elements->clear();
    }
    DropModals();
}

Handle<KSUIBase> UIManager::FindScreen(const std::string& name) const {
    return GetValueOrDefault(m_screens, name);
}
Handle<KSUIBase> UIManager::FindWindow(const std::string& name) const {
    return GetValueOrDefault(m_windows, name);
}
Handle<KSUIBase> UIManager::GetActiveScreen() const {
    // A screen under a window is still found, since EnableScreen leaves its object active.
    return FirstShown(m_screens);
}
Handle<KSUIBase> UIManager::GetActiveWindow() const {
    return FirstShown(m_windows);
}
Handle<KSUIBase> UIManager::GetActiveFooter() const {
    return FirstShown(m_footers);
}

void UIManager::OpenCharacterPage(int characterId) {
    ChangeWindow(WindowName::CHARACTER_PAGE(), {{"character_id", characterId}});
}
void UIManager::OpenEpisodePage(int episodeId) {
    ChangeWindow(WindowName::EPISODE_PAGE(), {{"episode_id", episodeId}});
}
void UIManager::OpenDramaPage(int dramaId) {
    ChangeWindow(WindowName::PRODUCT_PAGE(), {{"drama_id", dramaId}});
}
void UIManager::OpenNews() {
    ShowModal(ModalName::MODAL_NEWS());
}

void UIManager::ShowGiftHeartAnim(Action cb) {
    // The dialog's result is dropped, and an unset cb is passed over.
    ShowModal(ModalName::MODAL_HEART_PRIZE(), {}, [cb = std::move(cb)](const Params&) { CallIfSet(cb); });
}

}  // namespace quillora::ui
