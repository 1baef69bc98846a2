#pragma once

#include <string>

#include "ui/elements/ksui_base.h"

namespace quillora::ui {

/// What a scene offers so that code anywhere can open dialogs in it. It is implemented by a component.
class IModalInterface {
public:
    virtual ~IModalInterface() = default;

    /// An empty title means none.
    virtual void ShowMessageModal(const std::string& message, const std::string& title, Action cbOk, Action cbCancel,
                                  bool hideOtherModals) = 0;
    virtual void ShowShop(Params param) = 0;
    /// The caller hides the dialog when its work is done.
    virtual Handle<KSUIBase> ShowLoading(bool hideOtherModals) = 0;
    virtual Handle<KSUIBase> ShowModal(const std::string& name, Params param, ResultCallback callback,
                                       bool hideOtherModals) = 0;
};

}  // namespace quillora::ui
