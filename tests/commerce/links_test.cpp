/*
 * Checks what enters and leaves the app outside its screens: deep links that come in, and local
 * notifications that go out. Link reading is tested as a plain function on a table, without app or
 * server. The other tests use the running app and look at the headers the server received or at
 * the notifications that were scheduled.
 */
#include "commerce/commerce_test.h"
#include "commerce/services/social_bridges.h"
#include "platform/core/clock.h"
#include "platform/device/local_notifications.h"

namespace quillora::commerce::test {
namespace {

using Args = std::map<std::string, std::optional<std::string>>;

// An expected nullopt means that the link as a whole is refused, while a nullopt inside the
// arguments means a name without "=".
TEST(DeepLinks, ReadTheHostAsTheCommandAndDecodeOnlyTheValues) {
    struct Case {
        const char* link;
        std::optional<std::pair<std::string, Args>> expected;
    };
    // A text after a second "=" is dropped, so "x=1=2" gives x the value "1", and "+" stays a
    // plus. A repeated name refuses the link. An empty piece counts as the name "": "a=1&" has one
    // and is read, while "a=1&&" has two, which is a repeat again.
    const Case cases[] = {
        {"app://open?ep=12&name=A%20B", std::pair{"open", Args{{"ep", "12"}, {"name", "A B"}}}},
        {"app://open?flag", std::pair{"open", Args{{"flag", std::nullopt}}}},
        {"app://open?x=1=2", std::pair{"open", Args{{"x", "1"}}}},
        {"app://open??a+b=c+d", std::pair{"open", Args{{"a+b", "c+d"}}}},
        {"app://open?%41=1", std::pair{"open", Args{{"%41", "1"}}}},
        {"app://open", std::pair{"open", Args{}}},
        {"app://open?a=1&a=2", std::nullopt},
        {"app://open?&&", std::nullopt},
        {"app://open?a=1&", std::pair{"open", Args{{"a", "1"}, {"", std::nullopt}}}},
        {"app://open?a=1&&", std::nullopt},
        {"not a link", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeeplinksManager::ReadLink(c.link), c.expected) << c.link;
    }
}

using Links = CommerceTest;

// Searches from the newest request back and skips those without the header, so the result is the
// last referrer that was sent at all.
std::string LastReferrer(const server::LocalServer& server) {
    const std::vector<server::Request> requests = server.Requests();
    for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
        if (request->path == "/api" && request->headers.contains("x-referrer")) {
            return request->headers.at("x-referrer");
        }
    }
    return "(none)";
}

// Either callback ends the wait, so a refused login passes here as well; what matters to the
// callers is that the request went out.
void Login() {
    bool done = false;
    api::ApiManager::Instance()->RequestLogin([&] { done = true; }, [&] { done = true; });
    EXPECT_TRUE(RunUntil([&] { return done; }));
}

TEST_F(Links, AReferrerLinkChangesTheNextRequestsHeaderAndOneWithALineBreakChangesNothing) {
    DeeplinksManager::Instance()->onDeeplink("quillora://referrer?referrer=friend%2042");
    Login();
    EXPECT_EQ(LastReferrer(*server), "friend 42");

    // The value decodes to "x", a carriage return, a line feed and "X-Status: 0", which in a
    // header would begin a second one. The earlier referrer must stay in use.
    DeeplinksManager::Instance()->onDeeplink("quillora://referrer?referrer=x%0D%0AX-Status:%200");
    Login();
    EXPECT_EQ(LastReferrer(*server), "friend 42");
}

TEST_F(Links, TheReminderAndTheTicketRefillAreScheduledWithTheirTitlesAndDelays) {
    // The reminder is armed when the user's data starts, once the texts are there.
    RestartApp();
    const LocalNotification* reminder = Shared<LocalNotifications>().Find(NotificationManager::REMIND_A_WEEK);
    ASSERT_TRUE(reminder);
    // One week in milliseconds: 7 * 24 * 3600 * 1000.
    EXPECT_EQ(reminder->delayMs, 604800000);
    EXPECT_EQ(reminder->title, "We miss you");
    EXPECT_EQ(reminder->message, "The story goes on without you.");

    // The time stamp counts seconds and the notification's delay milliseconds, so 1500 becomes
    // 1500000. The two seconds of tolerance below cover the cut to whole seconds and the time
    // until the timer is activated.
    Status().NextTicketTimeStamp = static_cast<std::int32_t>(Clock::UtcNow()) + 1500;
    data::UserDataManager::Instance()->ActivateAllTimer();
    RunFrames();
    const LocalNotification* refill = Shared<LocalNotifications>().Find(NotificationManager::TK_FREE);
    ASSERT_TRUE(refill);
    EXPECT_NEAR(static_cast<double>(refill->delayMs), 1500000.0, 2000.0);
    EXPECT_EQ(refill->title, "A free ticket is here");
    EXPECT_EQ(refill->message, "Your next chapter is waiting.");
}

TEST_F(Links, TheNotificationBridgeTakesTheBodyFirstAndFillsThePhonesDefaults) {
    // Body, title, delay in seconds, then the id under which the notification can be found and
    // cleared.
    NotificationManager::Instance()->Notify("the body", "the title", 604800, 77);
    const LocalNotification* sent = Shared<LocalNotifications>().Find(77);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->delayMs, 604800000);
    EXPECT_EQ(sent->title, "the title");
    EXPECT_EQ(sent->message, "the body");
    EXPECT_EQ(sent->backgroundColor, "#FFEB04");
    EXPECT_EQ(sent->light, (std::vector<int>{16716947, 1000, 1000}));
    EXPECT_EQ(sent->vibrationPattern, (std::vector<std::int64_t>{0, 1000, 250, 500, 250, 500}));
    NotificationManager::Instance()->ClearNotification(77);
    EXPECT_FALSE(Shared<LocalNotifications>().Find(77));

    // Without an id in the call, the bridge returns the one it chose, and the notification is
    // found by that.
    const int fresh = NotificationManager::Instance()->Notify("later", "soon", 60, {{"unused", "info"}});
    EXPECT_GE(fresh, 0);
    const LocalNotification* unnamed = Shared<LocalNotifications>().Find(fresh);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->delayMs, 60000);
    EXPECT_EQ(unnamed->title, "soon");
    EXPECT_EQ(unnamed->message, "later");
}

}  // namespace
}  // namespace quillora::commerce::test
