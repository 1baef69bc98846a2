#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Text;
}

namespace quillora::gameui {

/// A small pop-up of the story in two kinds: a confirmation with OK only, and a message with OK and cancel. Whatever
/// closes it, at most one of its callbacks runs.
class PopupUI : public ui::KSUIModal {
public:
    static void Describe(ComponentType<PopupUI>& type);

    void Init() override;
    void ConfigureConfirm(Action ok);
    void ConfigureMessage(Action ok, Action cancel);
    void OnOk();
    void OnCancel();
    void OnFinal() override;

    Handle<Text> m_message;
    Handle<Text> m_confirmMessage;
    Handle<Object> ConfirmWrap;
    Handle<Object> MessageWrap;

private:
    Action m_okCB;
    Action m_cancelCB;
};

/// The character customisation of the first generation of the story's interface. It offers nothing yet.
class CharacterCustomizationUI : public ui::KSUIModal {
public:
    static void Describe(ComponentType<CharacterCustomizationUI>& type);

    Handle<Object> scroll;
    Handle<Object> BaseButton;
    Handle<Object> CharacterContainer;
};

}  // namespace quillora::gameui
