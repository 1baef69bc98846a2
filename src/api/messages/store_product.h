#pragma once

#include <string>

// The store's side of a purchase, as the API needs it. The shop owns the store service and hands a StorePurchases to
// the runtime with Provide; without one, purchases are still validated and completed on the server.
namespace quillora::api {

/// A product that the store has sold: the receipt to be validated, and the store's own price.
struct StoreProduct {
    std::string sku;
    /// The store's receipt text, passed on as it is.
    std::string receipt;
    /// The store's order id, which the server answers with once it has credited the order.
    std::string transactionId;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
};

class StorePurchases {
public:
    virtual ~StorePurchases() = default;

    /// Registers the catalogue's products with the store, unless that was done.
    virtual void InitializePurchasing() = 0;
    /// Confirms the store's pending purchase of that order id; an unknown id changes nothing.
    virtual void CompleteReceipt(const std::string& transactionId) = 0;
};

StorePurchases* FindStorePurchases();

}  // namespace quillora::api
