#pragma once

#include <map>
#include <typeinfo>

#include "ui/elements/ksui_manager.h"
#include "ui/elements/ksui_modal.h"
#include "ui/hosts/modal_interface.h"

namespace quillora::ui {

/// A stack of dialogs, as the lobby and the story scene each keep one. It numbers them, hides those below a new one,
/// resumes the top one when another ends, shows its overlay, and keeps the canvas below from taking input meanwhile.
class ModalHost : public Component, public IModalInterface {
public:
    static void Describe(ComponentType<ModalHost>& type);

    /// These answer nothing when the template's element is not a modal, or not a T.
    Handle<KSUIBase> ShowModal(const std::string& name, Params param = {}, ResultCallback callback = {},
                               bool hideOtherModals = true) override;
    template <class T>
    Handle<T> ShowModal(const std::string& name, Params param = {}, ResultCallback callback = {},
                        bool hideOtherModals = true) {
        Handle<T> modal = KSUIManager::LoadUIBase<T>(name, m_ModalObj, {}, false);
        if (modal) {
            modal->HideOtherModals = hideOtherModals;
            ShowModal(*modal, param, std::move(callback));
        }
        return modal;
    }
    /// Stacks a modal that is already loaded.
    Handle<KSUIBase> ShowModal(KSUIModal& modal, Params param, ResultCallback callback);

    /// A message always hides the other modals, whatever the flag says.
    void ShowMessageModal(const std::string& message, const std::string& title = {}, Action cbOk = {},
                          Action cbCancel = {}, bool hideOtherModals = true) override;
    void ShowInputModal(const std::string& message, TextCallback cbOk, TextPredicate validateFunc = {},
                        const std::string& placeholder = {}, const std::string& defaultValue = {});
    Handle<KSUIBase> ShowLoading(bool hideOtherModals = true) override;
    void ShowShop(Params param) override;

    /// Takes an ending modal off the stack, and shows the top one again. For KSUIModal::OnFinal only; a number that is
    /// not on this stack is passed over.
    virtual void HideModal(int order);
    /// Ends the active modals at once; those that are covered are destroyed without their callbacks.
    void CloseAllModals();
    /// Whether a modal of exactly that class is open and not covered.
    bool IsModalActivated(const std::type_info& type) const;

    void SwitchUIState(KSUIBase::OVERLAY_TYPE type);
    /// Makes the modal layer visible and usable, or neither.
    void EnableModal(bool enabled);
    /// Switches the whole interface on or off.
    virtual void Activate(bool value);

    /// The parent of every dialog of this host.
    Handle<Object> ModalLayer() const { return m_ModalObj; }
    /// The root of what the dialogs cover, which takes no input while one is open.
    Handle<Object> CanvasRoot() const { return m_CanvasObj; }

protected:
    /// Sets a layer's alpha to 1 or 0 along with whether it can be used.
    static void EnableLayer(Object& layer, bool enabled);
    void SetCanvasTakesInput(bool takesInput);
    /// Takes the modal of that number off the stack, if it is there, and shows and resumes the top one, or gives the
    /// canvas its input back when none is left.
    void Unstack(int order);
    /// Destroys everything on the modal layer, running no callbacks.
    void DropModals();

    /// The modal layer lies outside the canvas root, and is drawn after the camera's effects.
    Handle<Object> m_ModalObj;
    Handle<Object> m_CanvasObj;
    Handle<Object> UICamera;
    std::map<int, Handle<KSUIModal>> m_modals;
};

}  // namespace quillora::ui
