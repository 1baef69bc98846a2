/*
 * Brings the whole app from a cold start to the minigame's scene against a recording local server,
 * by waiting for one asynchronous stage after another: the login scene, the sign-in, the login,
 * the language's texts, then the slot machine and its back button. It also stops running reels by
 * tapping as a player would.
 */
#include "minigame/minigame_test.h"

#include "api/api_manager.h"
#include "api/network/network_manager.h"
#include "data/master/master_data_manager.h"
#include "platform/core/files.h"
#include "platform/device/settings.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {

void MinigameTest::SetUp() {
    server = std::make_unique<server::LocalServer>(server::ServerOptions{
        .dramaFolder = ProgramFolder() / "sample",
        .dataFolder = serverFolder / "server",
        .clientSecret = Settings({ProgramFolder() / "resources/settings.json"}).GetString("client_secret"),
        .recordRequests = true,
    });
    // The address has to be in the options before Start, so the server is created first.
    app.options.serverUrl = server->Url();
    app.Start();
    ASSERT_TRUE(app.RunUntil([] { return Shared<World>().FindScene(ui::SceneName::LOGIN_SCENE) != nullptr; }));
    bool signedIn = false;
    api::NetworkManager::Instance()->OauthRequest([&] { signedIn = true; }, {});
    ASSERT_TRUE(app.RunUntil([&] { return signedIn; }));
    bool loggedIn = false;
    api::ApiManager::Instance()->RequestLogin([&] { loggedIn = true; }, {});
    ASSERT_TRUE(app.RunUntil([&] { return loggedIn; }));
    bool texts = false;
    api::ApiManager::Instance()->RequestI18nMaster(data::MasterDataManager::UserLanguageId(), [&] { texts = true; });
    ASSERT_TRUE(app.RunUntil([&] { return texts; }));
    ui::GlobalSceneManager::LoadMinigamesScene();
    ASSERT_TRUE(
        app.RunUntil([] { return minigame::SlotMachine::Instance() && minigame::MinigamesUIManager::Instance(); }));
    ASSERT_TRUE(app.RunUntil([this] { return BackShown(); }));
}

void MinigameTest::Tap() const {
    app.ClickAt({8.0f, 300.0f});
}

void MinigameTest::StopReels() const {
    // At most three taps, one for each reel, with two frames before each. With no reel running the
    // loop does nothing, so callers wait for the spin to begin first.
    for (int i = 0; i < 3 && Machine().anyRuning(); ++i) {
        app.RunFrames(2);
        Tap();
    }
    EXPECT_TRUE(app.RunUntil([] { return !Machine().anyRuning(); }, 5.0));
}

}  // namespace quillora::test
