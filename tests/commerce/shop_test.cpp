/*
 * Drives the shop's tabs for rubies, tickets and points and the dialog that leads there, and
 * checks counters, countdowns, rows and prices as the player reads them. Balances are set up in
 * two ways: directly in the app's user data, or on the server, where the app has to fetch them.
 * The tabs share button names such as BtnBuy, so a test waits for a shop to close before it opens
 * the next one.
 */
#include <algorithm>

#include "commerce/ads/ad_manager.h"
#include "commerce/commerce_test.h"
#include "commerce/shop/currency_dialogs.h"
#include "commerce/shop/modal_shop.h"
#include "commerce/shop/shop_header.h"
#include "commerce/shop/shop_rows.h"
#include "commerce/store/purchase_manager.h"
#include "platform/core/clock.h"
#include "platform/render/sprite.h"
#include "platform/scene/world.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::commerce::test {
namespace {

// 90061 seconds are one day, one hour, one minute and one second; the day is dropped, which leaves
// "01:01:01". 86399 is the last value before that wrap, and a time already past reads as zero.
TEST(RefillCountdown, ShowsHoursMinutesAndSecondsWithoutWholeDays) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case c : {Case{90061, "01:01:01"}, Case{125, "00:02:05"}, Case{0, "00:00:00"}, Case{-3, "00:00:00"},
                         Case{86399, "23:59:59"}}) {
        EXPECT_EQ(RefillCountdownText(c.seconds), c.text) << c.seconds;
    }
}

using Shop = CommerceTest;

/// Presses the buy button of the first shown row of that component.
template <class Row>
void ClickFirstRow() {
    // Several rows have a button named BtnBuy, so the click goes to the screen position of one
    // button instead of to the name. Rows whose button is inactive are skipped, as are rows that
    // do not sit directly in the shop's content list. The return keeps it to a single press.
    for (const Handle<Row>& row : FindComponents<Row>()) {
        const Handle<Object> button = row->Owner().FindByName("BtnBuy", Search::ActiveOnly);
        if (button && row->Owner().Parent()->Name() == ModalShop::CONTENT) {
            quillora::test::ClickAt(*quillora::test::ScreenCenterOf(*button));
            return;
        }
    }
    ADD_FAILURE() << "no row is shown";
}

TEST_F(Shop, WithoutTicketsTheDialogCountsDownLeadsToTheTicketTabAndBothCountdownsRunOnAfterTheShop) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    Status().TicketNum = 0;
    // 3 * 3600 + 125 seconds show as "03:02:05". The check below compares just the first five
    // characters, "03:02", which leaves about five seconds for the dialog to appear and the test
    // to run on.
    Status().NextTicketTimeStamp = static_cast<std::int32_t>(Clock::UtcNow()) + 3 * 3600 + 125;
    ASSERT_TRUE(ui::GlobalSceneManager::ShowModal<ModalNotEnoughTicket>(ui::ModalName::MODAL_NOT_ENOUGH_TICKET()));
    WaitFor([] { return ShownText("CountDownText") != "(hidden)"; }, "the header's countdown");
    // Lets the countdown run for a moment before its text is read.
    RunSeconds(1.0);
    Screenshot("not_enough_ticket");
    EXPECT_EQ(ShownText("TxtItemCounter"), "0");
    EXPECT_EQ(ShownText("CoolDownTime").substr(0, 5), "03:02");

    ClickControl("BtnGetMore");
    WaitFor([] { return ModalShop::instance() && FindShownControl("BtnBuy") != nullptr; }, "the ticket tab");
    // The dialog must choose the tab, so both toggles are checked: tickets on and rubies off.
    const Handle<ModalShop> shop = ModalShop::instance();
    EXPECT_TRUE(shop->Owner().FindByName("ticketsToggle")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(shop->Owner().FindByName("rubiesToggle")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(FindShownControl("BtnClose")) << "a shop that may not close everything has no close button";
    RunFrames(20);
    Screenshot("shop_tickets");

    // The backdrop below the shop's panel.
    quillora::test::ClickAt({180.0f, 8.0f});
    WaitFor([] { return !ModalShop::instance(); }, "the shop to close");
    // Both countdowns are read twice, two seconds apart, so a running one must have changed its
    // seconds. A label that has disappeared fails too, because "(hidden)" equals "(hidden)".
    RunSeconds(1.0);
    const std::string header = ShownText("CountDownText");
    const std::string dialog = ShownText("CoolDownTime");
    RunSeconds(2.0);
    EXPECT_NE(ShownText("CountDownText"), header) << "the header's countdown stopped";
    EXPECT_NE(ShownText("CoolDownTime"), dialog) << "the dialog's countdown stopped";
}

TEST_F(Shop, ThePointsTabOpensTheOfferWallReadsThePointsAfterwardsAndExchangesThem) {
    WaitFor([] { return AdManager::Instance()->IsRewardedVideoAvailable(AdManager::MEDIATION::TAPJOY); },
            "the offer-wall network");
    const int rubies = Status().Ruby;
    ASSERT_TRUE(ModalShop::Show(true, true, "point"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the points tab");
    RunFrames(20);
    Screenshot("shop_points");
    EXPECT_EQ(ShownText("coinsCounter"), "0");

    // Changes the balance on the server alone; the app still shows 0 and can learn of the 1234
    // points just by asking. Rubies and tickets are passed as they stand, so that the points are
    // the one difference.
    server->SetMoney({.rubies = rubies, .tickets = Status().TicketNum, .points = 1234});
    server->ClearRequests();
    ClickControl("BtnTapjoy");
    WaitFor([] { return FindShownControl("AdClose") != nullptr; }, "the offer wall");
    EXPECT_EQ(ShownText("AdTitle"), "Simulated offer wall");
    ClickControl("AdClose");
    WaitFor([this] { return Status().Point == 1234; }, "the points");
    // Closing the wall causes exactly one batch, and it holds nothing but 050001.
    EXPECT_EQ(BatchCodes(), std::vector<std::string>{"050001"});
    // Points that grew are announced over the shop, which comes back once the player has read it.
    WaitFor([] { return ShownText("message") == "You received 1234 points!"; }, "the points' announcement");
    RunSeconds(0.5);
    ClickControl("ok");
    RunFrames(30);
    // The same balance in two forms: plain in the shop's counter, with a thousands separator in
    // the upper right one.
    EXPECT_EQ(ShownText("coinsCounter"), "1234");
    EXPECT_EQ(ShownText("upperRightCounterLabel"), "1,234");

    // The first exchange row takes 100 points for one ruby: 1234 - 100 = 1134.
    ClickFirstRow<ExchangeProductItem>();
    WaitFor([] { return ShownText("message") == "The exchange is complete."; }, "the exchange");
    EXPECT_EQ(Status().Point, 1134);
    EXPECT_EQ(Status().Ruby, rubies + 1);
    ClickControl("ok");
    RunFrames(30);
    EXPECT_EQ(ShownText("coinsCounter"), "1134");
    EXPECT_EQ(ShownText("rubiesCounter"), std::to_string(rubies + 1));
}

TEST_F(Shop, EachProductShowsOnceWithTheWalletsArtAndPointsAreNamedAsTheirTabNamesThem) {
    WaitFor([] { return PurchaseManager::IsInitialized(); }, "the store");
    // Each tab is paired with the icon that its rows must carry.
    for (const auto& [tab, icon] : {std::pair{"ruby", RUBY_ICON}, std::pair{"ticket", TICKET_ICON}}) {
        ASSERT_TRUE(ModalShop::Show(true, true, tab));
        WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, tab);
        RunFrames(20);
        Screenshot(fmt::format("shop_{}_rows", tab));
        const Handle<ModalShop> shop = ModalShop::instance();
        std::vector<std::string> titles;
        int rows = 0;
        // The search also returns rows that are not active; they are skipped, as the player does
        // not see them.
        for (const Handle<ShopProductItem>& row : FindComponents<ShopProductItem>()) {
            if (!row->Owner().IsActive()) {
                continue;
            }
            ++rows;
            // The deal row sits in a wrapper of its own and keeps its title under another name
            // than the ordinary rows.
            const bool deal = row->Owner().Parent()->Name() == ModalShop::DEAL_WRAP;
            const Handle<Object> title = row->Owner().FindByName(deal ? "DealTitle" : "TitleText");
            titles.push_back(title->GetComponent<Text>()->GetText());
            const Handle<Image> label = row->Owner().FindByName("ImgLabelIcon")->GetComponent<Image>();
            ASSERT_TRUE(label->sprite);
            // Compared by sprite name with the icon loaded from the resources; the assertion above
            // guards the access.
            EXPECT_EQ(label->sprite->name, Sprite::LoadResource(icon)->name) << titles.back();
        }
        // With fewer than two rows the search for duplicates below would pass without having
        // compared anything.
        EXPECT_GE(rows, 2) << tab;
        // Sorting puts equal titles side by side, where adjacent_find can see them. It is done on
        // a copy, so that the failure message lists the titles in the order found.
        std::vector<std::string> once = titles;
        std::ranges::sort(once);
        EXPECT_EQ(std::ranges::adjacent_find(once), once.end()) << testing::PrintToString(titles);
        shop->Hide();
        // Without this wait the next tab's search could still find the buy button and rows of this
        // shop.
        WaitFor([] { return !ModalShop::instance(); }, "the shop to close");
    }

    ASSERT_TRUE(ModalShop::Show(true, true, "point"));
    WaitFor([] { return FindShownControl("BtnBuy") != nullptr; }, "the points tab");
    RunFrames(20);
    std::vector<std::string> prices;
    for (const Handle<ExchangeProductItem>& row : FindComponents<ExchangeProductItem>()) {
        // Limits the prices to rows placed directly in the content list.
        if (row->Owner().Parent()->Name() == ModalShop::CONTENT) {
            prices.push_back(row->Owner().FindByName("BtnText")->GetComponent<Text>()->GetText());
        }
    }
    EXPECT_THAT(prices, testing::Contains("100 points")) << "the tab's word, as the video's reward says it";
    EXPECT_EQ(PointsText(20), "20 points");
}

}  // namespace
}  // namespace quillora::commerce::test
