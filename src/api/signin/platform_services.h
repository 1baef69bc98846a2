#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

// The phone's sign-in and tracking services, and what the desktop offers in their place: no advertising id, no game
// services account and no Google account unless a test sets them. Each answers on a later frame, as the phone does.
namespace quillora::api {

/// The advertising identifier, which arrives a frame after it was asked for. Reach it as
/// `Shared<AdvertisingIdService>()`; tests set the fields.
class AdvertisingIdService : public System {
public:
    using Answer = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    void RequestAdvertisingIdentifierAsync(Answer answer);
    void OnPhase(Phase phase) override;

    std::string advertisingId;
    bool trackingEnabled = false;

private:
    std::vector<Answer> m_pending;
};

/// The phone platform's game services. Reach them as `Shared<GameServices>()`.
class GameServices : public System {
public:
    void Initialize();
    void Activate();
    bool IsActive() const { return m_active; }
    /// Answers on a later frame whether a user is signed in.
    void Authenticate(std::function<void(bool)> callback);
    /// The signed-in user's id; empty when there is none.
    std::string LocalUserId() const { return signedIn ? userId : std::string(); }
    void OnPhase(Phase phase) override;

    bool signedIn = false;
    std::string userId;

private:
    bool m_initialized = false;
    bool m_active = false;
    std::vector<std::function<void(bool)>> m_pending;
};

/// A Google account as Google Sign-In gives it.
struct GoogleSignInUser {
    std::string UserId;
    std::string IdToken;
};

/// Google Sign-In. Reach it as `Shared<GoogleSignIn>()`.
class GoogleSignIn : public System {
public:
    using Answer = std::function<void(std::optional<GoogleSignInUser>)>;

    void Configure(std::string webClientId, bool requestIdToken);
    /// Without a dialog; no user when none has signed in before.
    void SignInSilently(Answer answer);
    /// With the account picker.
    void SignIn(Answer answer);
    void OnPhase(Phase phase) override;

    /// Who a silent sign-in finds, and who the picker gives.
    std::optional<GoogleSignInUser> rememberedUser;
    std::optional<GoogleSignInUser> pickedUser;

    const std::string& WebClientId() const { return m_webClientId; }

private:
    std::string m_webClientId;
    bool m_requestIdToken = false;
    std::vector<std::pair<Answer, std::optional<GoogleSignInUser>>> m_pending;
};

}  // namespace quillora::api
