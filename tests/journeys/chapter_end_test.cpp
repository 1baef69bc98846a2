#include <gmock/gmock.h>

#include "commerce/shop/modal_shop.h"
#include "driver/story_steps.h"
#include "lobby/sign_in_test.h"
#include "platform/widgets/toggle.h"
#include "server/local_server.h"

namespace quillora::test {
namespace {

constexpr std::int32_t KEEPER = 102;

using ChapterEndJourney = SignInTest;

TEST_F(ChapterEndJourney, WithoutTicketsTheNextChapterLeadsToTheCountdownAndTheShopsTicketTab) {
    app.Server().SetMoney({.rubies = 10, .tickets = 0, .points = 0});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    const Handle<episode::GameManager> game = PlayEpisode(app, KEEPER);

    // On to the chapter's last line, and past it.
    const int last = game->ActiveThread()->Commands().Count();
    game->ResumeGame(last);
    ASSERT_TRUE(app.RunUntil(
        [&] {
            const Handle<engine::CommandThread> thread = game->ActiveThread();
            return thread && thread->CommandId() == last &&
                   thread->GetStatus() == engine::CommandThread::Status::WAITING;
        },
        30.0));
    app.Server().ClearRequests();
    app.RunSeconds(1.0);
    game->Next();
    // The chapter's ruby comes first, then the way on.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnOK"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_EQ(Sent("050017"), 1u) << "the chapter's end reached the server";
    app.RunSeconds(0.5);
    app.Click("BtnOK");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnContinue"); })) << testing::PrintToString(app.Texts());
    app.RunSeconds(1.0);
    app.Screenshot("chapter_end_no_tickets");

    // Going on costs a ticket that the player does not have: the countdown to the next free one shows instead.
    app.Click("BtnContinue");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnGetMore"); }));
    app.RunSeconds(1.0);
    app.Screenshot("chapter_end_not_enough_tickets");
    EXPECT_EQ(Sent("050009"), 0u) << "nothing is sent without a ticket";
    const std::string countdown = app.TextOf("CoolDownTime").value_or("");
    app.RunSeconds(2.0);
    EXPECT_NE(app.TextOf("CoolDownTime").value_or(""), countdown) << "the countdown runs";

    app.Click("BtnGetMore");
    ASSERT_TRUE(app.RunUntil([&] { return commerce::ModalShop::instance() && app.IsShown("BtnBuy"); }));
    const Handle<commerce::ModalShop> shop = commerce::ModalShop::instance();
    EXPECT_TRUE(shop->Owner().FindByName("ticketsToggle")->GetComponent<Toggle>()->IsOn());
}

}  // namespace
}  // namespace quillora::test
