#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::gameui {

/// The older story menu, which builds its own buttons: a column of labelled buttons with icons, a row of the maker's
/// pages below it, and a second page for the player's profile. Its button patterns lie in its template; the HUD opens
/// the fixed menu instead, and nothing opens this one but its own Show.
class ModalGameCommonMenu : public ui::KSUIModal {
public:
    static constexpr const char* ICON_PATH = "res/menu/";
    static constexpr const char* BTN_HIDE = "BtnHide";
    static constexpr const char* BTN_BLOCK = "block";
    static constexpr int LANG_RU = 6;

    static void Describe(ComponentType<ModalGameCommonMenu>& type);

    static Handle<ModalGameCommonMenu> Show();
    /// The sprite of a menu icon by its name.
    static std::string IconPath(const std::string& icon) { return ICON_PATH + icon; }

    void Init() override;
    void Remap() override;
    void OnSquareBtnClick(Handle<Button> button);
    void RunAction(const std::string& action);

    void MainView();
    void UserView();
    /// The player's wallet and account, as text; nothing opens it.
    void InformationView();
    void Back();

    void OnOpenShop();
    void OnRestart();
    void OnMoreStories();
    void OnOpenMinigames();
    void OpenChangeName();
    void RegisterEmail();
    void OpenRecommend();

    /// Takes the named child out of the menu as an inactive pattern under `parent`. Raises an error without it.
    Handle<Object> ItemTemplate(const std::string& childName, Object& parent);

    Handle<Object> ContentOpts;
    Handle<Object> LowerContOpts;
    Handle<Object> OptBtn;
    Handle<Object> OptBtnIco;
    Handle<Object> LowerOptBtn;
    /// The page that Back shows, none on the main page.
    std::function<void()> prevView;
    bool autoLoad = true;

private:
    using Press = std::function<void()>;

    Handle<Button> AddTextButton(const std::string& label, Press action, bool closeAfter = false, int badge = 0);
    Handle<Button> AddIconButton(const std::string& label, const std::string& icon, Press action,
                                 bool closeAfter = false, int badge = 0, Color color = Color::White());
    void AddLowerIcon(const std::string& icon, Press action);
    Handle<Button> MakeButton(const Handle<Object>& pattern, const Handle<Object>& container, Press action,
                              bool closeAfter);
    void ClearViews();
    /// Shows the "menu" advertisement, then closes.
    void CloseWithAd();
};

}  // namespace quillora::gameui
