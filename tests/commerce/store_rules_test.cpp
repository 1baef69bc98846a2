/*
 * Pins down rules of the store, the trackers and the shop that a plain purchase does not show.
 * StoreRules tests run on the bare runtime and create the one component they need, with no server
 * or sign-in. ShopRules tests use the whole signed-in app, because their purchases have to reach
 * the server. The service record serves as evidence of which tracker calls were made, and in what
 * order.
 */
#include "commerce/commerce_test.h"
#include "commerce/services/apps_flyer_helper.h"
#include "commerce/services/social_bridges.h"
#include "commerce/shop/modal_shop.h"
#include "commerce/shop/shop_header.h"
#include "commerce/shop/shop_rows.h"
#include "commerce/store/purchase_manager.h"
#include "platform/codec/json.h"
#include "platform/device/settings.h"
#include "platform/scene/world.h"
#include "platform/services/trackers.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::commerce::test {
namespace {

using StoreRules = quillora::test::RuntimeTest;

// Sets no more than the id and the receipt; the other members keep their defaults.
StoreItem WithReceipt(std::string receipt) {
    return {.id = "ruby_20", .receipt = std::move(receipt)};
}

// The receipt is JSON whose "Payload" is a text holding JSON, whose "json" is again such a text
// with the orderId; the test builds it from the inside out. An empty receipt gives the bare
// placeholder. One that cannot be parsed, or that lacks the payload, gives the placeholder with a
// colon and more text behind it.
TEST_F(StoreRules, OrderIdsComeFromTheReceiptTwoTextsDeepOrArePlaceholders) {
    const std::string order = Json::Map({{"orderId", "GPA.1"}}).ToJson();
    const std::string payload = Json::Map({{"json", order}, {"signature", "s"}}).ToJson();
    EXPECT_EQ(PurchaseManager::GetProductOrderID(WithReceipt(Json::Map({{"Payload", payload}}).ToJson())), "GPA.1");
    EXPECT_EQ(PurchaseManager::GetProductOrderID(WithReceipt("")), "UNKNOW_ORDER_ID");
    EXPECT_THAT(PurchaseManager::GetProductOrderID(WithReceipt(R"({"Store": "x"})")),
                testing::StartsWith("UNKNOW_ORDER_ID:"));
    EXPECT_THAT(PurchaseManager::GetProductOrderID(WithReceipt("not json")), testing::StartsWith("UNKNOW_ORDER_ID:"));
}

TEST_F(StoreRules, ABuyBeforeTheStoreIsReadyFailsAtOnceWithoutASheet) {
    // The component is new and no frame has run, so the store cannot be ready yet.
    PurchaseManager& manager = Object::Create("store").AddComponent<PurchaseManager>();
    int failures = 0;
    manager.BuyConsumable(
        "ruby_20", [] { ADD_FAILURE(); }, [&] { ++failures; });
    // Checked before any frame runs: the failure callback is called within BuyConsumable. The
    // frames after it would give a sheet the time to open.
    EXPECT_EQ(failures, 1);
    RunFrames(2);
    EXPECT_TRUE(FindSimulatedStore()->AwaitedProduct().empty());
}

TEST(AttributionRevenue, HasAtMostTwoDecimalsAndNoTrailingZeros) {
    EXPECT_EQ(AppsFlyerHelper::RevenueText(4.5), "4.5");
    // The value is rounded, not cut: 1.999 becomes 2.00, and then the zeros and the point go.
    EXPECT_EQ(AppsFlyerHelper::RevenueText(1.999), "2");
    EXPECT_EQ(AppsFlyerHelper::RevenueText(0.99), "0.99");
    EXPECT_EQ(AppsFlyerHelper::RevenueText(12.0), "12");
}

TEST_F(StoreRules, ASecondSocialStartOnlyReportsTheActivationAndAnswersAtOnce) {
    std::vector<bool> answers;
    FacebookManager::Init([&](bool ok) { answers.push_back(ok); });
    // The first start answers later, in a following frame. The second finds the service started
    // and answers inside the call, which is why no frames run before the next check.
    EXPECT_TRUE(answers.empty());
    RunFrames();
    FacebookManager::Init([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector{true, true}));
    EXPECT_EQ(Shared<ServiceRecord>().Names(),
              (std::vector<std::string>{"social.Init", "social.ActivateApp", "social.ActivateApp"}));
}

TEST_F(StoreRules, AnalyticsStartOnceAfterTheirDependenciesAreFixedAndJoinTheBroadcastTopicWithoutRecordingKeys) {
    MessagingAnalytics& sdk = Shared<MessagingAnalytics>();
    // Forces the longer way through the start: check, fix, then check again before anything else
    // is started.
    sdk.dependenciesAvailable = false;
    Object::Create("analytics").AddComponent<FirebaseManager>();
    EXPECT_TRUE(RunUntil([] { return FirebaseManager::IsReady(); }, 1.0));
    // Further frames let calls that come after readiness, or a repeated start, enter the record.
    RunFrames(3);
    std::vector<std::string> names = Shared<ServiceRecord>().Names();
    // Other services write to the same record; their calls are removed so that the order of the
    // analytics calls can be compared exactly.
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("analytics."); });
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.CheckDependencies", "analytics.FixDependencies",
                                               "analytics.CheckDependencies", "analytics.StartMessaging",
                                               "analytics.SetCollectionEnabled", "analytics.LogEvent",
                                               "analytics.CreateNamedApp", "analytics.SubscribeToTopic"}));
    const std::vector<ServiceCall> calls = Shared<ServiceRecord>().CallsTo(MessagingAnalytics::SERVICE);
    // The indexes are positions in the list above: 5 is LogEvent, 6 CreateNamedApp and 7
    // SubscribeToTopic. A change to the start sequence must move them as well.
    EXPECT_EQ(calls[5].Arg("event"), "login");
    EXPECT_EQ(calls[6].Arg("apiKey"), "(given)");
    EXPECT_EQ(calls[7].Arg("topic"), "prod.allDevices.any");
    // Looks through the arguments of all recorded calls, whatever the service, for the configured
    // key itself; the record should hold "(given)" in its place.
    for (const ServiceCall& call : Shared<ServiceRecord>().Calls()) {
        for (const auto& [key, value] : call.args) {
            EXPECT_NE(value, Shared<Settings>().GetString("firebase_api_key")) << call.name;
        }
    }
}

using ShopRules = CommerceTest;

TEST_F(ShopRules, TheHostsShopOperationPassesNoCloseFlagSoTheShopHasNoHeaderAndKeepsItsCloseButton) {
    ui::GlobalSceneManager::ShowShop({{"tab", std::string("ticket")}}, true);
    WaitFor([] { return ModalShop::instance() && FindShownControl("BtnBuy") != nullptr; }, "the shop");
    RunFrames(5);
    const Handle<ModalShop> shop = ModalShop::instance();
    // Inactive objects are searched too, so the header has to be absent and not merely hidden.
    EXPECT_FALSE(shop->Owner().GetComponentInChildren<ShopHeader>(Search::IncludeInactive));
    EXPECT_TRUE(FindShownControl("BtnClose"));
}

TEST_F(ShopRules, APurchaseThatEndsAfterItsShopClosedStillClosesItsLoadingAndSpeaks) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    ASSERT_TRUE(ModalShop::Show(false, true, "ruby"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the shop's rows");
    RunFrames(20);
    ClickControl("BtnBuy");
    WaitFor([] { return FindShownControl("StoreBuy") != nullptr; }, "the store's sheet");
    // Closes the shop while the store's sheet is still open, so the purchase ends without the shop
    // that began it. The message and the end of the loading dialog must not depend on that shop.
    ModalShop::instance()->HideImmediately();
    RunFrames(2);
    EXPECT_FALSE(ModalShop::instance());
    ClickControl("StoreBuy");
    WaitFor([] { return ShownText("message") == "Thank you! Your purchase is complete."; }, "the message");
    ClickControl("ok");
    RunFrames(30);
    EXPECT_FALSE(FindShownControl("Spinner")) << "the loading dialog stayed";
}

TEST_F(ShopRules, TheServersDebugPurchaseSkipsTheStoreAndSpeaksLikeAStorePurchase) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    ASSERT_TRUE(ModalShop::Show(false, true, "ruby"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the shop's rows");
    RunFrames(20);
    // Takes the first listed row and its product record, and calls the request directly; a click
    // on the row would open the store's sheet.
    const std::vector<Handle<Object>> rows = ModalShop::instance()->ItemObjList();
    ASSERT_FALSE(rows.empty());
    const Handle<ShopProductItem> row = rows.front()->GetComponent<ShopProductItem>();
    ASSERT_TRUE(row);
    const auto record = row->Data().Get<std::shared_ptr<data::ShopProductMasterData>>("ShopProductMasterData");
    ASSERT_TRUE(record);
    // Makes the first recorded batch the debug purchase's own.
    server->ClearRequests();
    row->RequestPurchase(*record);
    WaitFor([] { return ShownText("message") == "Thank you! Your purchase is complete."; }, "the message");
    EXPECT_FALSE(FindShownControl("StoreBuy")) << "the store's sheet opened";
    // front() and back() are undefined on an empty list, so this check has to stop the test.
    ASSERT_FALSE(BatchCodes().empty());
    // Other codes may be joined behind 060003, so just the beginning is compared. The last batch
    // is the same 060008 that ends a purchase through the store.
    EXPECT_THAT(BatchCodes().front(), testing::StartsWith("060003"));
    EXPECT_EQ(BatchCodes().back(), "060008");
}

}  // namespace
}  // namespace quillora::commerce::test
