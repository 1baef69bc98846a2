/*
 * Registers the element kinds and, when a lobby window opens or becomes the top one again, has the
 * lobby's UIManager change or hide the header and footer to match.
 */
#include "ui/elements/ksui_kinds.h"

#include "platform/scene/component_type.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::ui {

REGISTER_COMPONENT(KSUIWindow, KSUIBase);
REGISTER_COMPONENT(KSUIHeader, KSUIBase);
REGISTER_COMPONENT(KSUIFooter, KSUIBase);
REGISTER_COMPONENT(KSUIComponent, KSUIBase);
REGISTER_COMPONENT(KSUIGameWindow, KSUIBase);
REGISTER_COMPONENT(KSUIGameComponent, KSUIBase);

void KSUIWindow::Describe(ComponentType<KSUIWindow>& type) {
    type.Field("header", &KSUIWindow::header).Field("footer", &KSUIWindow::footer);
}

void KSUIWindow::Open() {
    KSUIBase::Open();
    ShowHeaderAndFooter();
}

void KSUIWindow::ShowHeaderAndFooter() const {
    // Without a lobby the window still opens; only the bars are left alone.
    if (!UIManager::IsInstantiated()) {
        return;
    }
    UIManager& lobby = *UIManager::Instance();
    header ? lobby.ChangeHeader(*header) : lobby.HideHeaders();
    footer ? lobby.ChangeFooter(*footer) : lobby.HideFooters();
}

}  // namespace quillora::ui
