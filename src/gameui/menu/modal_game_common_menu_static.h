#pragma once

#include <string>

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class Image;
}  // namespace quillora::inline platform

namespace quillora::gameui {

/// The menu that the HUD opens over the story. Its buttons come from its template and each names its action: a
/// button "BtnShop" passed to OnSquareBtnClick opens the shop. Every action opens something over the menu or leaves
/// the story; closing the menu shows the "menu" advertisement, unless the season picker was chosen.
class ModalGameCommonMenuStatic : public ui::KSUIModal {
public:
    static constexpr int LANG_RU = 6;

    static void Describe(ComponentType<ModalGameCommonMenuStatic>& type);

    static Handle<ModalGameCommonMenuStatic> Show();

    void Init() override;
    void OnSquareBtnClick(Handle<Button> button);
    /// The action of a button's name, which is the name without its first three characters.
    void RunAction(const std::string& action);

    void OnOpenShop();
    void OnRestart();
    void OnMoreStories();
    void OnOpenMinigames();
    void OpenChangeName();
    void RegisterEmail();
    void OpenRecommend();

    Handle<Button> btnSeasons;
    Handle<Button> btnProfile;
    Handle<Button> btnVK;
    Handle<Image> IMG_MiniGameAlert;
    bool skipAdPopup = false;

protected:
    void OnDestroy() override;
};

}  // namespace quillora::gameui
