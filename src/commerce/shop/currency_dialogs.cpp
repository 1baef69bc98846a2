/*
 * Runs four dialogs about the player's currencies: two that report a shortage and lead to the
 * shop, and two that announce a grant. A shortage dialog finds its children, connects its buttons
 * and puts a one-currency ShopHeader into itself in Init, then takes a header down in OnDestroy.
 * Texts passed by the opener are read from Data() later than Init, in ExecuteAfterOneFrame. The
 * ticket dialog also polls UserDataManager in OnUpdate to drive its countdown.
 */
#include "commerce/shop/currency_dialogs.h"

#include "commerce/shop/modal_shop.h"
#include "commerce/shop/shop_header.h"
#include "data/user/user_data_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/widgets.h"
#include "platform/animation/tween.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::commerce {
void ModalNotEnoughRuby::Describe(ComponentType<ModalNotEnoughRuby>& type) {
    type.Field("m_Title", &ModalNotEnoughRuby::m_Title)
        .Field("BtnGetMore", &ModalNotEnoughRuby::BtnGetMore)
        .Field("BtnCancel", &ModalNotEnoughRuby::BtnCancel);
}
REGISTER_COMPONENT(ModalNotEnoughRuby, ui::KSUIModal);

// Remap has to come before the steps below, since they use the handles it fills. The title stays
// blank until ExecuteAfterOneFrame, and for good if the opener passed none.
void ModalNotEnoughRuby::Init() {
    KSUIModal::Init();
    Remap();
    SetText(m_Title, "");
    if (BtnGetMore) {
        BtnGetMore->onClick.Connect(*this, [this] { OpenShop(); });
    }
    HideOnClick(BtnCancel);
    // The flags ask for no ticket counter, a ruby counter, and a shop without its close button
    // when that counter opens one.
    ShopHeader::Show(Owner(), false, true, false);
}

void ModalNotEnoughRuby::Remap() {
    ChildCache(Owner(), m_Title, TITLE);
    ChildCache(Owner(), BtnGetMore, BTN_GET_MORE);
    ChildCache(Owner(), BtnCancel, BTN_CANCEL);
}

void ModalNotEnoughRuby::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    if (Data().ContainsKey("title")) {
        SetText(m_Title, Data().Text("title"));
    }
}

void ModalNotEnoughRuby::OpenShop() {
    ModalShop::Show(true, false, "ruby");
}

// Close acts on the header in the shared slot, the latest one created, rather than on a handle
// kept by this dialog.
void ModalNotEnoughRuby::OnDestroy() {
    ShopHeader::Close();
    KSUIModal::OnDestroy();
}

void ModalNotEnoughTicket::Describe(ComponentType<ModalNotEnoughTicket>& type) {
    type.Field("BtnGetMore", &ModalNotEnoughTicket::BtnGetMore)
        .Field("BtnCancel", &ModalNotEnoughTicket::BtnCancel)
        .Field("m_CoolDownTime", &ModalNotEnoughTicket::m_CoolDownTime)
        .Field("m_CoolDownObj", &ModalNotEnoughTicket::m_CoolDownObj);
}
REGISTER_COMPONENT(ModalNotEnoughTicket, ui::KSUIModal);

void ModalNotEnoughTicket::Init() {
    KSUIModal::Init();
    Remap();
    if (m_CoolDownObj) {
        m_CoolDownObj->SetActive(false);
    }
    if (BtnGetMore) {
        BtnGetMore->onClick.Connect(*this, [this] { OpenShop(); });
    }
    HideOnClick(BtnCancel);
    ShopHeader::Show(Owner(), true, false, false);
}

void ModalNotEnoughTicket::Remap() {
    ChildCache(Owner(), m_header, HEADER);
    ChildCache(Owner(), BtnGetMore, BTN_GET_MORE);
    ChildCache(Owner(), BtnCancel, BTN_CANCEL);
    ChildCache(Owner(), m_CoolDownTime, COOL_DOWN_TIME);
    ChildCache(Owner(), m_CoolDownObj, COOL_DOWN_OBJ);
}

// Shows the countdown while a refill runs. A negative time still shows it, as 00:00:00, but skips
// the animations below.
void ModalNotEnoughTicket::OnUpdate() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (!user || !m_CoolDownObj) {
        return;
    }
    if (!user->IsRefillingTicket()) {
        m_CoolDownObj->SetActive(false);
        return;
    }
    m_CoolDownObj->SetActive(true);
    const std::int64_t remaining = user->GetTimeTillRefillTicekt();
    if (remaining < 0) {
        SetText(m_CoolDownTime, RefillCountdownText(remaining));
        return;
    }
    // The exchange answers the old value: false on the first pass, which starts the grow-in, and
    // true from then on, so it runs once per dialog.
    if (!std::exchange(m_opened, true)) {
        m_CoolDownObj->SetLocalScale(Vec3(1.0f));
        TweenScaleFrom(*m_CoolDownObj, Vec3(0.0f));
    }
    SetText(m_CoolDownTime, RefillCountdownText(remaining));
    if (remaining % 60 % 5 == 0) {
        Owner().SetLocalScale(Vec3(1.0f));
        PunchScale(*m_CoolDownObj, Vec3(0.2f, 0.3f, 0.0f), {.seconds = 1.0f});
    }
}

void ModalNotEnoughTicket::OpenShop() {
    ModalShop::Show(true, false, "ticket");
}

void ModalNotEnoughTicket::OnDestroy() {
    ShopHeader::Close();
    KSUIModal::OnDestroy();
}

void ModalRubyPrize::Describe(ComponentType<ModalRubyPrize>& type) {
    type.Field("m_Message", &ModalRubyPrize::m_Message)
        .Field("m_Title", &ModalRubyPrize::m_Title)
        .Method("OnOK", &ModalRubyPrize::OnOK);
}
REGISTER_COMPONENT(ModalRubyPrize, ui::KSUIModal);

void ModalRubyPrize::Init() {
    KSUIModal::Init();
    SetText(m_Message, "");
}

// Without cbOk or message nothing is taken over, not even a title: the message stays blank and
// OnOK just hides the dialog.
void ModalRubyPrize::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    // The key must be there, though its callback may be null.
    if (!Data().ContainsKey("cbOk") || !Data().ContainsKey("message")) {
        return;
    }
    SetText(m_Message, Data().Text("message"));
    if (Data().ContainsKey("title")) {
        SetText(m_Title, Data().Text("title"));
    }
    cbOk = Data().Get<Action>("cbOk");
}

// The closing test keeps a second press during the hide from running the callback again.
void ModalRubyPrize::OnOK() {
    if (IsClosing()) {
        return;
    }
    CallIfSet(cbOk);
    Hide();
}

REGISTER_COMPONENT(ModalTicketPrize, ui::KSUIModal);

// Without a lobby canvas the dialog stays under its present parent. Scale and position are set
// after the move because they are relative to the new parent. The canvas's child count then
// includes this dialog: with four children the index is 3, the last.
void ModalTicketPrize::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    if (const Handle<Object> canvas = lobby ? lobby->CanvasRoot() : nullptr) {
        Object& self = Owner();
        self.SetParent(canvas);
        self.SetLocalScale(Vec3(1.0f));
        self.SetLocalPosition(Vec3(0.0f));
        // Drawn over the screens, and pressed although the canvas takes no presses while a dialog is open.
        self.SetSiblingIndex(canvas->ChildCount() - 1);
        self.GetOrAddComponent<CanvasGroup>().ignoreParentGroups = true;
    }
}

}  // namespace quillora::commerce
