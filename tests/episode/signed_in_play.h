#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "api/api_manager.h"
#include "api/network/network_manager.h"
#include "api/signin/login_manager.h"
#include "app/standalone_config_asset.h"
#include "content/download/download_manager.h"
#include "content/storage/file_io_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "platform/device/settings.h"
#include "server/local_server.h"
#include "support/runtime_test.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::episode::test {

/// The tiny drama's id, and the secret that the test server and its clients share.
constexpr std::int32_t DRAMA = 7;
constexpr const char* SECRET = "Test0secret0for0the0local0server00000042";

/// The play's managers against a real local server, with a signed-in player. `Host` is the dialog host that the play
/// talks to; the story scene has its stage but no interface of its own.
template <class Host>
class SignedInPlay : public quillora::test::RuntimeTest {
protected:
    ~SignedInPlay() override {
        runtime.reset();
        server.reset();
    }

    /// Serves `drama` and signs in.
    void ServeFolder(const Path& drama) {
        server = std::make_unique<server::LocalServer>(server::ServerOptions{
            .dramaFolder = drama, .dataFolder = folder / "server", .clientSecret = SECRET, .recordRequests = true});
        AddResource("Scenes/GameScene.xml",
                    R"(<Scene><Include template="Prefabs/Canvas/Stage"/><Object name="Wrap"/></Scene>)");
        StartApp();
    }

    /// Creates the managers and signs in; after a Restart it is a new launch against the same server.
    void StartApp() {
        auto& settings = Shared<Settings>();
        settings.Set("api_host", server->Url() + "/api");
        settings.Set("oauth_host", server->Url() + "/oauth/token");
        settings.Set("client_secret", SECRET);
        settings.Set("master_key", "ABCD1234-EFGH5678-IJKL9012-MNOP3");
        settings.Set("googleplay_url", "https://store.example/app?id=");
        app::StandaloneConfigAsset::ApplicationIdentifier() = server->Package();
        Object& managers = Object::Create("managers");
        managers.AddComponent<content::FileIOManager>();
        managers.AddComponent<content::DownloadManager>();
        managers.AddComponent<ui::GlobalSceneManager>();
        managers.AddComponent<ui::TemplateManager>();
        managers.AddComponent<ui::KSUIManager>();
        master = managers.AddComponent<data::MasterDataManager>();
        user = managers.AddComponent<data::UserDataManager>();
        network = managers.AddComponent<api::NetworkManager>();
        api = managers.AddComponent<api::ApiManager>();
        managers.AddComponent<api::LoginManager>();
        host = managers.AddComponent<Host>();
        ui::GlobalSceneManager::RegisterModalInterface(*host);
        game = managers.AddComponent<GameManager>();

        bool done = false;
        network->OauthRequest([&] { done = true; }, [] { ADD_FAILURE() << "no token"; });
        ASSERT_TRUE(quillora::test::RunUntil([&] { return done; }));
        done = false;
        api->RequestLogin([&] { done = true; }, [] { ADD_FAILURE() << "no login"; });
        ASSERT_TRUE(quillora::test::RunUntil([&] { return done; }));
    }

    int Count(std::string_view target) const { return static_cast<int>(server->Requests(target).size()); }

    std::unique_ptr<server::LocalServer> server;
    Handle<data::MasterDataManager> master;
    Handle<data::UserDataManager> user;
    Handle<api::NetworkManager> network;
    Handle<api::ApiManager> api;
    Handle<Host> host;
    Handle<GameManager> game;
};

}  // namespace quillora::episode::test
