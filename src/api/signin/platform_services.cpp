/*
 * Queues sign-in and tracking requests and answers them in a later Update phase, so a callback
 * never runs inside the call that asked. Game services and the advertising id read their public
 * fields at delivery, while Google Sign-In stores the user together with the request.
 */
#include "api/signin/platform_services.h"

#include "api/messages/store_product.h"
#include "platform/core/log.h"

namespace quillora::api {
namespace {

/// Runs the answers that were asked for before this frame; those asked for meanwhile wait for the next.
template <class Pending, class Deliver>
void DeliverAll(Pending& pending, Deliver deliver) {
    // The exchange empties the queue before the first callback runs, so a callback can ask again
    // without disturbing this loop.
    for (auto& answer : std::exchange(pending, {})) {
        // A callback that throws is logged, and the others still get their answers.
        CatchAndLog([&] { deliver(answer); });
    }
}

}  // namespace

StorePurchases* FindStorePurchases() {
    return Runtime::Current().Find<StorePurchases>();
}

void AdvertisingIdService::RequestAdvertisingIdentifierAsync(Answer answer) {
    m_pending.push_back(std::move(answer));
}

void AdvertisingIdService::OnPhase(Phase phase) {
    if (phase == Phase::Update) {
        DeliverAll(m_pending, [&](Answer& answer) {
            // The id is passed on only with tracking enabled, while the error depends on the id
            // alone: an id with tracking off gives an empty id, false and no error.
            answer(trackingEnabled ? advertisingId : std::string(), trackingEnabled,
                   advertisingId.empty() ? "none" : "");
        });
    }
}

void GameServices::Initialize() {
    m_initialized = true;
}

void GameServices::Activate() {
    m_active = m_initialized;
}

void GameServices::Authenticate(std::function<void(bool)> callback) {
    m_pending.push_back(std::move(callback));
}

void GameServices::OnPhase(Phase phase) {
    if (phase == Phase::Update) {
        DeliverAll(m_pending, [&](std::function<void(bool)>& callback) { callback(m_active && signedIn); });
    }
}

void GoogleSignIn::Configure(std::string webClientId, bool requestIdToken) {
    m_webClientId = std::move(webClientId);
    m_requestIdToken = requestIdToken;
}

void GoogleSignIn::SignInSilently(Answer answer) {
    // The user is fixed now, so a SignIn made before delivery does not change this answer.
    m_pending.emplace_back(std::move(answer), rememberedUser);
}

void GoogleSignIn::SignIn(Answer answer) {
    m_pending.emplace_back(std::move(answer), pickedUser);
    rememberedUser = pickedUser;
}

void GoogleSignIn::OnPhase(Phase phase) {
    if (phase == Phase::Update) {
        DeliverAll(m_pending, [&](auto& pending) {
            std::optional<GoogleSignInUser> user = pending.second;
            if (user && !m_requestIdToken) {
                user->IdToken.clear();
            }
            pending.first(std::move(user));
        });
    }
}

}  // namespace quillora::api
