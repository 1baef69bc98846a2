/*
 * Starts store purchases and passes each one that the store reports to the server, then confirms
 * it with the store. InitializePurchasing must lead to OnInitialized before GetProduct finds
 * anything and BuyProductID can start a purchase; the store then answers through ProcessPurchase
 * or OnPurchaseFailed. The callbacks given to BuyProductID wait in members for those answers. The
 * API client comes back in through StoreBridge, and CompleteReceipt reports the sale to the
 * trackers and confirms it.
 */
#include "commerce/store/purchase_manager.h"

#include <fmt/format.h>

#include "api/api_manager.h"
#include "api/messages/store_product.h"
#include "app/device_util.h"
#include "commerce/ads/ad_manager.h"
#include "commerce/services/apps_flyer_helper.h"
#include "commerce/services/social_bridges.h"
#include "data/master/master_data_manager.h"
#include "platform/codec/json.h"
#include "platform/scene/component_type.h"
#include "platform/services/trackers.h"

namespace quillora::commerce {
namespace {

/// What stays true for the rest of the run once the store has said that it is ready.
struct StoreState {
    bool initialized = false;
};

/// How the API client reaches the purchase manager of the moment.
class StoreBridge : public api::StorePurchases {
public:
    // The manager is looked up on each call and not stored, so the bridge can outlive any one
    // manager. With no manager the call does nothing.
    void InitializePurchasing() override {
        if (const Handle<PurchaseManager> manager = PurchaseManager::Instance()) {
            manager->InitializePurchasing();
        }
    }
    void CompleteReceipt(const std::string& transactionId) override {
        if (const Handle<PurchaseManager> manager = PurchaseManager::Instance()) {
            manager->CompleteReceipt(transactionId);
        }
    }
};

// The product's id travels as the sku, and the decimal price is turned into a double for the
// message.
api::StoreProduct ForServer(const StoreItem& product) {
    return {.sku = product.id,
            .receipt = product.receipt,
            .transactionId = product.transactionId,
            .isoCurrencyCode = product.isoCurrencyCode,
            .localizedPrice = product.localizedPrice.ToDouble()};
}

}  // namespace

REGISTER_COMPONENT(PurchaseManager, Component);

// A duplicate leaves before it touches the runtime. The bridge is provided only if none is there
// yet, so a later manager keeps using the one already in place.
void PurchaseManager::OnCreate() {
    if (RemoveIfDuplicate()) {
        return;
    }
    if (!Runtime::Current().Find<api::StorePurchases>()) {
        Runtime::Current().Provide<api::StorePurchases>(std::make_shared<StoreBridge>());
    }
}

// Reads shared state and not a member, so a manager created later also sees a store that is
// already set up.
bool PurchaseManager::IsInitialized() {
    return Shared<StoreState>().initialized;
}

// Returns before the store is ready: readiness comes later, through OnInitialized. Calls after
// that do nothing.
void PurchaseManager::InitializePurchasing() {
    if (IsInitialized()) {
        return;
    }
    try {
        std::vector<std::string> ids;
        const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
        if (master && master->ShopProductResponseData) {
            // Empty entries are skipped. If the master data is not loaded, the list stays empty
            // and the store is still initialized with it.
            for (const auto& record : master->ShopProductResponseData->ProductList) {
                if (record) {
                    ids.push_back(record->Sku);
                }
            }
        }
        TheStore().Initialize(*this, *this, std::move(ids));
        AppsFlyerHelper::Initialize();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// An empty result has three causes: the store is not ready, it does not know the id, or the
// product cannot be bought now. Callers such as the shop rows treat them alike.
std::optional<StoreItem> PurchaseManager::GetProduct(const std::string& productId) const {
    if (!IsInitialized()) {
        return std::nullopt;
    }
    std::optional<StoreItem> product = TheStore().Product(productId);
    if (!product || !product->availableToPurchase) {
        return std::nullopt;
    }
    return product;
}

void PurchaseManager::BuyConsumable(const std::string& productId, Action cbSuccess, Action cbFailed,
                                    Action cbCancelled) {
    BuyProductID(productId, std::move(cbSuccess), std::move(cbFailed), std::move(cbCancelled));
}

// Takes no cancel callback, unlike BuyConsumable. When none is set, OnPurchaseFailed reports a
// cancelled purchase through cbFailed.
void PurchaseManager::BuyNonConsumable(const std::string& productId, Action cbSuccess, Action cbFailed) {
    BuyProductID(productId, std::move(cbSuccess), std::move(cbFailed));
}

void PurchaseManager::BuySubscription(const std::string& productId, Action cbSuccess, Action cbFailed) {
    BuyProductID(productId, std::move(cbSuccess), std::move(cbFailed));
}

void PurchaseManager::BuyProductID(const std::string& productId, Action cbSuccess, Action cbFailed,
                                   Action cbCancelled) {
    // The callbacks are stored before the purchase starts, so they are in place whenever the store
    // answers. There is one set of them, so a new purchase replaces the callbacks of the one
    // before.
    cbPurchaseSuccess = std::move(cbSuccess);
    cbPurchaseFailed = std::move(cbFailed);
    cbPurchaseCancelled = std::move(cbCancelled);
    if (GetProduct(productId)) {
        Log::Info("Purchasing product asychronously: '{}'", productId);
        TheStore().InitiatePurchase(productId);
        return;
    }
    Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    // The refusal is reported before this method returns, so a caller must have its dialogs ready
    // before it calls.
    CallIfSet(cbPurchaseFailed);
}

// The one place that marks the store as ready; nothing here sets the flag back.
void PurchaseManager::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    Shared<StoreState>().initialized = true;
}

// The flag stays false, so a later call to InitializePurchasing tries again.
void PurchaseManager::OnInitializeFailed(const std::string& reason) {
    Log::Info("OnInitializeFailed InitializationFailureReason:{}", reason);
}

// Answers Pending on both paths, which keeps the purchase open at the store until
// ConfirmPendingPurchase is called for it. Answering that it is complete would close it before the
// server has seen the receipt.
PurchaseProcessingResult PurchaseManager::ProcessPurchase(const StoreItem& product) {
    Log::Info("ProcessPurchase");
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        Log::Warning("ProcessPurchase: no API client; the purchase of {} stays pending", product.id);
        return PurchaseProcessingResult::Pending;
    }
    // Copied because the server's answer can arrive after this method has returned, when the
    // product reference may no longer be valid.
    const std::string productId = product.id;
    api->RequestPurchase(ForServer(product), Guard([this, productId] {
                             Log::Info("RequestPurchase.response.success");
                             if (cbPurchaseSuccess) {
                                 CallIfSet(cbPurchaseSuccess);
                                 return;
                             }
                             TheStore().ConfirmPendingPurchase(productId);
                         }),
                         Guard([this] {
                             Log::Info("RequestPurchase.response.failed");
                             CallIfSet(cbPurchaseFailed);
                         }));
    return PurchaseProcessingResult::Pending;
}

void PurchaseManager::OnPurchaseFailed(const StoreItem& product, const std::string& reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.storeSpecificId, reason);
    // The user who called it off needs no word that something went wrong.
    if (reason == USER_CANCELLED && cbPurchaseCancelled) {
        cbPurchaseCancelled();
        return;
    }
    CallIfSet(cbPurchaseFailed);
}

// Finds the product by the order id inside its receipt, not by its transactionId field. If no
// product matches, nothing is tracked or confirmed.
void PurchaseManager::CompleteReceipt(const std::string& transactionId) {
    for (const StoreItem& product : TheStore().Products()) {
        const std::string orderId = GetProductOrderID(product);
        if (orderId != transactionId) {
            continue;
        }
        // An exception from one tracker skips the trackers after it but is caught here, so the
        // confirmation below still happens.
        try {
            const std::string& id = product.storeSpecificId;
            if (const Handle<AdManager> ads = AdManager::Instance()) {
                ads->TapjoyTrackPurchase(id, product.isoCurrencyCode, product.localizedPrice.ToDouble());
            }
            // The empty transaction id makes the event use the product's own transactionId.
            RegisterFirebasePurchaseEvent(product, {});
            AppsFlyerHelper::SendPurchaseSucess(product, this);
            Shared<EngineAnalytics>().Transaction(id, product.localizedPrice, product.isoCurrencyCode);
            Shared<SocialNetwork>().LogPurchase(
                static_cast<float>(product.localizedPrice.ToDouble()), product.isoCurrencyCode,
                {{"packagename", app::DeviceUtil::GetPakcageName()}, {"product_id", id}});
            Shared<EngineAnalytics>().InAppPurchase("store", static_cast<float>(product.localizedPrice.ToDouble()), id);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        Log::Info("CompleteReceipt.ConfirmPendingPurchase: {}", orderId);
        // Confirms by the product's id, while the trackers above were given its storeSpecificId.
        TheStore().ConfirmPendingPurchase(product.id);
    }
}

// The order id lies three layers deep, each a JSON text held as a string in the one around it: the
// receipt's "Payload" holds a text whose "json" holds a text with "orderId". Each layer therefore
// needs its own parse.
std::string PurchaseManager::GetProductOrderID(const StoreItem& product) {
    if (!product.hasReceipt()) {
        return UNKNOWN_ORDER_ID;
    }
    try {
        const Json receipt = Json::Parse(product.receipt);
        const Json* payload = receipt.Find("Payload");
        if (payload == nullptr || !payload->IsString()) {
            // Thrown only to reach the catch below, so that a missing field and a text that does
            // not parse end in the same way.
            throw Error("the receipt has no Payload");
        }
        const Json inner = Json::Parse(payload->AsString());
        const Json* json = inner.Find("json");
        if (json == nullptr || !json->IsString()) {
            throw Error("the receipt's Payload has no json");
        }
        return Json::Parse(json->AsString()).GetString("orderId");
    } catch (const std::exception& error) {
        Log::Warning("GetProductOrderID: {}", error.what());
        // The reason is added to the unknown id, so the caller gets a text for the failure and no
        // exception.
        return std::string(UNKNOWN_ORDER_ID) + ":" + error.what();
    }
}

// Does nothing on devices without Google services. Errors are logged and not passed on, so
// CompleteReceipt goes on to its other trackers.
void PurchaseManager::RegisterFirebasePurchaseEvent(const StoreItem& product, const std::string& transactionId) {
    if (app::DeviceUtil::IsGoogleServicesUnsupported()) {
        return;
    }
    try {
        Shared<MessagingAnalytics>().LogEvent(
            "purchase", {{"affiliation", app::DeviceUtil::GetStoreName()},
                         {"item_name", product.localizedTitle},
                         {"currency", product.isoCurrencyCode},
                         {"transaction_id", transactionId.empty() ? product.transactionId : transactionId},
                         {"value", fmt::format("{}", product.localizedPrice.ToDouble())}});
    } catch (const std::exception& error) {
        Log::Error("Error - RegisterFirebasePurchaseEvent: {}", error.what());
    }
}

// Describes a product as text, one property per line for the most part. The type and the enabled
// flag are fixed values, not read from the product, and the last entry is the whole receipt, which
// makes the text long.
std::string PurchaseManager::GetProductProperties(const StoreItem& product) {
    return fmt::format(
        "id={} ({})\ntype={}\nenabled={}\navailable={}\nlocalizedTitle={}({})\nlocalizedDescription={}\n"
        "isoCurrencyCode={}\nlocalizedPrice={}\nlocalizedPriceString={}\ntransactionID={}\nReceipt has={}\nReceipt={}",
        product.id, product.storeSpecificId, "Consumable", true, product.availableToPurchase, product.localizedTitle,
        product.localizedTitle, product.localizedDescription, product.isoCurrencyCode, product.localizedPrice.ToText(),
        product.localizedPriceString, product.transactionId, product.hasReceipt(), product.receipt);
}

}  // namespace quillora::commerce
