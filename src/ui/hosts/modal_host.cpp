/*
 * Keeps the open dialogs in a map from order number to modal, so that the last entry is the top
 * one. Opening by name loads the modal and goes on to the overload that takes a KSUIModal, which
 * numbers, stacks and initialises it. An ending modal comes back through HideModal to Unstack,
 * which brings up the next one. The camera effects and the canvas's input follow the stack, and
 * are released when it empties.
 */
#include "ui/hosts/modal_host.h"

#include "foundation/extensions/objects.h"
#include "platform/render/image_effects.h"
#include "platform/widgets/canvas.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::ui {
namespace {

using OVERLAY_TYPE = KSUIBase::OVERLAY_TYPE;

bool HidingIsOff() {
    return GlobalSceneManager::overrideBackHidingModals() == GlobalSceneManager::HidingModalsOverride::FALSE;
}

}  // namespace

void ModalHost::Describe(ComponentType<ModalHost>& type) {
    type.Field("m_ModalObj", &ModalHost::m_ModalObj)
        .Field("m_CanvasObj", &ModalHost::m_CanvasObj)
        .Field("UICamera", &ModalHost::UICamera);
}
REGISTER_COMPONENT(ModalHost, Component);

Handle<KSUIBase> ModalHost::ShowModal(const std::string& name, Params param, ResultCallback callback,
                                      bool hideOtherModals) {
    return ShowModal<KSUIModal>(name, param, std::move(callback), hideOtherModals);
}

Handle<KSUIBase> ModalHost::ShowModal(KSUIModal& modal, Params param, ResultCallback callback) {
    // Destroyed modals are dropped first, since the loop below dereferences the entries and the
    // new number builds on the last one. With 1 and 3 alive the new modal gets 4; on an empty
    // stack it gets 1.
    std::erase_if(m_modals, [](const auto& entry) { return !entry.second; });
    modal.Order = m_modals.empty() ? 1 : m_modals.rbegin()->first + 1;
    if (modal.HideOtherModals && !HidingIsOff()) {
        for (const auto& [order, open] : std::map(m_modals)) {
            open->Owner().SetActive(false);
        }
    }
    // Stacked before it is initialised, because a modal that ends while opening can be taken off
    // by HideModal only if its number is already here.
    m_modals[modal.Order] = modal;
    KSUIManager::InitialiseUI(modal, param, std::move(callback));
    // A modal may end itself while it opens; the stack has then already been put right.
    if (modal.IsAlive()) {
        SwitchUIState(modal.OverlayType);
        SetCanvasTakesInput(false);
    }
    return modal;
}

void ModalHost::ShowMessageModal(const std::string& message, const std::string& title, Action cbOk, Action cbCancel,
                                 bool /*hideOtherModals*/) {
    // A callback that was not given becomes a null Param, not an empty Action.
    ShowModal(ModalName::MODAL_MESSAGE(),
              {{"title", title}, {"message", message}, {"cbOk", cbOk}, {"cbCancel", cbCancel}});
}

void ModalHost::ShowInputModal(const std::string& message, TextCallback cbOk, TextPredicate validateFunc,
                               const std::string& placeholder, const std::string& defaultValue) {
    ShowModal(ModalName::MODAL_INPUT(), {{"cbOk", cbOk},
                                         {"message", message},
                                         {"placeholder", placeholder},
                                         {"defaultValue", defaultValue},
                                         {"validateFunc", validateFunc}});
}

Handle<KSUIBase> ModalHost::ShowLoading(bool hideOtherModals) {
    return ShowModal(ModalName::MODAL_LOADING(), {}, {}, hideOtherModals);
}

void ModalHost::ShowShop(Params param) {
    ShowModal(ModalName::MODAL_SHOP(), param);
}

void ModalHost::HideModal(int order) {
    // Every ending modal reports to every host, so a number that is not this host's is the usual case.
    if (m_modals.contains(order)) {
        Unstack(order);
    }
}

void ModalHost::Unstack(int order) {
    // Dead entries go along with the ending one, so the last entry left can be dereferenced. If 3
    // of 1, 2, 3 ends, 2 is activated, gets its overlay back and is resumed.
    std::erase_if(m_modals, [order](const auto& entry) { return entry.first == order || !entry.second; });
    if (m_modals.empty()) {
        SetCanvasTakesInput(true);
        SwitchUIState(OVERLAY_TYPE::NONE);
        return;
    }
    const Handle<KSUIModal> top = m_modals.rbegin()->second;
    top->Owner().SetActive(true);
    SwitchUIState(top->OverlayType);
    top->Resume();
}

void ModalHost::CloseAllModals() {
    if (HidingIsOff()) {
        return;
    }
    // Walks a copy, as ending a modal changes the stack. Lower numbers come first: with 1 covered
    // by 2, 1 is skipped as inactive, and is not reached again when the end of 2 uncovers it;
    // DropModals then destroys it.
    for (const auto& [order, modal] : std::map(m_modals)) {
        if (modal && m_modals.contains(order) && modal->Owner().IsActiveSelf()) {
            modal->HideImmediately();
        }
    }
    DropModals();
}

bool ModalHost::IsModalActivated(const std::type_info& type) const {
    return std::ranges::any_of(m_modals, [&](const auto& entry) {
        // The null test comes first because typeid on a dereferenced null pointer throws.
        const KSUIModal* modal = entry.second.Get();
        return modal && typeid(*modal) == type && modal->Owner().IsActive();
    });
}

void ModalHost::SwitchUIState(OVERLAY_TYPE type) {
    const Handle<ScreenOverlay> overlay = UICamera ? UICamera->GetComponent<ScreenOverlay>() : nullptr;
    const Handle<BlurEffect> blur = UICamera ? UICamera->GetComponent<BlurEffect>() : nullptr;
    // Both effects must be on the camera, or neither is touched. GRAY_BLUR turns on both and NONE
    // turns both off.
    if (!overlay || !blur) {
        return;
    }
    overlay->SetEnabled(type == OVERLAY_TYPE::GRAY || type == OVERLAY_TYPE::GRAY_BLUR);
    blur->SetEnabled(type == OVERLAY_TYPE::BLUR || type == OVERLAY_TYPE::GRAY_BLUR);
    // The blur holds the screen as it was when it came on; a dialog that comes to the top shows the screen as it is.
    blur->Refresh();
}

void ModalHost::EnableModal(bool enabled) {
    EnableLayer(*m_ModalObj, enabled);
}

void ModalHost::Activate(bool value) {
    if (const Handle<Camera> camera = UICamera ? UICamera->GetComponent<Camera>() : nullptr) {
        camera->SetEnabled(value);
    }
    EnableModal(value);
}

void ModalHost::EnableLayer(Object& layer, bool enabled) {
    CanvasGroup& group = layer.GetOrAddComponent<CanvasGroup>();
    group.alpha = enabled ? 1.0f : 0.0f;
    group.interactable = enabled;
}

void ModalHost::SetCanvasTakesInput(bool takesInput) {
    if (m_CanvasObj) {
        m_CanvasObj->GetOrAddComponent<CanvasGroup>().blocksRaycasts = takesInput;
    }
}

void ModalHost::DropModals() {
    DestroyChildren(*m_ModalObj);
    m_modals.clear();
    // Unstack does not run here, so the overlay and the canvas input are reset directly.
    SwitchUIState(OVERLAY_TYPE::NONE);
    SetCanvasTakesInput(true);
}

}  // namespace quillora::ui
