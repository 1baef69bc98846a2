/*
 * Shows a message and runs one of two callbacks, depending on the button pressed. Remap fills the
 * labels and connects the buttons, each with the key of its callback. A press leads to Answer,
 * which looks that key up in the parameters, calls what it finds and closes. The loading dialog
 * adds no behaviour of its own.
 */
#include "ui/dialogs/modal_message.h"

#include <algorithm>

#include "foundation/extensions/objects.h"
#include "foundation/extensions/widgets.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::ui {

REGISTER_COMPONENT(ModalMessage, KSUIModal);
REGISTER_COMPONENT(ModalLoading, KSUIModal);

Handle<ModalMessage> ModalMessage::Show(Params param) {
    Handle<ModalMessage> modal = GlobalSceneManager::ShowInStoryOrLobby<ModalMessage>(ModalName::MODAL_MESSAGE());
    if (modal) {
        // The parameters are handed over only after opening, which is in time because Remap reads
        // them a frame later.
        modal->Initialize(param, {});
    }
    return modal;
}

Handle<ModalMessage> ModalMessage::Show(const std::string& message, const std::string& title, Action cbOk,
                                        Action cbCancel) {
    return Show({{"message", message}, {"title", title}, {"cbOk", cbOk}, {"cbCancel", cbCancel}});
}

void ModalMessage::Remap() {
    const ParamView& data = Data();
    if (const Handle<Text> title = Child<Text>(Owner(), LBL_TITLE)) {
        title->SetText(data.Text("title"));
        title->Owner().SetActive(!title->GetText().empty());
    }
    if (data.Get<bool>("canBeClosed")) {
        canBeClosed = true;
        // Works without a "cbCancel" too: Answer then has nothing to call and just closes.
        OnClick(Child<Button>(Owner(), BTN_BLOCK), "cbCancel");
    }
    SetText(Child<Text>(Owner(), LBL_MESSAGE), data.Text("message"));
    const Handle<Button> ok = Child<Button>(Owner(), BTN_OK);
    OnClick(ok, "cbOk");
    const Handle<Button> cancel = Child<Button>(Owner(), BTN_CANCEL);
    // Tests the callback and not the key, because the longer Show always passes "cbCancel", even
    // when it is empty.
    const bool cancellable = data.Get<Action>("cbCancel") != nullptr;
    if (cancel) {
        cancel->Owner().SetActive(cancellable);
    }
    OnClick(cancel, "cbCancel");
    // With OK as the only answer, Escape gives it too, as it would give the cancel beside it.
    if (ok && (!cancel || !cancellable) && std::ranges::find(ok->keys, Key::Escape) == ok->keys.end()) {
        ok->keys.push_back(Key::Escape);
    }
}

void ModalMessage::OnClick(const Handle<Button>& button, const char* callbackKey) {
    if (button) {
        // Captures the pointer, not a copy of the key, so the key must outlive the connection; the
        // string literals passed here do.
        button->onClick.Connect(*this, [this, callbackKey] { Answer(callbackKey); });
    }
}

void ModalMessage::Answer(const char* callbackKey) {
    // A second press while the dialog closes must not answer twice.
    if (IsClosing()) {
        return;
    }
    CallIfSet(Data().Get<Action>(callbackKey));
    Hide();
}

}  // namespace quillora::ui
