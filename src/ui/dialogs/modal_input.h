#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class InputField;
class Text;
}  // namespace quillora::inline platform

namespace quillora::ui {

/// One line of text to enter: "title", "message", "placeholder", "defaultValue", "cbOk" told the text, and
/// "validateFunc" deciding whether OK can be pressed. Unless "allowHide" is false, the backdrop closes it.
class ModalInput : public KSUIModal {
public:
    static constexpr const char* BTN_BLOCK = "block";

    static void Describe(ComponentType<ModalInput>& type);

    /// In the story while one is played, else in the lobby.
    static Handle<ModalInput> Show(Params paramList, ResultCallback callback = {}, bool hideOthers = true);
    static Handle<ModalInput> Show(const std::string& message, const std::string& title,
                                   const std::string& defaultValue, TextCallback onFinish, bool hideOthers);

    void Init() override;
    void Remap() override;
    /// OK can be pressed exactly when there is no validator, or it accepts the text.
    void ValidateInputField();
    void OnOk();
    void OnCancel();

    Handle<Text> m_title;
    Handle<Text> m_message;
    Handle<InputField> m_inputField;
    Handle<Button> m_okButton;
    Handle<Button> BtnBlock;
    TextCallback cbOK;
    TextPredicate validateFunc;
    /// The text as last entered.
    std::string m_text;
    bool allowHide = true;
};

}  // namespace quillora::ui
