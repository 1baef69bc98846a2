#include <gmock/gmock.h>

#include "api/api_manager.h"
#include "data/user/user_data_manager.h"
#include "driver/story_steps.h"
#include "episode/game_manager.h"
#include "lobby/sign_in_test.h"
#include "platform/device/link_opener.h"
#include "server/local_server.h"

namespace quillora::test {
namespace {

using ChapterStartAd = SignInTest;

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(ChapterStartAd, ALaterStartShowsTheDownloadedAdAndTheStoryWaitsForItsClose) {
    // A first play: language, episode and name. The very first launch shows no ad.
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    PlayTheFirstPickedEpisode(app);
    EXPECT_FALSE(app.IsShown("AdImage"));

    // The next launch goes back into the story, and its first chapter start of the session asks for a "launch" ad
    // now that the player has a name. Once signed in, the tea room's ad is made the only one, for the chapter starts,
    // so that the draw cannot pass it over.
    app.Restart();
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }, 30.0));
    auto& ads = data::UserDataManager::Instance()->AdDataList();
    std::erase_if(ads, [](const auto& ad) { return ad->PackageName != "com.quillora.tearoom"; });
    ASSERT_EQ(ads.size(), 1u);
    ads.front()->AtList = {"launch", "start"};
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("AdImage") && app.IsShown("BtnLink"); }, 30.0))
        << testing::PrintToString(app.Texts());
    app.RunSeconds(1.0);
    app.Screenshot("chapter_start_ad");
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const Handle<engine::CommandThread> thread = game->ActiveThread();
    ASSERT_TRUE(thread);
    EXPECT_TRUE(thread->IsReadyToPlay()) << "the story waits for the ad";

    app.Click("BtnLink");
    EXPECT_EQ(Shared<LinkOpener>().Opened(), std::vector<std::string>{"https://quillora.example/tea-room"});
    app.Click("close");
    ASSERT_TRUE(app.RunUntil([&] {
        return game->ActiveThread() && game->ActiveThread()->GetStatus() == engine::CommandThread::Status::WAITING;
    }));

    // The display and the tap ride on the next request that carries the records.
    app.Server().ClearRequests();
    bool done = false;
    api::ApiManager::Instance()->RequestUserStatus([&] { done = true; }, [&] { done = true; });
    ASSERT_TRUE(app.RunUntil([&] { return done; }));
    std::string sent;
    for (const server::Request& request : app.Server().Requests()) {
        sent += request.batchJson;
    }
    EXPECT_EQ(Occurrences(sent, "com.quillora.tearoom;disp;launch"), 1) << sent;
    EXPECT_EQ(Occurrences(sent, "com.quillora.tearoom;jump;launch"), 1) << sent;
}

}  // namespace
}  // namespace quillora::test
