/*
 * Buys rubies through the shop and the simulated store and follows the money: the server's
 * batches, the balance, the store's pending list and the calls to the trackers. A purchase stays
 * pending in the store until the server has credited it, and that is what lets it be delivered
 * again after a restart. The tests cover success, a server that fails, a cancel and a declined
 * payment.
 */
#include "commerce/commerce_test.h"
#include "commerce/shop/modal_shop.h"
#include "commerce/store/purchase_manager.h"
#include "data/master/master_data_manager.h"
#include "server/http/exchange.h"
#include "ui/dialogs/modal_message.h"

namespace quillora::commerce::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Purchases = CommerceTest;

/// The ruby_60 deal of the sample drama: 60 rubies and 10 more.
constexpr int DEAL_RUBIES = 70;

// Keeps the purchase reports in the order of their calls, as "service.name". LogEvent serves other
// events too, so it counts only when its event is "purchase".
std::vector<std::string> Reports(const ServiceRecord& record) {
    std::vector<std::string> names;
    for (const ServiceCall& call : record.Calls()) {
        if (call.name == "TrackPurchase" || (call.name == "LogEvent" && call.Arg("event") == "purchase") ||
            call.name == "ValidateAndSendPurchase" || call.name == "Transaction" || call.name == "LogPurchase" ||
            call.name == "InAppPurchase") {
            names.push_back(call.service + "." + call.name);
        }
    }
    return names;
}

TEST_F(Purchases, RubiesBoughtByClicksAreVerifiedConfirmedAndReportedOnce) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    // The balance before the purchase; later checks are relative to it and do not depend on the
    // sample user's rubies.
    const int rubies = Status().Ruby;
    // Drops the sign-in's batches, so that the exact comparison below sees the purchase alone.
    server->ClearRequests();
    ASSERT_TRUE(ModalShop::Show(true, true, "ruby"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the shop's rows");
    RunFrames(30);
    Screenshot("shop_rubies");

    // The deal row comes first: the flagged purse of rubies.
    ClickControl("BtnBuy");
    WaitFor([] { return FindShownControl("StoreBuy") != nullptr; }, "the store's sheet");
    RunFrames(5);
    Screenshot("simulated_store_sheet");
    EXPECT_EQ(ShownText("Marker"), "SIMULATED STORE");
    EXPECT_EQ(ShownText("Price"), "$2.99");
    EXPECT_TRUE(BatchCodes().empty()) << "nothing goes to the server before the user buys";

    ClickControl("StoreBuy");
    // The label may be shown before its text is set, so the wait asks for both.
    WaitFor([] { return ShownText("message") != "(hidden)" && !ShownText("message").empty(); },
            "the purchase's message");
    EXPECT_EQ(ShownText("message"), "Thank you! Your purchase is complete.");
    EXPECT_EQ(Status().Ruby, rubies + DEAL_RUBIES);
    // ElementsAre fixes number and order: one batch with 060006 and 050001 together, then 060008
    // by itself. A repeated or additional request would fail here.
    EXPECT_THAT(BatchCodes(), ElementsAre("060006+050001", "060008"));
    EXPECT_THAT(Reports(Record()),
                ElementsAre("offerwall.TrackPurchase", "analytics.LogEvent", "attribution.ValidateAndSendPurchase",
                            "engine_analytics.Transaction", "social.LogPurchase", "engine_analytics.InAppPurchase"));
    // An empty list shows that the purchase was confirmed to the store, so a later start has
    // nothing to deliver again.
    EXPECT_TRUE(Store().PendingPurchases().empty());
    RunFrames(30);
    Screenshot("purchase_complete");

    ClickControl("ok");
    RunFrames(30);
    EXPECT_EQ(ShownText("rubiesCounter"), std::to_string(rubies + DEAL_RUBIES));
}

TEST_F(Purchases, APurchaseThatTheServerMissedIsDeliveredAgainAfterARestartAndCreditedOnce) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    const int rubies = Status().Ruby;
    // Each 060006 request is answered with 503 until ClearFaults, so retries cannot succeed
    // either.
    server->Inject({.target = "060006", .times = server::Fault::ALWAYS, .httpStatus = 503});
    ASSERT_TRUE(ModalShop::Show(true, true, "ruby"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the shop's rows");
    RunFrames(20);
    // The script answers for the player, which is why no StoreBuy click follows.
    Store().scriptedOutcomes = {SimulatedStore::Outcome::Buy};
    ClickControl("BtnBuy");
    // The request's own error comes first; the shop speaks once it has been read.
    WaitFor([] { return ShownText("message") == data::MasterDataManager::I18N("NETWORK_DEFAULT_ERROR"); },
            "the request's error", 60.0);
    ClickControl("ok");
    WaitFor([] { return ShownText("message").find("could not be completed") != std::string::npos; }, "the failure");
    Screenshot("purchase_failed");
    EXPECT_EQ(ShownText("message"), "The purchase could not be completed.");
    // The payment went through but the credit did not: the purchase is kept in the store while the
    // balance stays as it was.
    EXPECT_EQ(Store().PendingPurchases().size(), 1u);
    EXPECT_EQ(Status().Ruby, rubies);

    // The fault must go before the restart, or the new delivery would meet the 503 again. The
    // recorded requests go too, so that the counts below start at zero.
    server->ClearFaults();
    server->ClearRequests();
    log.TakeErrors();
    RestartApp();
    WaitFor([this] { return Store().PendingPurchases().empty(); }, "the purchase's confirmation");
    // The store's confirmation and the 060008 batch are waited for separately, as one need not
    // have arrived with the other.
    WaitFor([this] { return std::ranges::count(BatchCodes(), "060008") == 1; }, "the purchase's completion");
    EXPECT_EQ(Status().Ruby, rubies + DEAL_RUBIES);
    const std::vector<std::string> batches = BatchCodes();
    // Counted and not compared as a whole list, because the restart's sign-in adds batches of its
    // own.
    EXPECT_EQ(std::ranges::count(batches, "060006+050001"), 1);
    EXPECT_EQ(std::ranges::count(batches, "060008"), 1);

    // Once more: nothing is left to deliver, and nothing is credited twice.
    RestartApp();
    // Sixty frames leave room for another delivery; a second credit would show as 140 rubies more
    // instead of 70.
    RunFrames(60);
    EXPECT_EQ(Status().Ruby, rubies + DEAL_RUBIES);
}

TEST_F(Purchases, ACancelInTheStoreSheetClosesQuietlyWhileADeclinedPaymentSaysThePurchaseFailed) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    const int rubies = Status().Ruby;
    ASSERT_TRUE(ModalShop::Show(true, true, "ruby"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the shop's rows");
    RunFrames(20);

    ClickControl("BtnBuy");
    WaitFor([] { return FindShownControl("StoreCancel") != nullptr; }, "the store's sheet");
    RunFrames(5);
    ClickControl("StoreCancel");
    RunFrames(30);
    EXPECT_EQ(ShownText("message"), "(hidden)") << "no dialog speaks of a failure";
    EXPECT_EQ(FindComponents<ui::ModalLoading>().size(), 0u) << "nor waits on";
    EXPECT_TRUE(FindShownControl("BtnBuy")) << "the shop is there again";
    // The reason for the cancel is looked for in the log, since the screen says nothing about it.
    EXPECT_THAT(log.Entries(), testing::Contains(testing::Field(&LogEntry::message,
                                                                HasSubstr("PurchaseFailureReason: UserCancelled"))));

    // Unlike the cancel, this outcome must bring up the message. The sheet is scripted again, so
    // the click on the row is enough.
    Store().scriptedOutcomes = {SimulatedStore::Outcome::Fail};
    ClickControl("BtnBuy");
    WaitFor([] { return ShownText("message") == "The purchase could not be completed."; }, "the failure");
    EXPECT_EQ(Status().Ruby, rubies);
    // A declined payment leaves nothing pending, so no restart could deliver it.
    EXPECT_TRUE(Store().PendingPurchases().empty());
}

}  // namespace
}  // namespace quillora::commerce::test
