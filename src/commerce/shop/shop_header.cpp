/*
 * Formats the refill countdown and point amounts, and shows the ruby and ticket counters that
 * accompany the shop and the shortage dialogs. ShopHeader::Show loads a header whose Init adds the
 * counters asked for; the latest header is kept in a shared slot for Close and Current. A counter
 * compares the user's count with the one shown on every update and rewrites its text on a change,
 * and a press opens the shop on its tab. The ticket counter also runs a routine that polls the
 * refill time.
 */
#include "commerce/shop/shop_header.h"

#include <fmt/format.h>

#include "commerce/shop/modal_shop.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/strings.h"
#include "foundation/extensions/widgets.h"
#include "platform/animation/tween.h"
#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/elements/ksui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::commerce {
namespace {

// Half of the countdown's one-second step, so the text keeps up with the seconds without work on
// every frame.
constexpr double REFRESH_SECONDS = 0.5;
constexpr const char* POINTS_AMOUNT = "POINTS_AMOUNT";

struct HeaderSlot {
    Handle<ShopHeader> instance;
};

}  // namespace

// 3725 seconds give "01:02:05": 3725 / 3600 is 1, 3725 / 60 % 60 is 2 and 3725 % 60 is 5. Negative
// times are answered first, since the remainders would come out negative too. The hours field
// stays within 00 to 23.
std::string RefillCountdownText(std::int64_t seconds) {
    if (seconds < 0) {
        return "00:00:00";
    }
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

// With the key missing, 250 becomes "250 pts".
std::string PointsText(std::int64_t points) {
    // A catalogue without the key still gets a readable amount.
    return data::MasterDataManager::ExistI18NKey(POINTS_AMOUNT)
               ? Substitute(data::MasterDataManager::I18N(POINTS_AMOUNT), points)
               : fmt::format("{} pts", points);
}

void ShopHeader::Describe(ComponentType<ShopHeader>& type) {
    type.Field("ShopHeaderContent", &ShopHeader::ShopHeaderContent);
}
REGISTER_COMPONENT(ShopHeader, ui::KSUIHeader);

// A newer header takes the slot over from an older one, so Close and Current reach the latest.
void ShopHeader::OnCreate() {
    Shared<HeaderSlot>().instance = this;
}

Handle<ShopHeader> ShopHeader::Show(Handle<Object> container, bool showTicketsHeader, bool showRubiesHeader,
                                    bool shopCanCloseAll) {
    return ui::KSUIManager::LoadUIBase<ShopHeader>(ui::ENGINE_V1_COMPONENT::SHOP_HEADER(), std::move(container),
                                                   {{"showTicketsHeader", showTicketsHeader},
                                                    {"showRubiesHeader", showRubiesHeader},
                                                    {"shopCanCloseAll", shopCanCloseAll}});
}

void ShopHeader::Close() {
    if (const Handle<ShopHeader> header = Shared<HeaderSlot>().instance) {
        header->HideImmediately();
    }
}

// A header that exists but is inactive counts as none.
Handle<ShopHeader> ShopHeader::Current() {
    const Handle<ShopHeader> header = Shared<HeaderSlot>().instance;
    return header && header->Owner().IsActive() ? header : nullptr;
}

void ShopHeader::Init() {
    KSUIHeader::Init();
    ChildCache(Owner(), ShopHeaderContent, SHOP_HEADER_CONTENT);
    const bool tickets = Data().Get<bool>("showTicketsHeader");
    const bool rubies = Data().Get<bool>("showRubiesHeader");
    shopCanCloseAll = Data().Get<bool>("shopCanCloseAll", true);
    // Without the content child the counters are placed directly under the header. Rubies are
    // loaded before tickets, which sets their order among the children.
    const Handle<Object> content = ShopHeaderContent ? ShopHeaderContent : Handle<Object>(Owner());
    const ui::Params counters{{"shopCanCloseAll", shopCanCloseAll}};
    if (rubies) {
        ui::KSUIManager::LoadUIBase<HeaderRubyItem>(ui::ENGINE_V2_COMPONENT::HEADER_COUNTER_ITEM(), content, counters);
    }
    if (tickets) {
        ui::KSUIManager::LoadUIBase<HeaderTicketItem>(ui::ENGINE_V2_COMPONENT::HEADER_COUNTER_ITEM(), content,
                                                      counters);
    }
}

void HeaderCounterBase::Describe(ComponentType<HeaderCounterBase>& type) {
    type.Field("BTN_OpenShop", &HeaderCounterBase::BTN_OpenShop)
        .Field("TXT_ItemCounter", &HeaderCounterBase::TXT_ItemCounter)
        .Field("IMG_Icon", &HeaderCounterBase::IMG_Icon)
        .Method("OnOpenShop", &HeaderCounterBase::OnOpenShop);
}
REGISTER_COMPONENT(HeaderCounterBase, ui::KSUIComponent);
REGISTER_COMPONENT(HeaderRubyItem, HeaderCounterBase);

// Subclasses supply the icon, the count and the shop tab; this base finds the widgets and connects
// the button.
void HeaderCounterBase::Init() {
    KSUIComponent::Init();
    ChildCache(Owner(), BTN_OpenShop, BTN_OPEN_SHOP);
    ChildCache(Owner(), TXT_ItemCounter, TXT_ITEM_COUNTER);
    ChildCache(Owner(), IMG_Icon, IMG_ICON);
    if (BTN_OpenShop) {
        // Dropping earlier listeners first keeps a repeated Init from opening the shop twice on
        // one press.
        BTN_OpenShop->onClick.DisconnectAll();
        BTN_OpenShop->onClick.Connect(*this, [this] { OnOpenShop(); });
    }
    if (IMG_Icon) {
        IMG_Icon->sprite = Sprite::LoadResource(IconPath());
    }
    shopCanCloseAll = Data().Get<bool>("shopCanCloseAll", shopCanCloseAll);
    // Zero is a placeholder until ExecuteAfterOneFrame reads the real count.
    ShowCount(0);
}

void HeaderCounterBase::ExecuteAfterOneFrame() {
    KSUIComponent::ExecuteAfterOneFrame();
    if (data::UserDataManager::Instance()) {
        m_shown = Count();
        ShowCount(m_shown);
    }
}

// Text is formatted and set just when the count differs from m_shown, though the comparison runs
// every frame.
void HeaderCounterBase::OnUpdate() {
    if (!data::UserDataManager::Instance()) {
        return;
    }
    const std::int32_t count = Count();
    if (count != m_shown) {
        m_shown = count;
        ShowCount(count);
    }
}

void HeaderCounterBase::ShowCount(std::int32_t count) {
    SetText(TXT_ItemCounter, NumFormat(count));
}

// Needs an existing UserDataManager, which it does not test; the base class checks for one before
// each call to Count.
std::int32_t HeaderRubyItem::Count() const {
    return data::UserDataManager::Instance()->UserStatus().Ruby;
}

void HeaderRubyItem::OnOpenShop() {
    ModalShop::Show(true, shopCanCloseAll, "ruby");
}

void HeaderTicketItem::Describe(ComponentType<HeaderTicketItem>& type) {
    type.Field("m_CoolDownObj", &HeaderTicketItem::m_CoolDownObj)
        .Field("m_CoolDownTime", &HeaderTicketItem::m_CoolDownTime);
}
REGISTER_COMPONENT(HeaderTicketItem, HeaderCounterBase);

std::int32_t HeaderTicketItem::Count() const {
    return data::UserDataManager::Instance()->UserStatus().TicketNum;
}

void HeaderTicketItem::OnOpenShop() {
    ModalShop::Show(true, shopCanCloseAll, "ticket");
}

// The countdown starts hidden, and Refresh shows it once a refill is found running.
void HeaderTicketItem::Init() {
    HeaderCounterBase::Init();
    ChildCache(Owner(), m_CoolDownObj, COUNT_DOWN);
    ChildCache(Owner(), m_CoolDownTime, COUNT_DOWN_TEXT);
    if (m_CoolDownObj) {
        m_CoolDownObj->SetActive(false);
    }
}

// From here on OnEnable may start the routine too; before this point the flag holds it back.
void HeaderTicketItem::ExecuteAfterOneFrame() {
    HeaderCounterBase::ExecuteAfterOneFrame();
    m_refreshWanted = true;
    StartRefresh();
}

void HeaderTicketItem::OnEnable() {
    HeaderCounterBase::OnEnable();
    if (m_refreshWanted) {
        StartRefresh();
    }
}

// Called from two places, so the running test keeps a second polling loop from starting beside the
// first.
void HeaderTicketItem::StartRefresh() {
    if (!m_refresh.IsRunning() && IsActiveAndEnabled()) {
        m_refresh = StartRoutine(Refresh());
    }
}

// Ends when the counter is found disabled; OnEnable starts it again. A missing UserDataManager
// just skips a round, and the loop tries again after the pause.
Routine HeaderTicketItem::Refresh() {
    while (IsActiveAndEnabled()) {
        if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
            const std::int64_t remaining = user->GetTimeTillRefillTicekt();
            if (user->IsRefillingTicket()) {
                OpenOrSetCounter(remaining);
            } else {
                CloseCounter();
            }
        }
        co_await Seconds(REFRESH_SECONDS);
    }
}

void HeaderTicketItem::OpenOrSetCounter(std::int64_t refillTime) {
    if (!m_CoolDownObj) {
        return;
    }
    m_CoolDownObj->SetActive(true);
    if (refillTime >= 0) {
        // The flag makes the grow-in run on opening and not on every poll. The scale is put back
        // to 1 first, because the shrink below takes it to 0.
        if (!counterOpen) {
            counterOpen = true;
            m_CoolDownObj->SetLocalScale(Vec3(1.0f));
            TweenScaleFrom(*m_CoolDownObj, Vec3(0.0f));
        }
        SetText(m_CoolDownTime, RefillCountdownText(refillTime));
        // True when the seconds part is a multiple of 5: 125 gives 5 and then 0, while 123 gives
        // 3.
        if (refillTime % 60 % 5 == 0) {
            Owner().SetLocalScale(Vec3(1.0f));
            PunchScale(*m_CoolDownObj, Vec3(0.2f, 0.3f, 0.0f), {.seconds = 1.0f});
        }
        return;
    }
    SetText(m_CoolDownTime, RefillCountdownText(refillTime));
    // A negative time shows 00:00:00 and shrinks the countdown once; clearing the flag lets a
    // later refill grow it again.
    if (counterOpen) {
        counterOpen = false;
        TweenScaleTo(*m_CoolDownObj, Vec3(0.0f));
    }
}

// Reached when no refill is running; it hides the countdown at once, without the shrink.
void HeaderTicketItem::CloseCounter() {
    if (m_CoolDownObj) {
        m_CoolDownObj->SetActive(false);
    }
}

}  // namespace quillora::commerce
