/*
 * Shows one text in a small story pop-up and hands the player's choice to callbacks. A Configure
 * method stores the callbacks and picks which wrap is visible, and each button handler discards
 * the callback that lost and hides the pop-up. The remaining callback is called from OnFinal. The
 * second modal here only registers its fields.
 */
#include "gameui/legacy/popup_ui.h"

#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"

namespace quillora::gameui {
namespace {

void ShowIf(const Handle<Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void PopupUI::Describe(ComponentType<PopupUI>& type) {
    type.Field("m_message", &PopupUI::m_message)
        .Field("m_confirmMessage", &PopupUI::m_confirmMessage)
        .Field("ConfirmWrap", &PopupUI::ConfirmWrap)
        .Field("MessageWrap", &PopupUI::MessageWrap)
        .Method("OnOk", &PopupUI::OnOk)
        .Method("OnCancel", &PopupUI::OnCancel);
}
REGISTER_COMPONENT(PopupUI, ui::KSUIModal);

void PopupUI::Init() {
    if (!Data().ContainsKey("message")) {
        return;
    }
    const std::string message = Data().Text("message");
    // Both texts are filled, because Init does not look at which wrap is shown.
    for (const Handle<Text>& text : {m_message, m_confirmMessage}) {
        if (text) {
            text->SetText(message);
        }
    }
}

// With no cancel callback stored, OnFinal leaves ok in place, so closing a confirmation without a
// button still runs it.
void PopupUI::ConfigureConfirm(Action ok) {
    m_okCB = std::move(ok);
    m_cancelCB = nullptr;
    ShowIf(ConfirmWrap, true);
    ShowIf(MessageWrap, false);
}

void PopupUI::ConfigureMessage(Action ok, Action cancel) {
    m_okCB = std::move(ok);
    m_cancelCB = std::move(cancel);
    ShowIf(MessageWrap, true);
    ShowIf(ConfirmWrap, false);
}

void PopupUI::OnOk() {
    m_cancelCB = nullptr;
    Hide();
}

void PopupUI::OnCancel() {
    m_okCB = nullptr;
    Hide();
}

void PopupUI::OnFinal() {
    // Closed by neither button, the pop-up counts as cancelled.
    if (m_okCB && m_cancelCB) {
        m_okCB = nullptr;
    }
    // Both members are emptied before either callback runs, so one that configures this pop-up
    // again does not have its new callbacks wiped.
    const Action ok = std::exchange(m_okCB, nullptr);
    const Action cancel = std::exchange(m_cancelCB, nullptr);
    CallIfSet(ok);
    CallIfSet(cancel);
    KSUIModal::OnFinal();
}

void CharacterCustomizationUI::Describe(ComponentType<CharacterCustomizationUI>& type) {
    type.Field("scroll", &CharacterCustomizationUI::scroll)
        .Field("BaseButton", &CharacterCustomizationUI::BaseButton)
        .Field("CharacterContainer", &CharacterCustomizationUI::CharacterContainer);
}
REGISTER_COMPONENT(CharacterCustomizationUI, ui::KSUIModal);

}  // namespace quillora::gameui
