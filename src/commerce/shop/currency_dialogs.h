#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class Text;
}  // namespace quillora::inline platform

namespace quillora::commerce {

/// Tells that a choice needs more rubies, shows the ruby counter and leads to the ruby tab.
class ModalNotEnoughRuby : public ui::KSUIModal {
public:
    static constexpr const char* TITLE = "TxtTitle";
    static constexpr const char* BTN_GET_MORE = "BtnGetMore";
    static constexpr const char* BTN_CANCEL = "block";

    static void Describe(ComponentType<ModalNotEnoughRuby>& type);

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;
    void OpenShop();

    Handle<Text> m_Title;
    Handle<Button> BtnGetMore;
    Handle<Button> BtnCancel;

protected:
    void OnDestroy() override;
};

/// Tells that a chapter needs a ticket, counts down to the next free one and leads to the ticket tab.
class ModalNotEnoughTicket : public ui::KSUIModal {
public:
    static constexpr const char* HEADER = "ShopHeader";
    static constexpr const char* BTN_GET_MORE = "BtnGetMore";
    static constexpr const char* COOL_DOWN_OBJ = "CoolDownObj";
    static constexpr const char* COOL_DOWN_TIME = "CoolDownTime";
    static constexpr const char* BTN_CANCEL = "block";

    static void Describe(ComponentType<ModalNotEnoughTicket>& type);

    void Init() override;
    void Remap() override;
    void OpenShop();

    Handle<Button> BtnGetMore;
    Handle<Button> BtnCancel;
    Handle<Text> m_CoolDownTime;
    Handle<Object> m_CoolDownObj;
    Handle<Object> m_header;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool m_opened = false;
};

/// Announces rubies that the server granted; its OK runs the caller's callback.
class ModalRubyPrize : public ui::KSUIModal {
public:
    static void Describe(ComponentType<ModalRubyPrize>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void OnOK();

    Handle<Text> m_Message;
    Handle<Text> m_Title;

private:
    Action cbOk;
};

/// Announces tickets; it moves itself onto the lobby's canvas.
class ModalTicketPrize : public ui::KSUIModal {
public:
    void ExecuteAfterOneFrame() override;
};

}  // namespace quillora::commerce
