/*
 * Starts one run of the app in a fixed order: folders and credentials are checked, the caller's
 * preparation runs, the server addresses are settled, the window takes its shape, and the base
 * scene is loaded before a deep link is passed on. The steps share Settings and
 * StandaloneConfigAsset, which a local server's start fills in for the later ones. An unusable
 * address or a base scene that fails to load throws out of the constructor.
 */
#include "app/application.h"

#include "app/standalone_config_asset.h"
#include "commerce/services/social_bridges.h"
#include "lobby/login_screen.h"
#include "lobby/menu/individual_screen.h"
#include "platform/core/error.h"
#include "platform/device/credential_store.h"
#include "platform/device/preferences.h"
#include "platform/device/settings.h"
#include "platform/device/user_folders.h"
#include "platform/device/window.h"
#include "platform/net/url.h"
#include "server/local_server.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::app {
namespace {

constexpr std::string_view LOCAL_PORT_KEY = "localServerPort";

// Text that does not parse and a scheme such as ftp fail alike. The first argument names the
// option or setting that the user has to correct.
void RequireWebAddress(std::string_view what, const std::string& address) {
    const std::optional<Url> url = Url::Parse(address);
    if (!url || (url->scheme != "http" && url->scheme != "https")) {
        throw Error("{} is not an http or https address: '{}'", what, address);
    }
}

}  // namespace

Application::Application(const LaunchOptions& options) : m_runtime(options.runtime) {
    RequireWritableFolder(options.runtime.dataFolder);
    RequireWritableFolder(options.runtime.cacheFolder);
    // A damaged store is the player's account: stop here, where the message can still be read.
    Shared<CredentialStore>().Get("uuid");
    // Comes before the connection, so changes made here count there: with no server option, an
    // api_host set by this call keeps the local server from starting.
    CallIfSet(options.prepare);
    // Must come before the orientation lock, because starting the local server rewrites
    // isPortrait, which the lock reads.
    ConnectToServer(options);
    lobby::LoginScreen::PrefetchSplashScreen();
    // The window opens in the drama's shape.
    Shared<Window>().LockOrientation(StandaloneConfigAsset::current().isPortrait ? Orientation::Portrait
                                                                                 : Orientation::LandscapeLeft);
    lobby::IndividualScreen::RestoreWindowSize();
    if (!Shared<World>().LoadScene(ui::BASE_SCENE)) {
        throw Error("the resources beside the program are incomplete");
    }
    if (const Handle<commerce::DeeplinksManager> links = commerce::DeeplinksManager::Instance();
        links && !options.deepLink.empty()) {
        // The manager is looked up after the scene has loaded; without one, the link is dropped.
        links->onDeeplink(options.deepLink);
    }
}

// Defined here, where LocalServer is a complete type. The header only declares it, and unique_ptr
// needs the full type to delete the server.
Application::~Application() = default;

void Application::ConnectToServer(const LaunchOptions& options) {
    auto& settings = Shared<Settings>();
    std::string address = options.serverUrl;
    if (!address.empty()) {
        RequireWebAddress("--server", address);
    } else if (settings.GetString("api_host").empty()) {
        StartLocalServer(options);
        address = m_server->Url();
    } else {
        // Stored addresses are used as they stand: both must be valid, and no path is added to
        // them, unlike the base address handled below.
        RequireWebAddress("the setting api_host", settings.GetString("api_host"));
        RequireWebAddress("the setting oauth_host", settings.GetString("oauth_host"));
        return;
    }
    // Removes repeated slashes too: host// becomes host, which then gives host/api and
    // host/oauth/token.
    while (address.ends_with('/')) {
        address.pop_back();
    }
    settings.Set("api_host", address + "/api");
    settings.Set("oauth_host", address + "/oauth/token");
}

void Application::StartLocalServer(const LaunchOptions& options) {
    auto& preferences = Shared<Preferences>();
    // Pictures are cached by their URL, so the last run's port is the one to try first.
    m_server = std::make_unique<server::LocalServer>(server::ServerOptions{
        .dramaFolder = options.dramaFolder,
        .dataFolder = options.runtime.dataFolder / "server",
        .clientSecret = Shared<Settings>().GetString("client_secret"),
        .port = preferences.GetInt(LOCAL_PORT_KEY),
        .anyPortIfTaken = true,
        .debugOperations = options.runtime.developmentBuild,
    });
    // The server may have taken another port than the one requested, so the port is read back from
    // its URL for the next run. A URL without a port stores 0.
    preferences.SetInt(LOCAL_PORT_KEY, Url::Parse(m_server->Url())->port.value_or(0));
    // The app plays the drama of its own identifier, and here that is whichever drama it was given; its screens take
    // that drama's shape too.
    StandaloneConfigAsset& config = StandaloneConfigAsset::current();
    config.applicationIdentifier = m_server->Package();
    const auto [width, height] = m_server->Resolution();
    // A drama of 1080 by 1920 is portrait, as 1080 < 1920; a square one counts as landscape.
    config.isPortrait = width < height;
    config.defaultResolution = Vec2(width, height);
}

}  // namespace quillora::app
