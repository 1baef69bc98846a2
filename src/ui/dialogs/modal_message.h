#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::ui {

/// A message with OK, and a cancel button when the caller gives "cbCancel". It reads its parameters one frame after it
/// opens: "title", "message", "cbOk", "cbCancel" and "canBeClosed", which lets a press on the backdrop cancel.
class ModalMessage : public KSUIModal {
public:
    static constexpr const char* LBL_TITLE = "title";
    static constexpr const char* LBL_MESSAGE = "message";
    static constexpr const char* BTN_OK = "ok";
    static constexpr const char* BTN_CANCEL = "cancel";
    static constexpr const char* BTN_BLOCK = "block";

    /// In the story while one is played, else in the lobby.
    static Handle<ModalMessage> Show(Params param);
    static Handle<ModalMessage> Show(const std::string& message, const std::string& title, Action cbOk,
                                     Action cbCancel);
    static Handle<ModalMessage> Show(const std::string& message, Action cbOk, Action cbCancel) {
        return Show(message, {}, std::move(cbOk), std::move(cbCancel));
    }

    void ExecuteAfterOneFrame() override { Remap(); }
    void Remap() override;

    bool canBeClosed = false;

private:
    /// Runs the parameter's callback, if it holds one, and closes.
    void Answer(const char* callbackKey);
    void OnClick(const Handle<Button>& button, const char* callbackKey);
};

/// Shows what its template shows until the opener hides it.
class ModalLoading : public KSUIModal {};

}  // namespace quillora::ui
