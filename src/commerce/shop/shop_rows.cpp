/*
 * Fills and runs two kinds of shop row: one sells a store product, the other trades points for an
 * asset or opens the offer wall. Both find their widgets by child name in Remap, blank their texts
 * in Init and write the real ones in ExecuteAfterOneFrame from the record in Data(). A click reads
 * that record again, shows a loading dialog and starts a purchase or an exchange, whose callbacks
 * close the dialog and report the outcome. An optional "onActivity" action in Data() runs after a
 * success.
 */
#include "commerce/shop/shop_rows.h"

#include <fmt/format.h>

#include "api/api_manager.h"
#include "commerce/shop/modal_shop.h"
#include "commerce/shop/shop_header.h"
#include "commerce/store/purchase_manager.h"
#include "data/i18n/i18n_component.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/strings.h"
#include "foundation/extensions/widgets.h"
#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::commerce {
namespace {

using data::MasterDataManager;

// Keys into a row's Data(). The first two hold a shared pointer to the row's record; the third is
// tested only for its presence and serves as the I18N key of the button text as well.
constexpr const char* SHOP_RECORD = "ShopProductMasterData";
constexpr const char* EXCHANGE_RECORD = "ExchangeProductMasterData";
constexpr const char* EARN_POINTS = "EARN_POINTS";
constexpr int RUBY_ASSET = 11;
constexpr int TICKET_ASSET = 12;

// Does nothing when the row's layout has no such image, so callers need not check the handle
// first.
void SetPicture(const Handle<Image>& image, SpritePtr sprite) {
    if (image) {
        image->sprite = std::move(sprite);
    }
}

// Switches the whole object that carries the component, so its children appear and vanish with it.
void ShowObject(const auto& component, bool shown) {
    if (component) {
        component->Owner().SetActive(shown);
    }
}

// Gives 0 while there is no user data, so an exchange with a price above 0 is then refused as too
// expensive.
std::int32_t UserPoints() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    return user ? user->UserStatus().Point : 0;
}

void Message(const char* key) {
    ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N(key), "");
}

}  // namespace

void ShopProductItem::Describe(ComponentType<ShopProductItem>& type) {
    type.Field("m_Button", &ShopProductItem::m_Button)
        .Field("m_dealTitle", &ShopProductItem::m_dealTitle)
        .Field("m_Title", &ShopProductItem::m_Title)
        .Field("m_Description", &ShopProductItem::m_Description)
        .Field("m_Price", &ShopProductItem::m_Price)
        .Field("m_Points", &ShopProductItem::m_Points)
        .Field("DealRibbon", &ShopProductItem::DealRibbon)
        .Field("BtnEarnPoints", &ShopProductItem::BtnEarnPoints)
        .Field("m_BtnText", &ShopProductItem::m_BtnText)
        .Method("OnClick", &ShopProductItem::OnClick);
}
REGISTER_COMPONENT(ShopProductItem, ui::KSUIComponent);

// Remap has to run before the texts are cleared, because the setters write through the handles
// that it fills. The empty texts stand until ExecuteAfterOneFrame finds a record.
void ShopProductItem::Init() {
    KSUIComponent::Init();
    Remap();
    SetTitle("");
    SetDescription("");
    SetPrice("");
    SetDealTitle("");
}

void ShopProductItem::Remap() {
    Object& root = Owner();
    ChildCache(root, m_dealTitle, "DealTitle");
    ChildCache(root, m_Title, "TitleText");
    ChildCache(root, m_Description, "DescText");
    ChildCache(root, m_Price, "PriceText");
    ChildCache(root, m_Points, "PointsText");
    if (!DealRibbon) {
        DealRibbon = Child(root, "DealRibbon");
    }
    ChildCache(root, BtnEarnPoints, "BtnGetPoints");
    ChildCache(root, m_BtnText, "BtnText");
    m_MainIcon = Child<Image>(root, "ImgIcon");
    m_LabelIcon = Child<Image>(root, "ImgLabelIcon");
    m_BtnIcon = Child<Image>(root, "BtnIcon");
    upperRightLabel = Child<Text>(root, "upperRightCounterLabel");
    // The counter at the upper right belongs to the exchange row, which shows the point balance
    // there. This row hides the label's parent, and SetUpperRightLabel changes the text alone
    // without showing that parent again.
    if (upperRightLabel) {
        if (const Handle<Object> parent = upperRightLabel->Owner().Parent()) {
            parent->SetActive(false);
        }
    }
    if (!m_Button) {
        m_Button = root.GetComponentInChildren<Button>(Search::IncludeInactive);
    }
    if (m_Button) {
        m_Button->onClick.Connect(*this, [this] { OnClick(); });
    }
    // The button is connected only if a shop exists at this moment. The handler looks the shop up
    // again instead of keeping it, since the shop may be gone by the time of the click.
    if (ModalShop::instance() && BtnEarnPoints) {
        BtnEarnPoints->onClick.Connect(*this, [] {
            if (const Handle<ModalShop> shop = ModalShop::instance()) {
                shop->StartTapJoy();
            }
        });
    }
    if (DealRibbon) {
        DealRibbon->SetActive(false);
    }
    // The balance is written here once; unlike ExchangeProductItem, this row has no OnUpdate that
    // follows later changes.
    SetText(m_Points, std::to_string(UserPoints()));
    ShowObject(m_BtnIcon, false);
}

// Without a record the row keeps the empty texts from Init.
void ShopProductItem::ExecuteAfterOneFrame() {
    KSUIComponent::ExecuteAfterOneFrame();
    const auto record = Data().Get<std::shared_ptr<data::ShopProductMasterData>>(SHOP_RECORD);
    if (!record) {
        return;
    }
    std::string label = MasterDataManager::I18N("Amount");
    // The product id decides the label, and "ruby" is tested before "ticket". An id that contains
    // "ruby" with a Num of 50 gives the TAB_RUBY text followed by " x 50"; an id with neither word
    // keeps the general "Amount" label.
    if (record->Sku.find("ruby") != std::string::npos) {
        label = MasterDataManager::I18N("TAB_RUBY");
    } else if (record->Sku.find("ticket") != std::string::npos) {
        label = MasterDataManager::I18N("TAB_TICKET");
    }
    const std::string title = fmt::format("{} x {}", label, record->Num);
    SetDealTitle(title);
    SetTitle(title);
    SetDescription("Description: " + record->Description);
    // The store's localized price wins. GetProduct gives nothing while the store is not ready or
    // does not offer the product, and then the price from the master data is shown.
    const Handle<PurchaseManager> store = PurchaseManager::Instance();
    const std::optional<StoreItem> product = store ? store->GetProduct(record->Sku) : std::nullopt;
    SetPrice(product ? product->localizedPriceString : record->Price);
}

void ShopProductItem::SetTitle(const std::string& text) {
    SetText(m_Title, text);
}

void ShopProductItem::SetDescription(const std::string& text) {
    SetText(m_Description, text);
}

void ShopProductItem::SetDealTitle(const std::string& text) {
    SetText(m_dealTitle, text);
}

// Writes to the text on the buy button, m_BtnText, and not to m_Price.
void ShopProductItem::SetPrice(const std::string& text) {
    SetText(m_BtnText, text);
}

void ShopProductItem::SetUpperRightLabel(const std::string& text) {
    SetText(upperRightLabel, text);
}

void ShopProductItem::SetIcon(SpritePtr sprite) {
    SetPicture(m_MainIcon, std::move(sprite));
}

void ShopProductItem::SetLabelIcon(SpritePtr sprite) {
    SetPicture(m_LabelIcon, std::move(sprite));
}

void ShopProductItem::SetBtnIcon(SpritePtr sprite) {
    SetPicture(m_BtnIcon, std::move(sprite));
}

void ShopProductItem::LoadIcon(const std::string& path) {
    SetIcon(Sprite::LoadResource(path));
}

void ShopProductItem::LoadLabelIcon(const std::string& path) {
    SetLabelIcon(Sprite::LoadResource(path));
}

void ShopProductItem::LoadBtnIcon(const std::string& path) {
    SetBtnIcon(Sprite::LoadResource(path));
}

void ShopProductItem::OnClick() {
    const auto record = Data().Get<std::shared_ptr<data::ShopProductMasterData>>(SHOP_RECORD);
    if (!record) {
        Log::Warning("ShopProductMasterData is missing");
        return;
    }
    // The store is checked before PurchaseAnswers is called, because that call already opens the
    // loading dialog and only the answers close it. Leaving after it without running an answer
    // would keep the dialog on the screen.
    const Handle<PurchaseManager> store = PurchaseManager::Instance();
    if (!store) {
        return;
    }
    auto [success, failure, cancelled] = PurchaseAnswers();
    store->BuyConsumable(record->Sku, std::move(success), std::move(failure), std::move(cancelled));
}

// Takes the same answers as a store purchase but passes on only two of them, as this request has
// no cancelled outcome.
void ShopProductItem::RequestPurchase(const data::ShopProductMasterData& spmd) {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        return;
    }
    Answers answers = PurchaseAnswers();
    api->RequestDummyPurchase(spmd, std::move(answers.success), std::move(answers.failure));
}

// Call this only when a purchase is about to start: the loading dialog opens at once, and each of
// the three answers closes it.
ShopProductItem::Answers ShopProductItem::PurchaseAnswers() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(false);
    // The store keeps these callbacks and may run them after this row is gone: the dialogs must still close and
    // speak, and only the row's own follow-up is skipped.
    const Handle<ShopProductItem> self(this);
    // Read now and captured by value, so that the success answer needs nothing from the row's
    // Data() later. It is handed on to the message dialog and not run directly.
    const Action onActivity = Data().Get<Action>("onActivity");
    Action success = [loading, self, onActivity] {
        ui::HideLoading(loading);
        ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N("PURCHASE_COMPLETE"), "", [self, onActivity] {
            if (self) {
                CallIfSet(onActivity);
            }
        });
    };
    Action failure = [loading] {
        ui::HideLoading(loading);
        Message("PURCHASE_FAILED");
    };
    // Called off by the player: the shop is simply there again.
    Action cancelled = [loading] { ui::HideLoading(loading); };
    return {std::move(success), std::move(failure), std::move(cancelled)};
}

void ExchangeProductItem::Describe(ComponentType<ExchangeProductItem>& type) {
    type.Field("m_Button", &ExchangeProductItem::m_Button)
        .Field("m_Title", &ExchangeProductItem::m_Title)
        .Field("m_Description", &ExchangeProductItem::m_Description)
        .Field("m_PointTxt", &ExchangeProductItem::m_PointTxt)
        .Field("m_BtnText", &ExchangeProductItem::m_BtnText)
        .Method("OnClick", &ExchangeProductItem::OnClick);
}
REGISTER_COMPONENT(ExchangeProductItem, ui::KSUIComponent);

// Puts the instance id before the name, so rows made from the same template can be told apart: id
// 42 and name "Row" give "42_Row".
void ExchangeProductItem::OnCreate() {
    KSUIComponent::OnCreate();
    Owner().SetName(fmt::format("{}_{}", Owner().InstanceId(), Owner().Name()));
}

void ExchangeProductItem::Init() {
    Log::Info("ExchangeProductItem.Init");
    Remap();
    KSUIComponent::Init();
    SetText(m_Title, "");
    SetText(m_Description, "");
    SetText(m_BtnText, "");
    // The click is connected here and not in Remap, after Remap has had its chance to find the
    // button.
    if (m_Button) {
        m_Button->onClick.Connect(*this, [this] { OnClick(); });
    }
    // Writes the text for a balance of 0 as well. OnUpdate writes only when the balance differs
    // from m_point, so for a player with 0 points it would never fill the label.
    SetPointNum(0);
}

void ExchangeProductItem::Remap() {
    Object& root = Owner();
    if (!m_Button) {
        m_Button = root.GetComponentInChildren<Button>(Search::IncludeInactive);
    }
    ChildCache(root, m_Title, "TitleText");
    ChildCache(root, m_Description, "DescText");
    ChildCache(root, m_PointTxt, "upperRightCounterLabel");
    ChildCache(root, m_BtnText, "BtnText");
    ChildCache(root, m_BtnIcon, "BtnIcon");
    m_MainIcon = Child<Image>(root, "ImgIcon");
    m_LabelIcon = Child<Image>(root, "ImgLabelIcon");
}

// Covers three cases: a record makes an exchange row, EARN_POINTS without a record makes the
// offer-wall row, and with neither the texts stay empty.
void ExchangeProductItem::ExecuteAfterOneFrame() {
    KSUIComponent::ExecuteAfterOneFrame();
    for (const auto& [key, value] : Data()) {
        Log::Debug("ExchangeProductItem parameter: {}", key);
    }
    const bool earnPoints = Data().ContainsKey(EARN_POINTS);
    if (const auto record = Data().Get<std::shared_ptr<data::ExchangeProductMasterData>>(EXCHANGE_RECORD)) {
        std::string label = MasterDataManager::I18N("Amount");
        // AssetId 12 with an AssetNum of 3 gives the TAB_TICKET text followed by " x 3" and the
        // ticket picture. An id that is neither constant keeps the "Amount" label and leaves the
        // label picture as it was.
        if (record->AssetId == TICKET_ASSET) {
            label = MasterDataManager::I18N("TAB_TICKET");
            LoadLabelIcon(TICKET_ICON);
        } else if (record->AssetId == RUBY_ASSET) {
            label = MasterDataManager::I18N("TAB_RUBY");
            LoadLabelIcon(RUBY_ICON);
        }
        SetText(m_Title, fmt::format("{} x {}", label, record->AssetNum));
        SetText(m_Description, record->Description);
        SetText(m_BtnText, PointsText(record->ExchangeAssetNum));
    } else if (earnPoints && m_BtnText) {
        // The button first gets the bare key, and the I18nComponent, if there is one, is reset
        // after that. Without one nothing here would turn the key into words, so the translated
        // text is written directly.
        m_BtnText->SetText(EARN_POINTS);
        if (const Handle<data::I18nComponent> i18n = Owner().GetComponentInChildren<data::I18nComponent>()) {
            i18n->Reset();
        } else {
            m_BtnText->SetText(MasterDataManager::I18N(EARN_POINTS));
        }
    }
    // Exactly one of the two pictures is meant to show: the asset's for an exchange, the button's
    // for the offer wall. The choice depends on the EARN_POINTS key alone, not on the record.
    ShowObject(m_LabelIcon, !earnPoints);
    ShowObject(m_BtnIcon, earnPoints);
}

// Compares the balance on every update but formats and writes the text only when it has changed.
// While there is no user data the last number stays.
void ExchangeProductItem::OnUpdate() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (user && user->UserStatus().Point != m_point) {
        SetPointNum(user->UserStatus().Point);
    }
}

void ExchangeProductItem::SetPointNum(int points) {
    m_point = points;
    SetText(m_PointTxt, NumFormat(points));
}

void ExchangeProductItem::SetIcon(SpritePtr sprite) {
    SetPicture(m_MainIcon, std::move(sprite));
}

void ExchangeProductItem::SetLabelIcon(SpritePtr sprite) {
    SetPicture(m_LabelIcon, std::move(sprite));
}

void ExchangeProductItem::SetBtnIcon(SpritePtr sprite) {
    SetPicture(m_BtnIcon, std::move(sprite));
}

void ExchangeProductItem::LoadIcon(const std::string& path) {
    SetIcon(Sprite::LoadResource(path));
}

void ExchangeProductItem::LoadLabelIcon(const std::string& path) {
    SetLabelIcon(Sprite::LoadResource(path));
}

void ExchangeProductItem::LoadBtnIcon(const std::string& path) {
    SetBtnIcon(Sprite::LoadResource(path));
}

// Tests the record before EARN_POINTS, in the same order as ExecuteAfterOneFrame, so the click
// does what the texts promise. With neither it does nothing.
void ExchangeProductItem::OnClick() {
    if (const auto record = Data().Get<std::shared_ptr<data::ExchangeProductMasterData>>(EXCHANGE_RECORD)) {
        RequestExchange(*record);
    } else if (Data().ContainsKey(EARN_POINTS)) {
        if (const Handle<ModalShop> shop = ModalShop::instance()) {
            shop->StartTapJoy();
        }
    }
}

void ExchangeProductItem::RequestExchange(const data::ExchangeProductMasterData& epmd) {
    // A balance equal to the price is enough: with a price of 100, 100 points go through and 99
    // bring up the message. The check comes first, so a refusal opens no loading dialog and sends
    // no request.
    if (UserPoints() < epmd.ExchangeAssetNum) {
        Message("MS_NOT_ENOUGH_POINT");
        return;
    }
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        return;
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(false);
    const Action onActivity = Data().Get<Action>("onActivity");
    // The callbacks hold copies of the dialog handle and the action and never touch the row, so
    // they work after it is gone. Unlike in the store row, onActivity then still runs, and it does
    // so before the message is shown.
    api->RequestExchangeAsset(
        epmd,
        [loading, onActivity] {
            ui::HideLoading(loading);
            CallIfSet(onActivity);
            Message("EXCHANGE_COMPLETE");
        },
        [loading] {
            ui::HideLoading(loading);
            Message("EXCHANGE_FAILED");
        });
}

}  // namespace quillora::commerce
