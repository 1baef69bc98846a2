/*
 * Plays chapters to their end and checks where the reader is led next. Both tests start the app,
 * choose a language and open an episode, then FinishTheChapter jumps to the last command and steps
 * past it. One ends episode 102 without tickets and follows the countdown into the shop. The other
 * runs once for each Reader, ends episode 101 and goes through the episode list and home to the
 * next episode.
 */
#include <gmock/gmock.h>

#include "commerce/shop/modal_shop.h"
#include "driver/story_steps.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "lobby/sign_in_test.h"
#include "platform/scene/world.h"
#include "platform/widgets/toggle.h"
#include "server/local_server.h"

namespace quillora::test {
namespace {

constexpr std::int32_t PROLOGUE = 101;
constexpr std::int32_t KEEPER = 102;

using ChapterEndJourney = SignInTest;

/// Plays the current chapter to its last line and past it.
void FinishTheChapter(const AppDriver& app, episode::GameManager& game) {
    // The command count serves as the last command's id: with 40 commands the thread resumes at 40
    // and the wait below looks for id 40.
    const int last = game.ActiveThread()->Commands().Count();
    game.ResumeGame(last);
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // Fetched afresh on every poll, as it may be null. Reaching the last command is not
            // enough: Next is called only once the thread is WAITING there.
            const Handle<engine::CommandThread> thread = game.ActiveThread();
            return thread && thread->CommandId() == last &&
                   thread->GetStatus() == engine::CommandThread::Status::WAITING;
        },
        30.0));
    app.RunSeconds(1.0);
    game.Next();
}

TEST_F(ChapterEndJourney, WithoutTicketsTheNextChapterLeadsToTheCountdownAndTheShopsTicketTab) {
    // Set before Start, so that the zero tickets are in place before the app's first request.
    app.Server().SetMoney({.rubies = 10, .tickets = 0, .points = 0});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    const Handle<episode::GameManager> game = PlayEpisode(app, KEEPER);

    // Drops the requests made so far, so that the counts below cover only the chapter's end and
    // what follows.
    app.Server().ClearRequests();
    FinishTheChapter(app, *game);
    // An ASSERT inside the helper returns only from the helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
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
    // A missing label reads as an empty string both times, so the comparison below fails then too.
    const std::string countdown = app.TextOf("CoolDownTime").value_or("");
    app.RunSeconds(2.0);
    EXPECT_NE(app.TextOf("CoolDownTime").value_or(""), countdown) << "the countdown runs";

    app.Click("BtnGetMore");
    ASSERT_TRUE(app.RunUntil([&] { return commerce::ModalShop::instance() && app.IsShown("BtnBuy"); }));
    const Handle<commerce::ModalShop> shop = commerce::ModalShop::instance();
    EXPECT_TRUE(shop->Owner().FindByName("ticketsToggle")->GetComponent<Toggle>()->IsOn());
}

struct Reader {
    int index;
    const char* language;
    const char* listTitle;
};

class PastThePrologue : public SignInTest, public testing::WithParamInterface<Reader> {};

TEST_P(PastThePrologue, TheEpisodeListFollowsAtOnceAndPlayFromHomeGoesOnWithTheFirstUnreadEpisode) {
    const Reader& reader = GetParam();
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(reader.index, reader.language);
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    const Handle<episode::GameManager> game = PlayEpisode(app, PROLOGUE);
    FinishTheChapter(app, *game);
    ASSERT_FALSE(HasFatalFailure());

    // The prologue's chapter bonus may come first; then one dialog, which lists the episodes to go on with.
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // The poll also acts: it dismisses the bonus, but leaves OK alone once the list is up,
            // so that a second dialog there still fails the check below.
            if (app.IsShown("BtnOK") && !app.IsShown("m_item")) {
                app.Click("BtnOK");
            }
            return app.IsShown("m_item");
        },
        30.0))
        << testing::PrintToString(app.Texts());
    app.RunSeconds(1.0);
    app.Screenshot(fmt::format("prologue_end_episodes_{}", reader.index));
    EXPECT_THAT(app.Texts(), testing::Contains(reader.listTitle));
    const Handle<episode::ModalSeason> list = FindComponent<episode::ModalSeason>();
    ASSERT_TRUE(list);
    const std::vector<Handle<Object>> rows = list->m_itemList->Children();
    EXPECT_EQ(rows.size(), 2u) << "the two episodes after the prologue";
    EXPECT_FALSE(app.IsShown("BtnOK")) << "no second dialog about the same";

    // Home, and Play there: the story goes on with the first episode, not the prologue again.
    app.Click("m_home");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }, 30.0));
    app.RunSeconds(1.0);
    app.Click("BtnPlay");
    // Any episode but 101 ends this wait, so a replayed prologue times out after 60 seconds; the
    // check for 102 then catches a wrong later episode.
    ASSERT_TRUE(app.RunUntil(
        [&] { return game->IsInGame() && game->LoadedSaveData && game->LoadedSaveData->EpisodeId != PROLOGUE; }, 60.0))
        << "Play started the read prologue again";
    EXPECT_EQ(game->LoadedSaveData->EpisodeId, KEEPER);
}

// GoogleTest needs unique names of ASCII letters and digits, so the languages' own titles can't
// serve. Every index but 0 gives Japanese, so a third Reader would clash.
INSTANTIATE_TEST_SUITE_P(Languages, PastThePrologue,
                         testing::Values(Reader{0, "English", "Choose an episode"},
                                         Reader{1, "日本語", "エピソードを選ぶ"}),
                         [](const auto& info) { return info.param.index == 0 ? "English" : "Japanese"; });

}  // namespace
}  // namespace quillora::test
