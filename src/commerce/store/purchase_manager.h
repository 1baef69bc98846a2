#pragma once

#include <optional>
#include <string>

#include "foundation/scene_singleton.h"
#include "platform/services/store.h"

namespace quillora::commerce {

/// Sells the shop's products through the phone's store and has the server verify each purchase. A purchase is left
/// pending in the store until the server has credited its order id; only then is it confirmed and reported to the
/// ad, analytics, attribution and social services.
class PurchaseManager : public SceneSingleton<PurchaseManager>, public StoreListener {
public:
    static constexpr const char* UNKNOWN_ORDER_ID = "UNKNOW_ORDER_ID";

    /// Registers the shop's catalogue with the store, unless the store already answered that it is ready.
    void InitializePurchasing();
    /// Whether the store has answered that it is ready, in this run of the app.
    static bool IsInitialized();
    /// None before the store is ready, and for a product that it lacks or does not sell.
    std::optional<StoreItem> GetProduct(const std::string& productId) const;

    /// `cbCancelled` runs in place of `cbFailed` when the user calls the purchase off in the store's sheet; without it
    /// a cancel is a failure.
    void BuyConsumable(const std::string& productId, Action cbSuccess, Action cbFailed, Action cbCancelled = {});
    void BuyNonConsumable(const std::string& productId, Action cbSuccess, Action cbFailed);
    void BuySubscription(const std::string& productId, Action cbSuccess, Action cbFailed);
    /// The callbacks replace those of any earlier purchase, and stay.
    void BuyProductID(const std::string& productId, Action cbSuccess, Action cbFailed, Action cbCancelled = {});
    void RestorePurchases() {}

    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason) override;
    PurchaseProcessingResult ProcessPurchase(const StoreItem& product) override;
    void OnPurchaseFailed(const StoreItem& product, const std::string& reason) override;

    /// Reports and confirms every store product whose order id is this one.
    void CompleteReceipt(const std::string& transactionId);
    static std::string GetProductOrderID(const StoreItem& product);
    /// Without a transaction id, the product's own.
    static void RegisterFirebasePurchaseEvent(const StoreItem& product, const std::string& transactionId);
    static std::string GetProductProperties(const StoreItem& product);

protected:
    void OnCreate() override;

private:
    Action cbPurchaseSuccess;
    Action cbPurchaseFailed;
    Action cbPurchaseCancelled;
};

}  // namespace quillora::commerce
