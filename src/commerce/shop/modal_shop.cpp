/*
 * Opens the shop, fills its tabs from the master data and keeps its counters current. Show passes
 * the options as Params; Init claims the shared slot and connects the buttons; a frame later the
 * products are requested if the store is not initialised, and then the requested tab is selected.
 * SetTab and toggle presses meet in OnTabChange, which reloads the rows through LoadItems when the
 * tab's name differs from the current one. Rows receive m_OnActivity, so their activity comes back
 * as a counter refresh plus the opener's own callback.
 */
#include "commerce/shop/modal_shop.h"

#include <fmt/format.h>

#include "api/api_manager.h"
#include "commerce/ads/ad_manager.h"
#include "commerce/shop/shop_header.h"
#include "commerce/shop/shop_rows.h"
#include "commerce/store/purchase_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/widgets.h"
#include "gameui/game_ui_manager.h"
#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/toggle.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::commerce {
namespace {

// Values of a product's AssetGroupId; LoadItems matches them to decide which products belong to
// the ruby tab and which to the ticket tab.
constexpr int RUBY_GROUP = 2;
constexpr int TICKET_GROUP = 3;

// Remembers the open shop. Init writes it, and OnDestroy clears it if it still names the shop
// being destroyed.
struct ShopSlot {
    Handle<ModalShop> instance;
};

void DestroyChildren(const Handle<Object>& parent) {
    if (!parent) {
        return;
    }
    for (const Handle<Object>& child : parent->Children()) {
        Destroy(child);
    }
}

}  // namespace

void ModalShop::Describe(ComponentType<ModalShop>& type) {
    type.Field("Content", &ModalShop::Content)
        .Field("DealWrap", &ModalShop::DealWrap)
        .Field("NavBar", &ModalShop::NavBar)
        .Field("BtnClose", &ModalShop::BtnClose)
        .Field("BtnBlock", &ModalShop::BtnBlock)
        .Field("BtnTapjoy", &ModalShop::BtnTapjoy)
        .Field("CoinsCounter", &ModalShop::CoinsCounter)
        .Field("RubiesCounter", &ModalShop::RubiesCounter)
        .Field("TicketsCounter", &ModalShop::TicketsCounter)
        .Method("SetTab", &ModalShop::SetTab);
}
REGISTER_COMPONENT(ModalShop, ui::KSUIModal);

Handle<ModalShop> ModalShop::instance() {
    return Shared<ShopSlot>().instance;
}

// Answers an empty handle when there is neither a story nor a lobby to open in. Without a tab the
// key is left out of the parameters.
Handle<ModalShop> ModalShop::Show(bool showHeader, bool canCloseAllModals, std::optional<std::string> tab) {
    ui::Params param{{"showHeader", showHeader}, {"canCloseAllModals", canCloseAllModals}};
    if (tab) {
        param.Set("tab", *tab);
    }
    // In a story the shop opens on the story's modal layer; ShowInStoryOrLobby chooses it then.
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const bool inStory = game && game->IsInGame() && gameui::GameUIManager::Instance();
    if (!inStory && !ui::UIManager::Instance()) {
        Log::Warning("ModalShop.Show: there is no lobby or story to open the shop in");
        return {};
    }
    return ui::GlobalSceneManager::ShowInStoryOrLobby<ModalShop>(ui::ModalName::MODAL_SHOP(), param);
}

// A shop that is already open is hidden, and the slot is overwritten at once. When the old shop is
// destroyed later, its OnDestroy finds another shop in the slot and leaves it alone.
void ModalShop::Init() {
    if (const Handle<ModalShop> open = instance(); open && open.Get() != this) {
        open->Hide();
    }
    Shared<ShopSlot>().instance = this;
    KSUIModal::Init();
    Remap();
    // Needs the handles from Remap; it removes whatever Content and DealWrap already hold before
    // the first tab is loaded.
    ClearObjects();
    Refresh();
    if (NavBar) {
        for (const Handle<Toggle>& toggle : NavBar->Toggles()) {
            // The event's value is ignored because OnTabChange reads the toggle's state itself,
            // and so drops the events of toggles going off.
            toggle->onValueChanged.Connect(*this, [this, toggle](bool) {
                if (toggle) {
                    OnTabChange(*toggle);
                }
            });
        }
    }
    for (const Handle<Button>& button : {BtnClose, BtnBlock}) {
        if (button) {
            button->onClick.Connect(*this, [this] { CloseShop(); });
        }
    }
    if (BtnTapjoy) {
        BtnTapjoy->onClick.Connect(*this, [this] { StartTapJoy(); });
    }
}

void ModalShop::CloseShop() {
    if (IsClosing()) {
        return;
    }
    ui::GlobalSceneManager::overrideBackHidingModals() = ui::GlobalSceneManager::HidingModalsOverride::DISABLED;
    Hide();
}

void ModalShop::Remap() {
    Object& root = Owner();
    ChildCache(root, Content, CONTENT);
    ChildCache(root, DealWrap, DEAL_WRAP);
    ChildCache(root, NavBar, NAV_TAB);
    ChildCache(root, BtnClose, BTN_CLOSE);
    ChildCache(root, BtnBlock, BTN_BLOCK);
    ChildCache(root, BtnTapjoy, BTN_TAPJOY);
    ChildCache(root, CoinsCounter, COINS_COUNTER);
    ChildCache(root, RubiesCounter, RUBIES_COUNTER);
    ChildCache(root, TicketsCounter, TICKETS_COUNTER);
}

void ModalShop::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    // Set before the product request: with an initialised store the request calls back at once,
    // and the rows built then already need this action.
    m_OnActivity = Guard([this] {
        Refresh();
        CallIfSet(Data().Get<Action>("onActivity"));
    });
    RequestShopProduct(Guard([this] { SelectRequestedTab(); }), {});
    // The modal host's shop operation passes no such key: then the shop has no header, and its close button stays as
    // the template has it.
    if (!Data().ContainsKey("canCloseAllModals")) {
        return;
    }
    // Show(true, false, "ruby"), as the shortage dialogs call it, gives a header with both
    // counters and hides BtnClose; the block button still closes the shop.
    const bool canCloseAll = Data().Get<bool>("canCloseAllModals");
    if (Data().Get<bool>("showHeader")) {
        ShopHeader::Show(Owner(), true, true, canCloseAll);
    }
    if (BtnClose) {
        BtnClose->Owner().SetActive(canCloseAll);
    }
}

// Any other text selects no tab, so the list stays empty until a toggle is switched on.
void ModalShop::SelectRequestedTab() {
    const std::string tab = Data().Text("tab");
    if (tab == "ruby") {
        SetTab(TAB_RUBIES);
    } else if (tab == "ticket") {
        SetTab(TAB_TICKETS);
    } else if (tab == "point") {
        SetTab(TAB_POINTS);
    }
}

// An initialised store calls OnFinish before this method returns. Without an ApiManager neither
// callback runs.
void ModalShop::RequestShopProduct(Action OnFinish, Action OnError) {
    if (PurchaseManager::IsInitialized()) {
        CallIfSet(OnFinish);
        return;
    }
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestShopProduct(std::move(OnFinish), std::move(OnError));
    }
}

// Polling each frame lets the counters follow a changed balance without a notification from
// whoever changed it.
void ModalShop::OnUpdate() {
    if (data::UserDataManager::Instance()) {
        Refresh();
    }
}

void ModalShop::Refresh() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (!user) {
        return;
    }
    const data::UserStatusData& status = user->UserStatus();
    SetText(CoinsCounter, std::to_string(status.Point));
    SetText(RubiesCounter, std::to_string(status.Ruby));
    SetText(TicketsCounter, std::to_string(status.TicketNum));
}

// The slot is cleared just when it still names this shop; otherwise a newer shop has claimed it in
// Init and must stay registered.
void ModalShop::OnDestroy() {
    if (instance().Get() == this) {
        Shared<ShopSlot>().instance = nullptr;
    }
    KSUIModal::OnDestroy();
}

// Another tab than rubies first selects rubies: SetTab("pointsToggle") calls
// SetTab("rubiesToggle"), where the names match and the recursion ends, and then goes on to
// points.
void ModalShop::SetTab(const std::string& toggleName) {
    if (toggleName != TAB_RUBIES) {
        SetTab(TAB_RUBIES);
    }
    Log::Info("Setting tab:{}", toggleName);
    if (!NavBar) {
        return;
    }
    NavBar->SetAllTogglesOff();
    Handle<Toggle> found;
    for (const Handle<Toggle>& toggle : NavBar->Toggles()) {
        if (toggle && toggle->Owner().Name() == toggleName) {
            found = toggle;
            break;
        }
    }
    if (!found) {
        Log::Error("Toggle not found {}", toggleName);
        return;
    }
    found->SetIsOn(true);
    NavBar->NotifyToggleOn(*found);
    // If SetIsOn already reached OnTabChange through the listener from Init, currentToggleName
    // matches and this call loads nothing. If no event came, this call does the loading.
    OnTabChange(*found);
}

// A toggle going off does nothing, and choosing the current tab again does not rebuild its rows.
void ModalShop::OnTabChange(Toggle& toggle) {
    Log::Info("OnTabChange: {}", toggle.Owner().Name());
    if (!toggle.IsOn()) {
        return;
    }
    if (toggle.Owner().Name() != currentToggleName) {
        currentToggleName = toggle.Owner().Name();
        LoadItems(currentToggleName);
    }
}

void ModalShop::ClearObjects() {
    DestroyChildren(Content);
    DestroyChildren(DealWrap);
}

std::vector<Handle<Object>> ModalShop::ItemObjList() const {
    return Content ? Content->Children() : std::vector<Handle<Object>>{};
}

// Loads one row with its record stored under paramName, the key chosen by the caller. A deal goes
// into DealWrap and replaces the one there; other rows are added to Content. The answer is empty
// if the parent object is missing, so callers test it before setting icons.
template <class T>
Handle<T> ModalShop::AddItem(const std::string& path, const std::string& paramName, ui::Param data, bool isDeal) {
    ui::Params param{{paramName, std::move(data)}};
    if (m_OnActivity) {
        param.Set("onActivity", m_OnActivity);
    }
    if (isDeal) {
        DestroyChildren(DealWrap);
    }
    const Handle<Object> parent = isDeal ? DealWrap : Content;
    if (!parent) {
        return {};
    }
    return ui::KSUIManager::LoadUIBase<T>(path, parent, param);
}

// Tests the path by loading the sprite. If "Images/Products/E_7" does not load, the answer is the
// fallback, which is not tested itself.
std::string ModalShop::CheckAssetPath(const std::string& path, const std::string& onMissingReturn) {
    return Sprite::LoadResource(path) ? path : onMissingReturn;
}

// The old rows go first, so an unknown tab or a missing reply leaves the tab empty rather than
// showing the previous one's products.
void ModalShop::LoadItems(const std::string& tabType) {
    ClearObjects();
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const auto* reply = master ? master->ShopProductResponseData.get() : nullptr;
    if (tabType == TAB_POINTS) {
        if (reply == nullptr) {
            Log::Warning("ExchangeProductPointList is null");
            return;
        }
        // This deal has no record behind it: it passes null under "EARN_POINTS" instead of a
        // product under "ExchangeProductMasterData".
        if (showFirstDeal) {
            if (const auto deal = AddItem<ExchangeProductItem>(ui::ENGINE_V2_COMPONENT::SHOP_DEAL_ITEM(), "EARN_POINTS",
                                                               nullptr, true)) {
                deal->LoadIcon("Images/Products/coinDeal");
                deal->LoadBtnIcon("Images/Icons/pointsWhiteIcon");
            }
        }
        for (const auto& record : reply->ExchangeProductList) {
            if (!record) {
                continue;
            }
            if (const auto row = AddItem<ExchangeProductItem>(ui::ENGINE_V2_COMPONENT::SHOP_ITEM(),
                                                              "ExchangeProductMasterData", record, false)) {
                row->LoadIcon(
                    CheckAssetPath(fmt::format("Images/Products/E_{}", record->AssetId), "Images/Products/P_X"));
            }
        }
        return;
    }
    if (tabType != TAB_TICKETS && tabType != TAB_RUBIES) {
        return;
    }
    if (reply == nullptr) {
        Log::Warning("ProductOthersList is null");
        return;
    }
    const bool tickets = tabType == TAB_TICKETS;
    // Keeps the reply's order, on which the choice of the first or the last product as the deal
    // depends.
    std::vector<std::shared_ptr<data::ShopProductMasterData>> kept;
    for (const auto& record : reply->ProductList) {
        if (record && record->AssetGroupId == (tickets ? TICKET_GROUP : RUBY_GROUP)) {
            kept.push_back(record);
        }
    }
    const bool anyFlagged = std::ranges::any_of(kept, [](const auto& record) { return record->DealFlg; });
    const Handle<PurchaseManager> store = PurchaseManager::Instance();
    const char* labelIcon = tickets ? TICKET_ICON : RUBY_ICON;
    // Without a PurchaseManager nothing counts as sold, and the tab stays empty.
    const auto sold = [&store](const auto& record) { return store && store->GetProduct(record->Sku); };
    // One deal shows, large, above the list: the last flagged product, or else the first one when asked for. The
    // list does not offer it a second time.
    std::optional<size_t> dealIndex;
    // The loop does not stop at a match, so later ones win: with sold, flagged products at 1 and 3
    // the deal is 3, and 1 becomes an ordinary row. With none flagged just index 0 can qualify,
    // and if it is not sold there is no deal.
    for (size_t i = 0; i < kept.size(); ++i) {
        if (sold(kept[i]) && (kept[i]->DealFlg || (showFirstDeal && i == 0 && !anyFlagged))) {
            dealIndex = i;
        }
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        const auto& record = kept[i];
        if (!sold(record)) {
            continue;
        }
        // An empty dealIndex equals no index, so without a deal each sold product goes to the
        // list. The continue runs just when the deal row was made; if DealWrap is missing, the
        // product falls through to an ordinary row.
        if (i == dealIndex) {
            if (const auto deal = AddItem<ShopProductItem>(ui::ENGINE_V2_COMPONENT::SHOP_DEAL_ITEM(),
                                                           "ShopProductMasterData", record, true)) {
                deal->LoadIcon(tickets ? "Images/Products/P_10" : "Images/Products/P_13");
                deal->LoadLabelIcon(labelIcon);
                continue;
            }
        }
        const auto row =
            AddItem<ShopProductItem>(ui::ENGINE_V2_COMPONENT::SHOP_ITEM(), "ShopProductMasterData", record, false);
        if (row) {
            row->LoadIcon(
                CheckAssetPath(fmt::format("Images/Products/P_{}", record->ShopProductId), "Images/Products/P_X"));
            row->LoadLabelIcon(labelIcon);
        }
    }
}

void ModalShop::StartTapJoy() {
    // A task: the loading dialog covers the shop, which stops its routines.
    StartTask(TapJoy());
}

// Shows the loading dialog, requests the offer wall and limits how long the dialog stays. The
// callbacks hold their own copies of the dialog handle and the shared flag, because they may run
// after this routine has ended and its locals are gone.
Routine ModalShop::TapJoy() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    auto finished = std::make_shared<bool>(false);
    auto done = [loading, finished] {
        ui::HideLoading(loading);
        *finished = true;
    };
    const Handle<AdManager> ads = AdManager::Instance();
    if (!ads) {
        done();
        co_return;
    }
    // After the first callback the user's status is requested, and done follows whether that
    // succeeds or fails, so a failed request also removes the dialog.
    ads->RequestOfferWall(
        [done] {
            if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
                api->RequestUserStatus(done, done);
            } else {
                done();
            }
        },
        done);
    // The wait runs its full length even if done came earlier; the flag then tells whether the
    // dialog is still to be hidden. Reaching the limit cancels neither request.
    co_await Seconds(OFFER_WALL_WAIT_SECONDS);
    if (!*finished) {
        ui::HideLoading(loading);
    }
}

}  // namespace quillora::commerce
