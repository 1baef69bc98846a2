/*
 * Builds the surroundings of a commerce test: a private copy of the sample drama, a local server
 * on that copy, and the app signed in to that server. The server comes first because the app's
 * settings take their addresses and package name from it. Sign-in then runs step by step, each
 * request waiting for the one before: token, login, texts. Tests read the outcome back through
 * label texts and through the batches that the server recorded.
 */
#include "commerce/commerce_test.h"

#include <filesystem>

#include <fmt/ranges.h>

#include "api/network/network_manager.h"
#include "app/standalone_config_asset.h"
#include "platform/core/files.h"
#include "platform/device/settings.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "platform/widgets/text.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::commerce::test {

// A missing control and one without a Text component both give "(hidden)", while a shown but blank
// label gives "". Tests that wait for a message therefore check for both.
std::string ShownText(std::string_view name) {
    const Handle<Object> object = FindShownControl(name);
    const Handle<Text> text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : "(hidden)";
}

CommerceTest::CommerceTest() {
    std::filesystem::copy(ProgramFolder() / "sample", folder / "drama", std::filesystem::copy_options::recursive);
    server = std::make_unique<server::LocalServer>(server::ServerOptions{
        .dramaFolder = folder / "drama",
        .dataFolder = folder / "server",
        .clientSecret = SECRET,
        .recordRequests = true,
    });
    StartApp();
}

// The app ends before the server whose address it holds.
CommerceTest::~CommerceTest() {
    runtime.reset();
    server.reset();
}

// A function of its own and not constructor code, because ASSERT_TRUE needs a function that
// returns void.
void CommerceTest::StartApp() {
    auto& settings = Shared<Settings>();
    settings.Set("api_host", server->Url() + "/api");
    settings.Set("oauth_host", server->Url() + "/oauth/token");
    settings.Set("client_secret", SECRET);
    app::StandaloneConfigAsset::ApplicationIdentifier() = server->Package();
    Shared<Window>().Resize(360, 640);
    AddResource("Prefabs/Screens/IndividualScreen.xml", R"(
        <Widget anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><KSUIWindow/></Widget>)");
    ASSERT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
    RunFrames();
    ui::GlobalSceneManager::LoadMainScene();
    WaitFor([] { return ui::GlobalSceneManager::Instance()->IsMainScene() && FindComponent<ui::UIManager>(); },
            "the lobby");

    bool signedIn = false;
    api::NetworkManager::Instance()->OauthRequest([&] { signedIn = true; }, [] { ADD_FAILURE() << "no token"; });
    WaitFor([&] { return signedIn; }, "a token");
    bool loggedIn = false;
    api::ApiManager::Instance()->RequestLogin([&] { loggedIn = true; }, [] { ADD_FAILURE() << "no login"; });
    WaitFor([&] { return loggedIn; }, "the login");
    bool texts = false;
    // The error callback does nothing, so a failed request shows up as the timeout of the wait for
    // "the texts".
    api::ApiManager::Instance()->RequestI18nMaster(
        Status().LanguageId, [&] { texts = true; }, [] {});
    WaitFor([&] { return texts; }, "the texts");
}

// The server object lives on, so its recorded requests and injected faults stay until a test
// clears them.
void CommerceTest::RestartApp() {
    Restart();
    StartApp();
}

// The failure is not fatal: after a timeout the calling test goes on with its next line.
void CommerceTest::WaitFor(const std::function<bool()>& condition, const char* what, double seconds) {
    if (!RunUntil(condition, seconds)) {
        ADD_FAILURE() << "waited in vain for " << what;
    }
}

// Requests to other paths, such as the token's /oauth/token, are left out.
std::vector<std::string> CommerceTest::BatchCodes() const {
    std::vector<std::string> batches;
    for (const server::Request& request : server->Requests()) {
        if (request.path == "/api") {
            batches.push_back(fmt::format("{}", fmt::join(request.codes, "+")));
        }
    }
    return batches;
}

void CommerceTest::Screenshot(const std::string& name) const {
    // The qualified name is needed: a plain Screenshot(name) would find this method again and
    // recurse without end.
    quillora::test::Screenshot(name);
}

}  // namespace quillora::commerce::test
