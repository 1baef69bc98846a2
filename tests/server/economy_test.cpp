#include "server/server_test.h"

namespace quillora::server {
namespace {

class ServerEconomy : public ServerTest {
protected:
    Value Ask(const std::string& code) { return Send(fmt::format(R"([{{"id":"{}"}}])", code))[code]; }

    static std::string Purchase(const std::string& orderId, const std::string& sku) {
        const std::string order = ToJson({{"orderId", orderId}, {"productId", sku}});
        const std::string receipt = ToJson({{"Payload", ToJson({{"json", order}, {"signature", "s"}})}});
        return ToJson(Value::array({{{"id", "060006"}, {"receipt", receipt}}}));
    }

    static std::string BuyChoice(const std::string& key) {
        return fmt::format(R"([{{"id":"080002","product_key":"{}","drama_id":7,"episode_id":102,"product_num":1}}])",
                           key);
    }

    /// The owned counts of the prologue's letter, and of the second episode's letter and vault.
    std::string Owned() {
        std::string counts;
        for (const Value reply = Send(R"([{"id":"080001","drama_id":"7","episode_id":"0"}])");
             const Value& product : reply["080001"]) {
            counts += ToJson(product.at(8));
        }
        return counts;
    }
};

TEST_F(ServerEconomy, AnOrderIsCreditedOnceAndToOnePlayer) {
    EXPECT_EQ(ToJson(Send(Purchase("order-1", "ruby_20"))), R"({"060006":["order-1"]})");
    server->Restart();
    EXPECT_EQ(ToJson(Send(Purchase("order-1", "ruby_20"))), R"({"060006":["order-1"]})");
    EXPECT_EQ(StatusOf(Purchase("order-2", "castle")), 2);
    EXPECT_EQ(StatusOf(R"([{"id":"060006","receipt":"{\"Payload\":\"torn\"}"}])"), 2);
    EXPECT_EQ(Status()["ruby"], 35);
    SignIn("bob");
    EXPECT_EQ(StatusOf(Purchase("order-1", "ruby_20")), 2);
}

TEST_F(ServerEconomy, AnExchangeIsMadeOnlyAtTheShopsPrice) {
    const auto exchange = [](int points) {
        return fmt::format(
            R"([{{"id":"060004","exchange_asset_group_id":"4","exchange_asset_num":"{}","asset_id":"12","asset_num":"1"}}])",
            points);
    };
    server->SetMoney({.points = 20});
    EXPECT_EQ(StatusOf(exchange(1)), 2);
    EXPECT_EQ(StatusOf(exchange(15)), 1);
    EXPECT_EQ(StatusOf(exchange(15)), 2);
    EXPECT_EQ(Status()["point"], 5);
    EXPECT_EQ(Status()["ticket"], 1);
}

TEST_F(ServerEconomy, AChoiceIsPaidOnceOrUnlockedByAVideoInTheEpisodeInPlay) {
    Send(R"([{"id":"050008","drama_id":"7","episode_id":"102","chapter_id":"1","save_slot":"1"}])");
    EXPECT_EQ(StatusOf(BuyChoice("vault")), 2);
    Send(BuyChoice("letter"));
    Send(BuyChoice("letter"));
    EXPECT_EQ(Status()["ruby"], 6);
    EXPECT_EQ(Owned(), "010");

    const std::string check = R"([{"id":"050020","choicekeys":["vault"]}])";
    EXPECT_EQ(Send(check)["050020"], true);
    const Value claim = Send(R"([{"id":"050021","product_keys":["","letter","vault"],"drama_id":0,"episode_id":0}])");
    EXPECT_EQ(ToJson(claim["050021"]), R"(["letter","vault"])");
    EXPECT_EQ(Send(check)["050020"], false);
    EXPECT_EQ(Owned(), "011");
}

TEST_F(ServerEconomy, TicketsFallDueOneByOneUpToTheLimit) {
    EXPECT_EQ(Status()["free_ticket_time_stamp"], 0);
    server->SetMoney({});
    server->SetTime(START_TIME + 599);
    EXPECT_EQ(Ask("050011"), false);
    server->SetTime(START_TIME + 1300);
    EXPECT_EQ(Ask("050011"), true);
    EXPECT_EQ(Status()["ticket"], 2);
    EXPECT_EQ(Status()["free_ticket_time_stamp"], START_TIME + 1800);
    server->SetTime(START_TIME + 90'000);
    EXPECT_EQ(Ask("050011"), true);
    EXPECT_EQ(Status()["ticket"], 3);
    EXPECT_EQ(Status()["free_ticket_time_stamp"], 0);
}

TEST_F(ServerEconomy, LoginAndVideoBonusesWaitForTheirTime) {
    const auto claimBoth = [&] { return ToJson(Ask("010001")["bonus"]["ruby"]) + " " + ToJson(Ask("050018")); };
    EXPECT_EQ(claimBoth(), "1 true");
    EXPECT_EQ(claimBoth(), "0 false");
    server->SetTime(START_TIME + 300);
    EXPECT_EQ(claimBoth(), "0 true");
    server->SetTime(START_TIME + 86400);
    EXPECT_EQ(claimBoth(), "1 true");
    EXPECT_EQ(Status()["point"], 60);
    EXPECT_EQ(Status()["ruby"], 12);
}

TEST_F(ServerEconomy, SpinsAreLimitedAndAWinsVideoPaysOnce) {
    server->QueueSlotPrizes({1, 0});
    EXPECT_EQ(ToJson(Ask("013001")), R"({"point":10,"prize":1,"ad":2,"adnetwork":"engineads","show_ad":false})");
    EXPECT_EQ(Ask("013002")["point"], 20);
    EXPECT_EQ(Ask("013002")["point"], 0);
    EXPECT_EQ(ToJson(Ask("013001")), R"({"point":0,"prize":0,"ad":0,"adnetwork":"engineads","show_ad":true})");
    EXPECT_EQ(Ask("013001")["prize"], -1);
    EXPECT_EQ(Ask("013003")["badge"], false);
    EXPECT_EQ(Status()["point"], 30);
    server->SetTime(START_TIME + 86400);
    EXPECT_EQ(Ask("013003")["badge"], true);
    EXPECT_GE(Ask("013001")["prize"], 0);
}

TEST_F(ServerEconomy, GrantsStayWithinWhatTheWireCarries) {
    Send(
        R"([{"id":"012003","asset_id":"5","asset_num":"2147483647"},{"id":"012003","asset_id":"7","asset_num":"-9"}])");
    EXPECT_EQ(Status()["ruby"], 2147483647);
    EXPECT_EQ(Status()["ticket"], 0);
    Ask("012002");
    EXPECT_EQ(Status()["ruby"], 10);
}

}  // namespace
}  // namespace quillora::server
