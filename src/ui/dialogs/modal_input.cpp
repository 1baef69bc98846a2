/*
 * Asks for one text and hands it to a callback. Show packs the arguments into parameters, and Init
 * reads them back, fills the labels and the field and connects the signals. From then on each edit
 * goes into m_text and through the validator, which enables or disables OK. OnOk passes on m_text,
 * not the field's own value, so m_text must follow every change.
 */
#include "ui/dialogs/modal_input.h"

#include "foundation/extensions/objects.h"
#include "foundation/extensions/widgets.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::ui {
namespace {

/// Sets a label and shows it only when it says something.
void ShowLine(const Handle<Text>& label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
        // Reads the text back from the label, so the text has to be set first.
        label->Owner().SetActive(!label->GetText().empty());
    }
}

}  // namespace

void ModalInput::Describe(ComponentType<ModalInput>& type) {
    type.Method("OnOk", &ModalInput::OnOk).Method("OnCancel", &ModalInput::OnCancel);
}
REGISTER_COMPONENT(ModalInput, KSUIModal);

Handle<ModalInput> ModalInput::Show(Params paramList, ResultCallback callback, bool hideOthers) {
    return GlobalSceneManager::ShowInStoryOrLobby<ModalInput>(ModalName::MODAL_INPUT(), paramList, std::move(callback),
                                                              hideOthers);
}

Handle<ModalInput> ModalInput::Show(const std::string& message, const std::string& title,
                                    const std::string& defaultValue, TextCallback onFinish, bool hideOthers) {
    // Passes neither a validator nor "allowHide", so OK accepts every text and the backdrop closes
    // the dialog.
    return Show({{"title", title}, {"message", message}, {"defaultValue", defaultValue}, {"cbOk", onFinish}}, {},
                hideOthers);
}

void ModalInput::Remap() {
    GenericBtnsMap();
    m_okButton = Child<Button>(Owner(), "m_okButton");
    if (m_okButton) {
        m_okButton->onClick.Connect(*this, [this] { OnOk(); });
    }
    m_title = Child<Text>(Owner(), "m_title");
    m_message = Child<Text>(Owner(), "m_message");
    m_inputField = Child<InputField>(Owner(), "m_inputField");
}

void ModalInput::Init() {
    // Remap also connects OK to OnOk, so it is skipped when the button is already known; a second
    // run would add a second connection.
    if (!m_okButton) {
        Remap();
    }
    const ParamView& data = Data();
    cbOK = data.Get<TextCallback>("cbOk");
    validateFunc = data.Get<TextPredicate>("validateFunc");
    const Param* hide = data.TryGetValue("allowHide");
    // Only an explicit false forbids hiding. A missing key, or a value that holds no bool, counts
    // as true.
    allowHide = !hide || !hide->As<bool>() || *hide->As<bool>();
    m_text = data.Text("defaultValue");

    ShowLine(m_title, data.Text("title"));
    ShowLine(m_message, data.Text("message"));
    if (m_inputField) {
        if (const auto placeholder =
                m_inputField->placeholder ? m_inputField->placeholder->Owner().GetComponent<Text>() : nullptr) {
            placeholder->SetText(data.Text("placeholder"));
        }
        // The first text is set silently because m_text already holds it; the validator runs once
        // at the end instead.
        m_inputField->SetValueWithoutNotify(m_text);
        m_inputField->onValueChanged.Connect(*this, [this](const std::string& text) {
            m_text = text;
            ValidateInputField();
        });
    }
    // Only now that the validator and the first text are known: OK must not start enabled for a text it rejects.
    ValidateInputField();

    BtnBlock = Child<Button>(Owner(), BTN_BLOCK);
    if (BtnBlock) {
        BtnBlock->onClick.Connect(*this, [this] { OnCancel(); });
    }
}

void ModalInput::ValidateInputField() {
    if (m_okButton) {
        m_okButton->SetInteractable(!validateFunc || validateFunc(m_text));
    }
}

void ModalInput::OnOk() {
    if (IsClosing()) {
        return;
    }
    // The callback runs before Hide, while the dialog is still open. Without one, OK just closes.
    CallIfSet(cbOK, m_text);
    Log::Debug("Input onOk was {}", cbOK ? "notNull" : "null");
    Hide();
}

void ModalInput::OnCancel() {
    // Closes without calling cbOK, so the entered text is dropped.
    if (allowHide && !IsClosing()) {
        Hide();
    }
}

}  // namespace quillora::ui
