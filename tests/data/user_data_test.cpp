/*
 * Runs the user store through server replies, its two files, its announcements and its ticket
 * countdown. The fixture pins the clock to a known start, and a noting host stands in for the
 * dialogs, so tests can read which message or modal was asked for and press its button themselves.
 * Announcements need three things in place: a registered host, a text table for the user's
 * language, and the reply that triggers them. Tests of stored data restart the stores and ask
 * again, because some fields come back from the files and others are lost until the next reply.
 */
#include <gmock/gmock.h>

#include "data_test.h"
#include "platform/device/local_notifications.h"
#include "platform/device/preferences.h"
#include "support/expect_error.h"
#include "ui/elements/ksui_modal.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::data::test {
namespace {

using quillora::test::ErrorOf;
using testing::ElementsAre;

// A fixed clock makes every delay below exact. The value lies under 2147483647, so tests can cast
// it to the 32-bit time stamp of the status without overflow.
constexpr double START_TIME = 1'800'000'000.0;

/// The scene's dialog host, which notes what it was asked to show.
class NotingHost : public Component, public ui::IModalInterface {
public:
    // Keeps the parameters with the name, because they carry the texts and the callbacks a test
    // wants to look at or call later.
    struct Shown {
        std::string name;
        ui::Params params;
    };

    // Only the text is kept; the callbacks are dropped, so no message is ever confirmed by this
    // host.
    void ShowMessageModal(const std::string& message, const std::string&, Action, Action, bool) override {
        messages.push_back(message);
    }
    void ShowShop(ui::Params) override {}
    Handle<ui::KSUIBase> ShowLoading(bool) override { return {}; }
    // Returns a real modal component, so the caller gets a live handle. The host never calls the
    // result callback; a test that wants the button pressed takes the action out of the noted
    // parameters.
    Handle<ui::KSUIBase> ShowModal(const std::string& name, ui::Params param, ui::ResultCallback, bool) override {
        modals.push_back({name, param});
        return Object::Create(name, Owner()).AddComponent<ui::KSUIModal>();
    }

    std::vector<std::string> messages;
    std::vector<Shown> modals;
};

class UserData : public DataTest {
protected:
    // The base class has already been constructed when options is changed, so Restart is needed
    // for the new start time to count.
    UserData() {
        options.startTime = START_TIME;
        Restart();
    }

    // Called only by tests that expect dialogs; the others run with no host registered. It has to
    // come before the reply or announcement whose dialog is to be noted.
    NotingHost& Host() {
        NotingHost& host = Object::Create("host").AddComponent<NotingHost>();
        ui::GlobalSceneManager::RegisterModalInterface(host);
        return host;
    }

    // Loading a table is not enough, because texts are looked up by the language in the user's
    // status, so both are set to the same id. The status is changed in memory only: a test that
    // restarts must save it first.
    void LoadTexts(std::vector<std::pair<const char*, const char*>> texts, int language = 1) {
        MsgPack entries = MsgPack::Array();
        for (const auto& [key, text] : texts) {
            entries.Add(MsgPack::Array({key, text}));
        }
        master->ResponseI18NList(MsgPack::Map({{"language_id", language}, {"version", "1"}, {"i18n", entries}}));
        user->UserStatus().LanguageId = language;
    }

    // Passing std::nullopt leaves the "lang" key out altogether, which is not the same as sending
    // a language. The ruby count of 257 fills two bytes (0x0101), so a value cut to one byte would
    // show in the file.
    static MsgPack Status(int point, std::optional<int> lang = 1) {
        MsgPack status = MsgPack::Map({{"point", point}, {"ticket", 3}, {"ruby", 257}});
        if (lang) {
            status.Set("lang", *lang);
        }
        status.Set("free_ticket_time_stamp", 1'800'000'100)
            .Set("video_bonus_time_stamp", 1'800'000'200)
            .Set("email", "mio@example.com")
            .Set("identifier", "QX12");
        return status;
    }
};

TEST_F(UserData, TheStatusFileHoldsTwentyBytesWithoutTimeStamps) {
    StartStores();
    user->ResponseUserStatusRequest(Status(10, 2));
    EXPECT_EQ(user->UserStatus().email, "mio@example.com");
    EXPECT_EQ(user->UserStatus().nextTicketTimeStamp(), std::chrono::seconds(1'800'000'100));
    // Five little-endian 32-bit integers: 1, then 10 points, 3 tickets, 257 rubies and language 2.
    // The time stamps and the address are held in memory but take no room in these twenty bytes.
    EXPECT_EQ(FileHex(UserFile("user_status")),
              "01000000"
              "0a000000"
              "03000000"
              "01010000"
              "02000000");

    RestartStores();
    const UserStatusData& status = user->UserStatus();
    EXPECT_EQ(status.Point, 10);
    EXPECT_EQ(status.TicketNum, 3);
    EXPECT_EQ(status.Ruby, 257);
    EXPECT_EQ(status.LanguageId, 2);
    // What was not written is back at its default, 0 for the time stamp and no value for the
    // address, until the next status reply.
    EXPECT_EQ(status.NextTicketTimeStamp, 0);
    EXPECT_EQ(status.email, std::nullopt);
}

TEST_F(UserData, AShortOrForeignStatusFileRestoresWhatItHolds) {
    // Fields are restored in file order until the bytes run out. Twelve bytes give points and
    // tickets but no rubies. With ten bytes the ticket count has only two of its four, so it stays
    // 0 while the 5 points are kept. A file that starts with 2 instead of 1 is ignored as a whole,
    // although it is long enough.
    const struct {
        const char* hex;
        int point, tickets, ruby;
    } cases[] = {
        {"01000000"
         "05000000"
         "06000000",
         5, 6, 0},
        {"02000000"
         "05000000"
         "06000000"
         "07000000"
         "01000000",
         0, 0, 0},
        {"01000000"
         "05000000"
         "0600",
         5, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& [hex, point, tickets, ruby] : cases) {
        WriteFile(UserFile("user_status"), FromHex(hex));
        RestartStores();
        EXPECT_EQ(user->UserStatus().Point, point) << hex;
        EXPECT_EQ(user->UserStatus().TicketNum, tickets) << hex;
        EXPECT_EQ(user->UserStatus().Ruby, ruby) << hex;
    }
}

TEST_F(UserData, AStatusReplyReplacesEverythingAndTellsOfPointsGained) {
    StartStores();
    NotingHost& host = Host();
    user->ResponseUserStatusRequest(Status(10));
    // Five points are gained here, but no text is loaded yet, so nothing is shown. The gain is not
    // caught up on later either.
    user->ResponseUserStatusRequest(Status(15));
    EXPECT_TRUE(host.messages.empty());
    LoadTexts({{"POINT_GET_COMPLETE", "You got {0} points"}});
    // Repeating 15 is no gain and stays silent; going from 15 to 20 is announced as 5, the
    // difference and not the total.
    user->ResponseUserStatusRequest(Status(15));
    user->ResponseUserStatusRequest(Status(20));
    EXPECT_THAT(host.messages, ElementsAre("You got 5 points"));

    // Without "lang" the language is 0, whose table is not loaded, so the text is not found.
    user->ResponseUserStatusRequest(Status(30, std::nullopt));
    EXPECT_EQ(user->UserStatus().LanguageId, 0);
    EXPECT_EQ(user->UserStatus().identifier, "QX12");
    EXPECT_EQ(host.messages.size(), 1u);
    // The file follows the reply even when the language is missing: 0x1e is 30 points, and the
    // last integer is now 0 instead of 1.
    EXPECT_EQ(FileHex(UserFile("user_status")),
              "01000000"
              "1e000000"
              "03000000"
              "01010000"
              "00000000");
    EXPECT_NE(ErrorOf([&] { user->ResponseUserStatusRequest(MsgPack::Array()); }), "");
}

TEST_F(UserData, TheSettingsFileIsCompactJsonInAFixedOrder) {
    StartStores();
    UserLocalData& local = user->UserLocal();
    local.DefaultName = "Mio é";
    local.LastLoginAt = 1'800'000'000.0;
    local.IsChoiced = true;
    local.LastPlayedDramaId = 7;
    // The setter is static and does not touch the local object; the volume is held in the
    // preferences, and saving gathers it from there into the file.
    UserLocalData::SetVoiceVolume(2.5f);
    user->SaveUserLocalData();
    // DialogBoxAlpha is a float, and 0.7f widened to a double is 0.699999988079071. Whole decimals
    // keep their ".0", and a language code that was never chosen is written as null.
    EXPECT_EQ(AsText(ReadFile(UserFile("user_local"))),
              R"({"LastLoginAt":1800000000.0,"LastPopupReviewAt":0.0,"IsReviewed":false,"IsPlayed":false,)"
              R"("DefaultName":"Mio \u00E9","IsChoiced":true,"InGame":false,"MainVolume":1.0,"BGMVolume":1.0,)"
              R"("VoiceVolume":2.5,"SFXVolume":1.0,"DialogBoxAlpha":0.699999988079071,"AutoDialogSpeed":0.5,)"
              R"("LangCode":null,"LangCodeFirstSelection":false,"LastPlayedEpisodeId":0,"LastPlayedDramaId":7})");

    // Overwrites the preference, so the 2.5 expected after the restart can only have come out of
    // the file.
    Shared<Preferences>().SetFloat("VoiceVolume", 1.0f);
    RestartStores();
    EXPECT_EQ(user->UserLocal().DefaultName, "Mio é");
    EXPECT_TRUE(user->UserLocal().IsChoiced);
    EXPECT_FLOAT_EQ(user->UserLocal().DialogBoxAlpha, 0.7f);
    EXPECT_FLOAT_EQ(UserLocalData::VoiceVolume(), 2.5f);
}

TEST_F(UserData, LoadingSettingsSetsTheVolumesOnlyFromAWholeFile) {
    // In the third and fourth files MainVolume is read correctly before the error, yet the
    // preference stays at 0.5: volumes are applied only once the whole file has been read. An
    // unknown key with a nested value is no error, and the integer 1 is accepted as a speed. The
    // file {} leaves the volume alone and does not reset it to 1.0.
    const struct {
        const char* file;
        float mainVolume;
        float speed;
    } cases[] = {
        {R"({})", 0.5f, 0.5f},
        {R"({"MainVolume":0.25,"AutoDialogSpeed":1,"Foo":[1]})", 0.25f, 1.0f},
        {R"({"MainVolume":0.25,"IsPlayed":"yes"})", 0.5f, 0.5f},
        {R"({"MainVolume":0.25,"AutoDialogSpeed":)", 0.5f, 0.5f},
        {R"(not json)", 0.5f, 0.5f},
        {R"([])", 0.5f, 0.5f},
    };
    for (const auto& [file, mainVolume, speed] : cases) {
        WriteFile(UserFile("user_local"), std::string_view(file));
        // The file must survive this restart, and the preference has to be set before StartStores,
        // which is where the file is loaded. Its 0.5 differs both from the 0.25 in the files and
        // from the usual 1.0, so the source of the result is clear.
        Restart();
        Shared<Preferences>().SetFloat("MainVolume", 0.5f);
        StartStores();
        EXPECT_FLOAT_EQ(UserLocalData::MainVolume(), mainVolume) << file;
        EXPECT_FLOAT_EQ(user->UserLocal().AutoDialogSpeed, speed) << file;
        EXPECT_FLOAT_EQ(user->UserLocal().SFXVolume, 1.0f) << file;
        EXPECT_EQ(user->UserLocal().DefaultName, "") << file;
    }
}

TEST_F(UserData, BonusesKeepWhatAReplyLeavesOutAndOnlyRubiesAreAnnounced) {
    StartStores();
    NotingHost& host = Host();
    user->ResponseEpisodeBonus(MsgPack::Map({{"bonus", MsgPack::Map({{"ticket", 2}})}}));
    // A reply that is no map is passed over, so the two tickets of the first reply are still
    // waiting.
    user->ResponseEpisodeBonus(MsgPack("not a map"));
    EXPECT_TRUE(user->HasEpisodeBonus());
    int confirmed = 0;
    // Tickets alone open no dialog; the callback runs within the call, so the flow that waits for
    // it goes on.
    user->AnnounceEpisodeBonus([&] { ++confirmed; });
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(host.modals.empty());
    EXPECT_EQ(user->episodeBonus.ticket, 2);

    LoadTexts({{"CHAPTER_COMPLETE_BONUS_TITLE", "Chapter bonus"},
               {"CHAPTER_COMPLETE_BONUS_RUBIES_MESSAGE", "{0} rubies for you"}});
    user->ResponseEpisodeBonus(MsgPack::Map({{"bonus", MsgPack::Map({{"ruby", 3}})}}));
    user->AnnounceEpisodeBonus([&] { ++confirmed; });
    ASSERT_EQ(host.modals.size(), 1u);
    EXPECT_EQ(host.modals[0].name, ui::ModalName::MODAL_RUBY_PRIZE());
    EXPECT_EQ(host.modals[0].params.Text("title"), "Chapter bonus");
    EXPECT_EQ(host.modals[0].params.Text("message"), "3 rubies for you");
    // With rubies the callback is reached through the button of the modal. The test presses it by
    // hand, after which the count goes from 1 to 2 and the bonus is used up.
    const Action* ok = host.modals[0].params.Item("cbOk").As<Action>();
    ASSERT_NE(ok, nullptr);
    (*ok)();
    EXPECT_EQ(confirmed, 2);
    EXPECT_FALSE(user->HasEpisodeBonus());

    // One ruby selects the singular text key. That text is not loaded, so the key itself appears
    // as the message. An empty callback is accepted.
    user->ResponseEpisodeBonus(MsgPack::Map({{"bonus", MsgPack::Map({{"ruby", 1}})}}));
    user->AnnounceEpisodeBonus({});
    EXPECT_EQ(host.modals.back().params.Text("message"), "CHAPTER_COMPLETE_BONUS_RUBY_MESSAGE");
}

TEST_F(UserData, ALoginBonusWithoutTheLobbyGoesOnAtOnce) {
    StartStores();
    user->ResponseLoginBonus(MsgPack::Map({{"bonus", MsgPack::Map({{"ruby", 1}, {"ticket", 1}})}}));
    EXPECT_TRUE(user->HasLoginBonus());
    int confirmed = 0;
    // No host is registered and no lobby exists, so nothing can be shown. The callback still has
    // to run, or the login would wait forever, and the bonus counts as announced.
    user->AnnounceLoginBonus([&] { ++confirmed; });
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(user->HasLoginBonus());
}

TEST_F(UserData, SmallRepliesOfTheLoginBatch) {
    StartStores();
    user->ResponseVideoBonus(MsgPack::Map({{"bonus", 5}, {"deeplink", "vungle"}}));
    EXPECT_TRUE(user->IsVideoBonusAvailable());
    EXPECT_EQ(user->VideoAdNetwork(), "vungle");
    // Unlike the episode bonus, a reply of the wrong kind clears this one and puts the ad network
    // back to its default name.
    user->ResponseVideoBonus(MsgPack::Array({1}));
    EXPECT_FALSE(user->IsVideoBonusAvailable());
    EXPECT_EQ(user->VideoAdNetwork(), "engineads");

    user->ResponseEpisodeSchedule(
        MsgPack::Map({{"040002", MsgPack::Map({{"available", false}, {"day", 3}, {"next_ts", 9}})}}));
    EXPECT_FALSE(user->UserStoryStatus().available);
    EXPECT_EQ(user->UserStoryStatus().day, 3);
    // An empty reply builds a fresh status, in which the story is available and the time stamp is
    // 0; the earlier false does not linger.
    user->ResponseEpisodeSchedule(MsgPack::Map());
    EXPECT_TRUE(user->UserStoryStatus().available);
    EXPECT_EQ(user->UserStoryStatus().nextTimestamp, 0);

    user->ResponseMiniGameStatus(MsgPack::Map({{"013003", MsgPack::Map({{"game", "slot"}, {"badge", true}})}}));
    EXPECT_EQ(user->MiniGameStatus().Game, "slot");
    EXPECT_TRUE(user->MiniGameStatus().Badge);
    user->ResponseMiniGameStatus(MsgPack::Map());
    EXPECT_EQ(user->MiniGameStatus().Game, "");
    // A value that is no map gives a default record here, where a drama would raise an error.
    EXPECT_EQ(UserMinigameStatus::Unpack(MsgPack())->Badge, false);

    const auto result = UserMinigameResult::Unpack(
        MsgPack::Map({{"point", 4}, {"prize", -1}, {"ad", 2}, {"adnetwork", "x"}, {"show_ad", true}}));
    // The -1 has to come through as it is, so the field must be signed.
    EXPECT_EQ(result->PrizeID, -1);
    EXPECT_TRUE(result->showAdByTries);
    EXPECT_EQ(UserAdBonusResult::Unpack(MsgPack::Map({{"point", 30}}))->Point, 30);
}

TEST_F(UserData, InHouseAdsAreRebuiltFromEachMapReply) {
    StartStores();
    // The second ad names only its package, so its weight is 0 and its list of places is empty.
    user->ResponseAdURL(MsgPack::Map({{"dramas", MsgPack::Array({
                                                     MsgPack::Map({{"package_name", "com.a"},
                                                                   {"url", "https://a"},
                                                                   {"at", MsgPack::Array({"launch", "menu"})},
                                                                   {"weight", 3}}),
                                                     MsgPack::Map({{"package_name", "com.b"}}),
                                                 })}}));
    ASSERT_EQ(user->AdDataList().size(), 2u);
    EXPECT_THAT(user->AdDataList()[0]->AtList, ElementsAre("launch", "menu"));
    EXPECT_EQ(user->AdDataList()[0]->Weight, 3);
    EXPECT_EQ(user->AdDataList()[1]->Weight, 0);
    EXPECT_TRUE(user->AdDataList()[1]->AtList.empty());

    // A value that is no map keeps the old list, while a map without "dramas" counts as an answer
    // and empties it.
    user->ResponseAdURL(MsgPack());
    EXPECT_EQ(user->AdDataList().size(), 2u);
    user->ResponseAdURL(MsgPack::Map({{"other", 1}}));
    EXPECT_TRUE(user->AdDataList().empty());
    // Inside an ad the types are strict again: a weight sent as text raises an error.
    EXPECT_NE(ErrorOf([&] {
                  user->ResponseAdURL(MsgPack::Map({{"dramas", MsgPack::Array({MsgPack::Map({{"weight", "3"}})})}}));
              }),
              "");
}

TEST_F(UserData, AnInvitationNeedsOneOfItsKeys) {
    StartStores();
    user->ResponseInviteData(MsgPack::Map(
        {{"title", "Invite"}, {"message", "Bring a friend"}, {"referrer", MsgPack::Map({{"src", "app"}})}}));
    ASSERT_TRUE(user->ExistInviteData());
    EXPECT_EQ(user->InviteData()->Text, "Bring a friend");
    EXPECT_EQ(user->InviteData()->Referrer->at("src"), "app");

    // A reply with none of the known keys also removes the invitation that was there before.
    user->ResponseInviteData(MsgPack::Map({{"other", "x"}}));
    EXPECT_FALSE(user->ExistInviteData());
    // The key alone is enough, even with a value that cannot be used: the 5 becomes an empty
    // referrer map. A title that was not sent has no value, which differs from an empty title.
    user->ResponseInviteData(MsgPack::Map({{"referrer", 5}}));
    ASSERT_TRUE(user->ExistInviteData());
    EXPECT_EQ(user->InviteData()->Title, std::nullopt);
    EXPECT_TRUE(user->InviteData()->Referrer->empty());
}

TEST_F(UserData, ADueTicketIsAnnouncedAndAskedForOnce) {
    StartStores();
    int requests = 0;
    user->onTicketRefillDue.Connect(*user, [&] { ++requests; });
    // The ticket is due three seconds after the start.
    user->UserStatus().NextTicketTimeStamp = static_cast<std::int32_t>(START_TIME) + 3;
    user->ActivateAllTimer();
    // A second sign-in, as after a change of language, within the same countdown.
    RunSeconds(1.0);
    // The second activation comes after one second, so the notification is set again with the 2000
    // ms that remain. It must also replace the running countdown, or the request would go out
    // twice.
    user->ActivateAllTimer();

    const LocalNotification* notification = Shared<LocalNotifications>().Find(10001);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->delayMs, 2000);
    EXPECT_EQ(notification->title, "TICKET_REFILL_TITLE");
    EXPECT_EQ(notification->message, "TICKET_REFILL_MESSAGE");
    // This reaches 2.5 seconds, just short of the due time. The next second passes it and brings
    // one request, and the two after that must not repeat it.
    RunSeconds(1.5);
    EXPECT_EQ(requests, 0);
    RunSeconds(1.0);
    EXPECT_EQ(requests, 1);
    RunSeconds(2.0);
    EXPECT_EQ(requests, 1);
}

TEST_F(UserData, TheCountdownFollowsTheStatusItPolls) {
    StartStores();
    int requests = 0;
    user->onTicketRefillDue.Connect(*user, [&] { ++requests; });
    // With a time stamp of 0 there is no ticket to wait for, so activation schedules no
    // notification.
    user->ActivateAllTimer();
    EXPECT_EQ(Shared<LocalNotifications>().Find(10001), nullptr);

    // One second overdue gives a delay of -1000 ms, and the request goes out within the call,
    // without waiting for a frame.
    user->UserStatus().NextTicketTimeStamp = static_cast<std::int32_t>(START_TIME) - 1;
    user->ActivateTicketRefillTimer();
    EXPECT_EQ(Shared<LocalNotifications>().Find(10001)->delayMs, -1000);
    EXPECT_EQ(requests, 1);

    user->UserStatus().NextTicketTimeStamp = static_cast<std::int32_t>(START_TIME) + 60;
    user->ActivateTicketRefillTimer();
    RunSeconds(1.0);
    // The countdown was started for 60 seconds. Clearing the stamp makes the ticket due at once,
    // which shows that the running countdown reads the status anew at each poll and keeps no end
    // time of its own. That is the second request.
    user->UserStatus().NextTicketTimeStamp = 0;
    RunSeconds(0.6);
    EXPECT_EQ(requests, 2);
    // The remaining time is the stamp minus the clock, so a stamp of 0 gives a large negative
    // number.
    EXPECT_LT(user->GetTimeTillRefillTicekt(), 0);
}

TEST_F(UserData, EachStartMovesTheWeeklyReminderWhenItsTextsExist) {
    StartStores();
    EXPECT_EQ(Shared<LocalNotifications>().Find(10002), nullptr);
    LoadTexts({{"REMIND_USER_IN_A_WEEK_TITLE", "We miss you"}, {"REMIND_USER_IN_A_WEEK", "The lamp is still warm"}});
    // The reminder is set while the stores start, when the language comes from the status file.
    // Without this save it would come back as 0, and the two texts would not be found.
    user->SaveUserStatusData();

    RestartStores();
    const LocalNotification* reminder = Shared<LocalNotifications>().Find(10002);
    ASSERT_NE(reminder, nullptr);
    // Seven days in milliseconds: 7 × 24 × 3600 × 1000.
    EXPECT_EQ(reminder->delayMs, 604'800'000);
    EXPECT_EQ(reminder->title, "We miss you");
    EXPECT_EQ(reminder->message, "The lamp is still warm");
}

TEST_F(UserData, TheNicknameIsKeptInTheSettings) {
    StartStores();
    // No save call follows, so setting the name has to write the settings file itself for the
    // restart to find it.
    user->SetCharacterName("Aoi");
    RestartStores();
    EXPECT_EQ(user->UserLocal().DefaultName, "Aoi");

    user->DeleteUserData();
    EXPECT_FALSE(std::filesystem::exists(UserFile("")));
    // Nothing is left to delete by now, and the second call must get through that without an
    // error.
    user->DeleteUserData();
}

}  // namespace
}  // namespace quillora::data::test
