#pragma once

#include <string>
#include <vector>

#include "foundation/scene_singleton.h"
#include "platform/core/ordered_map.h"
#include "ui/hosts/modal_host.h"

namespace quillora::ui {

/// The lobby's interface: one screen, at most one window above it with a history to go back through, that window's
/// header and footer, and the dialogs. Everything but a dialog is loaded once and then shown again.
class UIManager : public SceneSingleton<UIManager, ModalHost> {
public:
    static void Describe(ComponentType<UIManager>& type);

    /// The callback runs when that screen or window is hidden.
    void ChangeScreen(const std::string& name, Params param = {}, ResultCallback callback = {});
    void ChangeWindow(const std::string& name, Params param = {}, ResultCallback callback = {});
    void OnBackWindow();
    void CloseAllWindows();
    void ResumeActiveWindow();

    void ChangeHeader(const Template& pref);
    void ChangeFooter(const Template& pref);
    void HideHeaders();
    void HideFooters();

    void EnableScreen(bool enabled) { EnableLayer(*m_ScreenObj, enabled); }
    void Activate(bool value) override;
    /// Leaves the window history as it is.
    void ClearAllItem();

    Handle<KSUIBase> FindScreen(const std::string& name) const;
    Handle<KSUIBase> FindWindow(const std::string& name) const;
    Handle<KSUIBase> GetActiveScreen() const;
    /// The template of the screen that was last changed to.
    const std::string& ActiveScreenName() const { return m_activeScreenName; }
    Handle<KSUIBase> GetActiveWindow() const;
    Handle<KSUIBase> GetActiveFooter() const;

    void OpenCharacterPage(int characterId);
    void OpenEpisodePage(int episodeId);
    void OpenDramaPage(int dramaId);
    void OpenNews();
    void OpenNewsDetails() { OpenNews(); }
    void ShowGiftTicketAnim(const Action& cb) { CallIfSet(cb); }
    void ShowGiftHeartAnim(Action cb);

    /// By template path, or for headers and footers by template name.
    using Elements = OrderedMap<std::string, Handle<KSUIBase>>;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    struct WindowInfo {
        std::string name;
        Params param;
    };

    Handle<Object> m_HeaderObj;
    Handle<Object> m_FooterObj;
    Handle<Object> m_ScreenObj;
    Handle<Object> m_windowObj;
    bool clearInterfaces = false;

    Elements m_screens;
    Elements m_windows;
    Elements m_headers;
    Elements m_footers;
    std::vector<WindowInfo> m_windowHistory;
    std::string m_activeScreenName;
};

}  // namespace quillora::ui
