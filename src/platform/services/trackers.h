#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/services/service_record.h"
#include "platform/services/store.h"

// The analytics, social and attribution services of a phone. The desktop has stand-ins that answer on a later frame
// and write every call into the one ServiceRecord; they send nothing anywhere.
namespace quillora::inline platform {

/// A stand-in's way of answering later: what it queues runs in the next frame's update.
class DeferredService : public System {
public:
    void OnPhase(Phase phase) override;

protected:
    void Later(Action action) { m_next.push_back(std::move(action)); }
    /// Records the call; a call that is set to fail raises its Error to the caller.
    static void Note(std::string service, std::string name, ServiceCall::Args args = {});

private:
    std::vector<Action> m_next;
};

/// Analytics and push messages, as `Shared<MessagingAnalytics>()`. Recorded as "analytics".
class MessagingAnalytics : public DeferredService {
public:
    static constexpr const char* SERVICE = "analytics";

    /// Answers whether the service's dependencies are there.
    void CheckDependencies(std::function<void(bool available)> answer);
    /// Tries to put them there, then answers.
    void FixDependencies(Action done);
    void SetCollectionEnabled(bool enabled);
    void LogEvent(std::string name, ServiceCall::Args parameters = {});
    void SubscribeToTopic(std::string topic, std::function<void(bool ok)> done);
    /// A second app of the service, under its own name. The key is not recorded.
    void CreateNamedApp(std::string name, std::string appId, const std::string& apiKey, std::string projectId);
    /// From now on a registration token arrives on a later frame, and messages when they are sent.
    void StartMessaging();

    Signal<std::string> onTokenReceived;
    /// The sender of a message.
    Signal<std::string> onMessageReceived;

    bool dependenciesAvailable = true;
    /// What a fix makes of them.
    bool fixRepairs = true;
    std::string token = "simulated-registration-token";
};

/// The social network, as `Shared<SocialNetwork>()`. Recorded as "social".
class SocialNetwork : public DeferredService {
public:
    static constexpr const char* SERVICE = "social";

    bool IsInitialized() const { return m_initialized; }
    void Init(std::function<void(bool initialized)> done);
    void ActivateApp();
    void LogPurchase(float price, std::string currency, ServiceCall::Args parameters);
    /// Answers with the link that installed the app, or an empty one.
    void FetchDeferredAppLink(std::function<void(std::string url)> done);
    /// Answers with the user id, empty when the login was cancelled.
    void LogIn(std::vector<std::string> permissions, std::function<void(std::string userId)> done);
    /// Answers with an error text, empty on success.
    void ShareLink(std::string url, std::function<void(std::string error)> done);
    void LogOut();
    const std::string& UserId() const { return m_userId; }

    bool initializes = true;
    std::string deferredLink;
    /// The user who logs in; empty cancels.
    std::string loginUser = "simulated-user";

private:
    bool m_initialized = false;
    std::string m_userId;
};

/// Install attribution, as `Shared<AttributionService>()`. Recorded as "attribution".
class AttributionService : public DeferredService {
public:
    static constexpr const char* SERVICE = "attribution";

    /// The developer key is not recorded.
    void Init(const std::string& devKey, std::string appId);
    void Start();
    void SetStoreName(std::string name);
    void SendEvent(std::string name, ServiceCall::Args values);
    /// The service checks the receipt itself; the key is not recorded.
    void ValidateAndSendPurchase(const std::string& publicKey, std::string signature, std::string purchaseData,
                                 std::string price, std::string currency, std::function<void(bool valid)> done);
};

/// The engine maker's own analytics, as `Shared<EngineAnalytics>()`. Recorded as "engine_analytics".
class EngineAnalytics {
public:
    static constexpr const char* SERVICE = "engine_analytics";

    void Transaction(std::string productId, const Decimal& price, std::string currency);
    void InAppPurchase(std::string context, float price, std::string itemId);
};

}  // namespace quillora::inline platform
