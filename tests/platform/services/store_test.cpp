/*
 * Drives the simulated store through a listener that records callbacks as text, so the order of
 * events can be compared as one list. The fixture puts a price list into Settings and initialises
 * the store with three product ids, one of them missing from that list. The store answers on later
 * frames, so the tests issue calls, run frames and then read the listener. A purchase is settled
 * by a scripted outcome or, with none scripted, by a click on the store's sheet. The last test
 * covers the decimal text that prices are written in.
 */
#include "platform/services/store.h"

#include <gmock/gmock.h>

#include "platform/codec/json.h"
#include "platform/device/settings.h"
#include "platform/device/window.h"
#include "platform/widgets/text.h"
#include "support/controls.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using testing::ElementsAre;

/// Hears the store and keeps what it heard, leaving every purchase pending.
class Listener : public Tracked, public StoreListener {
public:
    void OnInitializeFailed(const std::string& reason) override { heard.push_back("init failed: " + reason); }
    PurchaseProcessingResult ProcessPurchase(const StoreItem& product) override {
        heard.push_back("process " + product.id);
        // Keeps a copy, so the receipt and transaction id can still be compared after a restart.
        purchases.push_back(product);
        return result;
    }
    void OnPurchaseFailed(const StoreItem& product, const std::string& reason) override {
        heard.push_back("failed " + product.id + ": " + reason);
    }
    void OnInitialized() override { heard.push_back("initialized"); }

    PurchaseProcessingResult result = PurchaseProcessingResult::Pending;
    std::vector<std::string> heard;
    std::vector<StoreItem> purchases;
};

class SimulatedStoreTest : public RuntimeTest {
protected:
    SimulatedStoreTest() { Configure(); }

    // Called again after each Restart, before the store is initialised. ticket_5 is listed but not
    // for sale, and gives no currency or title.
    void Configure() {
        Shared<Settings>().Set(SimulatedStore::PRICE_LIST_SETTING,
                               Json::Parse(R"({"ruby_20": {"price": "0.99", "currency": "EUR", "title": "Rubies"},
                                               "ticket_5": {"price": "1.50", "available": false}})"));
    }

    // Looks the store up on every call, so no test holds a reference to it across a Restart.
    SimulatedStore& Store() { return *FindSimulatedStore(); }

    void Initialize() {
        // The listener fills both leading parameters, being Tracked as well as a StoreListener.
        // One frame then brings the answer.
        Store().Initialize(listener, listener, {"ruby_20", "ticket_5", "unknown"});
        RunFrames();
    }

    Listener listener;
};

TEST_F(SimulatedStoreTest, DescribesItsProductsFromThePriceListOnceInitialisedAndNotBefore) {
    Store().Initialize(listener, listener, {"ruby_20", "ticket_5", "unknown"});
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FALSE(Store().Product("ruby_20"));
    RunFrames();
    ASSERT_THAT(listener.heard, ElementsAre("initialized"));

    const std::optional<StoreItem> rubies = Store().Product("ruby_20");
    ASSERT_TRUE(rubies);
    EXPECT_TRUE(rubies->availableToPurchase);
    // 99 with two decimal places, that is 0.99, held without a floating-point step.
    EXPECT_EQ(rubies->localizedPrice, (Decimal{99, 2}));
    EXPECT_EQ(rubies->isoCurrencyCode, "EUR");
    EXPECT_EQ(rubies->localizedPriceString, "0.99 EUR");
    EXPECT_FALSE(rubies->hasReceipt());
    // A registered id still yields a product when it is off sale or absent from the price list,
    // only marked unavailable. An id that was never registered yields none, so the count is three.
    EXPECT_FALSE(Store().Product("ticket_5")->availableToPurchase);
    EXPECT_FALSE(Store().Product("unknown")->availableToPurchase);
    EXPECT_FALSE(Store().Product("never_registered"));
    EXPECT_EQ(Store().Products().size(), 3u);
}

TEST_F(SimulatedStoreTest, APurchaseStaysPendingAcrossARestartUntilConfirmedAndASecondConfirmIsHarmless) {
    Initialize();
    // A scripted outcome settles the purchase without a click on the sheet.
    Store().scriptedOutcomes = {SimulatedStore::Outcome::Buy};
    Store().InitiatePurchase("ruby_20");
    RunFrames();
    EXPECT_EQ(listener.purchases.size(), 0u) << "the store answered inside the frame of the purchase";
    RunFrames(2);
    ASSERT_EQ(listener.purchases.size(), 1u);

    // The receipt carries the order id two JSON texts deep.
    const StoreItem bought = listener.purchases[0];
    // The receipt's Payload is itself JSON text, and its json member is text once more, so
    // reaching orderId takes three parses.
    const Json payload = Json::Parse(Json::Parse(bought.receipt).GetString("Payload"));
    EXPECT_EQ(payload.GetString("signature"), "simulated");
    EXPECT_EQ(Json::Parse(payload.GetString("json")).GetString("orderId"), bought.transactionId);
    EXPECT_EQ(Store().Product("ruby_20")->transactionId, bought.transactionId);

    Restart();
    Configure();
    listener.heard.clear();
    listener.purchases.clear();
    Initialize();
    // The unconfirmed purchase comes back in the same frame as the initialisation, after it, and
    // with its old transaction id.
    EXPECT_THAT(listener.heard, ElementsAre("initialized", "process ruby_20"));
    ASSERT_EQ(listener.purchases.size(), 1u);
    EXPECT_EQ(listener.purchases[0].transactionId, bought.transactionId);

    Store().ConfirmPendingPurchase("ruby_20");
    // Nothing is pending any more at this second call, and the list simply stays empty.
    Store().ConfirmPendingPurchase("ruby_20");
    EXPECT_TRUE(Store().PendingPurchases().empty());
    Restart();
    Configure();
    listener.heard.clear();
    Initialize();
    EXPECT_THAT(listener.heard, ElementsAre("initialized"));
}

TEST_F(SimulatedStoreTest, APurchaseThatTheListenerCompletesIsNotKept) {
    Initialize();
    // Complete settles the purchase at once, so no ConfirmPendingPurchase call is needed.
    listener.result = PurchaseProcessingResult::Complete;
    Store().scriptedOutcomes = {SimulatedStore::Outcome::Buy};
    Store().InitiatePurchase("ruby_20");
    RunFrames(3);
    EXPECT_EQ(listener.purchases.size(), 1u);
    EXPECT_TRUE(Store().PendingPurchases().empty());
}

TEST_F(SimulatedStoreTest, FailuresAnswerOnALaterFrame) {
    // Buying before Initialize is reported as a failure too, in call order with the failed
    // initialisation.
    Store().InitiatePurchase("ruby_20");
    Store().failInitialization = true;
    Store().Initialize(listener, listener, {"ruby_20"});
    EXPECT_TRUE(listener.heard.empty());
    RunFrames();
    EXPECT_THAT(listener.heard,
                ElementsAre("failed ruby_20: PurchasingUnavailable", "init failed: PurchasingUnavailable"));

    listener.heard.clear();
    // failInitialization is not reset here, yet this attempt succeeds: the flag covers one
    // attempt.
    Initialize();
    // Outcomes are used up in order, one for each purchase.
    Store().scriptedOutcomes = {SimulatedStore::Outcome::Cancel, SimulatedStore::Outcome::Fail};
    Store().InitiatePurchase("ruby_20");
    RunFrames(3);
    Store().InitiatePurchase("ruby_20");
    RunFrames(3);
    EXPECT_THAT(listener.heard,
                ElementsAre("initialized", "failed ruby_20: UserCancelled", "failed ruby_20: PaymentDeclined"));
    EXPECT_TRUE(Store().PendingPurchases().empty());
}

TEST_F(SimulatedStoreTest, ItsSheetShowsTheProductAsSimulatedAndBuysOnAClick) {
    Shared<Window>().Resize(360, 640);
    Initialize();
    Store().InitiatePurchase("ruby_20");
    // With no outcome scripted, the purchase waits on the open sheet until a button is clicked.
    RunFrames(2);
    EXPECT_EQ(Store().AwaitedProduct(), "ruby_20");
    const Handle<Object> marker = FindShownControl("Marker");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetComponent<Text>()->GetText(), "SIMULATED STORE");
    EXPECT_EQ(FindShownControl("Price")->GetComponent<Text>()->GetText(), "0.99 EUR");
    EXPECT_TRUE(listener.purchases.empty());

    ClickControl("StoreBuy");
    RunFrames(2);
    EXPECT_FALSE(FindShownControl("StoreBuy"));
    ASSERT_EQ(listener.purchases.size(), 1u);
    EXPECT_EQ(Store().PendingPurchases().size(), 1u);
}

TEST(DecimalPrice, ReadsAndWritesWithoutRounding) {
    // Trailing zeros and the sign must survive: "-0.50" may not come back as "-0.5".
    for (const char* text : {"0.99", "12", "1.999", "-0.50", "0.05"}) {
        const std::optional<Decimal> value = Decimal::Parse(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(value->ToText(), text);
    }
    EXPECT_DOUBLE_EQ(Decimal::Parse("4.5")->ToDouble(), 4.5);
    for (const char* bad : {"", "1,5", "x", ".", "1.2.3"}) {
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace quillora::test
