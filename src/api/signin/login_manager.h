#pragma once

#include <functional>
#include <optional>
#include <string>

#include "api/signin/platform_services.h"
#include "foundation/scene_singleton.h"

namespace quillora::api {

/// The sign-in steps that the login screen awaits before its login batch: the phone platform's game services, and
/// the token request. It also gives the account id that the login batch sends. Two further ways in, Google Sign-In
/// and the social network, are wired for builds that want them.
class LoginManager : public SceneSingleton<LoginManager> {
public:
    enum class LoginType { NONE = 0, GGPS = 1, IOSGC = 2 };

    /// Signs in to the platform's game services, where there are any; true at once elsewhere.
    Task<bool> PlatformLogin(LoginType loginType);
    Task<bool> PlayGamesPlatformAuthenticate();
    Task<bool> AppleGamesPlatformAuthenticate();
    /// The token request. A failure completes only once its dialog was confirmed.
    Task<bool> OauthLogin();
    /// The device's "uuid" credential where there are no game services, else the game services' user.
    static std::string GetPlatformAccountId();
    /// A silent sign-in, then the account picker when that finds nobody.
    Task<std::optional<GoogleSignInUser>> GoogleSignInAuthenticate();
    void FacebookLogin(std::function<void(bool)> cb);

protected:
    void OnCreate() override;
};

}  // namespace quillora::api
