#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

/// An amount of money as the store writes it: whole digits, never rounded through a float.
struct Decimal {
    /// The digits without the point: 1.99 is 199 with two places.
    std::int64_t digits = 0;
    int places = 0;

    /// "1.99", "-0.5", "12"; nothing for anything else.
    static std::optional<Decimal> Parse(std::string_view text);
    std::string ToText() const;
    double ToDouble() const;
    bool operator==(const Decimal&) const = default;
};

/// A product as the store sells it to this user.
struct StoreItem {
    std::string id;
    std::string storeSpecificId;
    bool availableToPurchase = false;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    Decimal localizedPrice;
    std::string localizedPriceString;
    /// Those of the product's purchase that waits for confirmation; empty without one.
    std::string transactionId;
    std::string receipt;

    bool hasReceipt() const { return !receipt.empty(); }
};

/// What the app tells the store when it hands a purchase over.
enum class PurchaseProcessingResult { Complete, Pending };

/// Hears the store. The store calls it on the main thread, on frames after the calls that caused the answers.
class StoreListener {
public:
    /// The failure reason of a purchase that the user called off in the store's sheet.
    static constexpr std::string_view USER_CANCELLED = "UserCancelled";

    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreItem& product) = 0;
    virtual void OnPurchaseFailed(const StoreItem& product, const std::string& reason) = 0;
    virtual void OnInitialized() = 0;
};

/// The phone's in-app purchase service, reached as `Shared<Store>()`. A purchase that the listener leaves pending is
/// delivered again after every later initialisation until it is confirmed, also in a later run of the app.
class Store {
public:
    virtual ~Store() = default;

    /// Registers consumable products by id. `owner` ties the listener's life: answers for a dead owner are dropped.
    virtual void Initialize(const Tracked& owner, StoreListener& listener, std::vector<std::string> productIds) = 0;
    /// Empty until initialised; in the order of registration.
    virtual std::vector<StoreItem> Products() const = 0;
    virtual std::optional<StoreItem> Product(std::string_view id) const = 0;
    /// Opens the store's own purchase sheet.
    virtual void InitiatePurchase(std::string_view id) = 0;
    /// Confirms the oldest pending purchase of the product; without one it changes nothing.
    virtual void ConfirmPendingPurchase(std::string_view id) = 0;
};

/// The desktop's stand-in for the phone's store. It takes no money: it keeps its pending purchases in a file of the
/// app's data folder and shows a sheet, marked as simulated, in which the user buys or cancels. Tests script the
/// answers instead, and can make it fail.
class SimulatedStore : public Store, public System {
public:
    enum class Outcome { Buy, Cancel, Fail };

    /// The sheet that it opens for a purchase; the app's resources provide it.
    static constexpr const char* SHEET_TEMPLATE = "Prefabs/Services/SimulatedStoreSheet";
    /// The setting that lists the prices: {"sku": {"price": "0.99", "currency": "USD", "title": "...", ...}}.
    static constexpr const char* PRICE_LIST_SETTING = "simulated_store_prices";

    SimulatedStore();

    void Initialize(const Tracked& owner, StoreListener& listener, std::vector<std::string> productIds) override;
    std::vector<StoreItem> Products() const override;
    std::optional<StoreItem> Product(std::string_view id) const override;
    void InitiatePurchase(std::string_view id) override;
    void ConfirmPendingPurchase(std::string_view id) override;

    /// The answers that the next purchases get, in order, in place of the sheet's.
    std::deque<Outcome> scriptedOutcomes;
    /// The next initialisation fails.
    bool failInitialization = false;

    /// The sheet's answer to the purchase that it shows.
    void Decide(Outcome outcome);
    /// The product whose sheet is waiting for the user, or empty.
    const std::string& AwaitedProduct() const { return m_awaited; }
    /// Purchases made and not yet confirmed, oldest first.
    std::vector<StoreItem> PendingPurchases() const;
    int InitializeCount() const { return m_initializeCount; }

    void OnPhase(Phase phase) override;

private:
    struct Pending {
        std::string productId;
        std::string orderId;
        std::string receipt;
    };
    struct Registration {
        Handle<const Tracked> owner;
        StoreListener* listener = nullptr;
        explicit operator bool() const { return owner && listener; }
    };

    StoreItem Describe(const std::string& id) const;
    void Load();
    void Save() const;
    void Finish(Outcome outcome, const std::string& productId);
    void Deliver(const Pending& pending);
    Path FilePath() const;

    Registration m_listener;
    std::vector<std::string> m_ids;
    bool m_initialized = false;
    int m_initializeCount = 0;
    std::vector<Pending> m_pending;
    std::string m_awaited;
    Handle<Object> m_sheet;
    /// Work for the next frame, so that no answer comes inside the call that asked for it.
    std::vector<Action> m_next;
};

/// The store of the running app: the one provided, else a simulated one.
Store& TheStore();
/// The running app's store when it is the simulated one, else null.
SimulatedStore* FindSimulatedStore();

}  // namespace quillora::inline platform
