/*
 * Turns callback-style sign-in services into tasks that a login flow can await. Each bridge makes
 * a Completion, gives a copy to the service's callback and suspends until that callback resolves
 * it. Where Google services are unsupported, the game services are left out altogether: their
 * sign-in reports true, and the account id is the device's own UUID.
 */
#include "api/signin/login_manager.h"

#include "api/network/network_define.h"
#include "api/network/network_manager.h"
#include "app/device_util.h"
#include "commerce/services/social_bridges.h"
#include "platform/scene/component_type.h"

namespace quillora::api {

REGISTER_COMPONENT(LoginManager, Component);

void LoginManager::OnCreate() {
    // Unlike the other managers it makes no test for a second instance: it only sets up the platform's services.
    if (!app::DeviceUtil::IsGoogleServicesUnsupported()) {
        // Activate takes effect only after Initialize; in the reverse order the services would
        // stay inactive and later sign-ins would answer false.
        auto& services = Shared<GameServices>();
        services.Initialize();
        services.Activate();
    }
}

Task<bool> LoginManager::PlatformLogin(LoginType loginType) {
    switch (loginType) {
        case LoginType::GGPS:
            co_return co_await PlayGamesPlatformAuthenticate();
        case LoginType::IOSGC:
            co_return co_await AppleGamesPlatformAuthenticate();
        default:
            co_return true;
    }
}

Task<bool> LoginManager::PlayGamesPlatformAuthenticate() {
    if (app::DeviceUtil::IsGoogleServicesUnsupported()) {
        co_return true;
    }
    const Completion<bool> signedIn;
    // The lambda keeps its own copy of the completion, which the services resolve in a later
    // Update phase.
    Shared<GameServices>().Authenticate([signedIn](bool success) { signedIn.Resolve(success); });
    co_return co_await signedIn;
}

Task<bool> LoginManager::AppleGamesPlatformAuthenticate() {
    co_return true;
}

Task<bool> LoginManager::OauthLogin() {
    const Completion<bool> result;
    // Both outcomes resolve the same completion; if one of them did not, the awaiting login would
    // never go on.
    NetworkManager::Instance()->OauthRequest([result] { result.Resolve(true); }, [result] { result.Resolve(false); });
    const bool success = co_await result;
    Log::Info("OauthLogin.result: {}", success);
    co_return success;
}

std::string LoginManager::GetPlatformAccountId() {
    if (app::DeviceUtil::IsGoogleServicesUnsupported()) {
        return app::DeviceUtil::GetOrCreateUUID();
    }
    return Shared<GameServices>().LocalUserId();
}

Task<std::optional<GoogleSignInUser>> LoginManager::GoogleSignInAuthenticate() {
    auto& google = Shared<GoogleSignIn>();
    // Configured before either request, because the ID token is cleared from the answer unless it
    // was asked for here.
    google.Configure(NetworkDefine::GOOGLE_WEB_CLIENT_ID(), true);
    const Completion<std::optional<GoogleSignInUser>> silent;
    google.SignInSilently([silent](std::optional<GoogleSignInUser> user) { silent.Resolve(std::move(user)); });
    std::optional<GoogleSignInUser> user = co_await silent;
    if (!user) {
        const Completion<std::optional<GoogleSignInUser>> picked;
        google.SignIn([picked](std::optional<GoogleSignInUser> chosen) { picked.Resolve(std::move(chosen)); });
        // Still empty when the picker gives nobody, so callers must test the result.
        user = co_await picked;
    }
    Log::Info("Google UserID:{}", user ? user->UserId : "");
    co_return user;
}

void LoginManager::FacebookLogin(std::function<void(bool)> cb) {
    commerce::FacebookManager::DoLogin(std::move(cb));
}

}  // namespace quillora::api
