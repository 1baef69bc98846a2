/*
 * Stands in for analytics, social and attribution services by writing each request to the shared
 * ServiceRecord. Note records the request and lets the record's error through, so a call set to
 * fail usually throws at its caller and its callback never runs; SubscribeToTopic and ShareLink
 * catch the error and report it through the callback. Callbacks are handed to Later instead of
 * being called inside the request, and OnPhase runs queued actions on Update. Public fields such
 * as dependenciesAvailable and loginUser supply the answers.
 */
#include "platform/services/trackers.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/log.h"

namespace quillora::inline platform {
namespace {

std::string Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void DeferredService::OnPhase(Phase phase) {
    if (phase == Phase::Update) {
        // The queue is swapped for an empty one before the first action runs, so anything queued
        // meanwhile waits for the next Update.
        for (Action& action : std::exchange(m_next, {})) {
            CatchAndLog(action);
        }
    }
}

void DeferredService::Note(std::string service, std::string name, ServiceCall::Args args) {
    Shared<ServiceRecord>().Record(std::move(service), std::move(name), std::move(args));
}

void MessagingAnalytics::CheckDependencies(std::function<void(bool)> answer) {
    Note(SERVICE, "CheckDependencies");
    // The field is read when the answer is given, so a repair or a change made in between counts.
    // The callback must be set, as it is called directly and not through CallIfSet.
    Later([this, answer = std::move(answer)] { answer(dependenciesAvailable); });
}

void MessagingAnalytics::FixDependencies(Action done) {
    Note(SERVICE, "FixDependencies");
    Later([this, done = std::move(done)] {
        // Set before done runs, so that a check made from the callback already sees the result of
        // the repair.
        dependenciesAvailable = fixRepairs;
        CallIfSet(done);
    });
}

void MessagingAnalytics::SetCollectionEnabled(bool enabled) {
    Note(SERVICE, "SetCollectionEnabled", {{"enabled", Flag(enabled)}});
}

void MessagingAnalytics::LogEvent(std::string name, ServiceCall::Args parameters) {
    // The event name goes in front, so Arg("event") finds it even if the app passes a parameter
    // with that key.
    parameters.insert(parameters.begin(), {"event", std::move(name)});
    Note(SERVICE, "LogEvent", std::move(parameters));
}

void MessagingAnalytics::SubscribeToTopic(std::string topic, std::function<void(bool)> done) {
    // Has to be asked separately, since the error from Note is swallowed below. The call is in the
    // record either way, and done gets false when it was set to fail.
    const bool failing = Shared<ServiceRecord>().IsFailing(SERVICE, "SubscribeToTopic");
    try {
        Note(SERVICE, "SubscribeToTopic", {{"topic", std::move(topic)}});
    } catch (const std::exception&) {
        // A subscription fails later, as the real one does, and not in the caller's hands.
    }
    Later([failing, done = std::move(done)] { CallIfSet(done, !failing); });
}

// Only the presence of the key is noted, as "(given)" or "(none)"; its text does not reach the
// record.
void MessagingAnalytics::CreateNamedApp(std::string name, std::string appId, const std::string& apiKey,
                                        std::string projectId) {
    Note(SERVICE, "CreateNamedApp",
         {{"name", std::move(name)},
          {"appId", std::move(appId)},
          {"apiKey", apiKey.empty() ? "(none)" : "(given)"},
          {"projectId", std::move(projectId)}});
}

void MessagingAnalytics::StartMessaging() {
    Note(SERVICE, "StartMessaging");
    // The token is read when the action runs, so one that is set after this call is still the one
    // emitted.
    Later([this] { onTokenReceived.Emit(token); });
}

void SocialNetwork::Init(std::function<void(bool)> done) {
    Note(SERVICE, "Init");
    Later([this, done = std::move(done)] {
        // Until this runs m_initialized keeps its earlier value. It is set before the callback,
        // which can therefore rely on it.
        m_initialized = initializes;
        CallIfSet(done, m_initialized);
    });
}

void SocialNetwork::ActivateApp() {
    Note(SERVICE, "ActivateApp");
}

void SocialNetwork::LogPurchase(float price, std::string currency, ServiceCall::Args parameters) {
    // Price and currency come first, in that order, ahead of parameters with the same keys. The
    // float is written in its shortest exact form, so 0.99f is recorded as "0.99".
    parameters.insert(parameters.begin(), {{"price", fmt::format("{}", price)}, {"currency", std::move(currency)}});
    Note(SERVICE, "LogPurchase", std::move(parameters));
}

void SocialNetwork::FetchDeferredAppLink(std::function<void(std::string)> done) {
    Note(SERVICE, "FetchDeferredAppLink");
    Later([this, done = std::move(done)] { CallIfSet(done, deferredLink); });
}

void SocialNetwork::LogIn(std::vector<std::string> permissions, std::function<void(std::string)> done) {
    // The permissions become one argument, joined with commas and without spaces: "email,friends".
    Note(SERVICE, "LogIn", {{"permissions", fmt::format("{}", fmt::join(permissions, ","))}});
    Later([this, done = std::move(done)] {
        // The id is stored before the callback gets it, and both hold whatever loginUser contains
        // at that time.
        m_userId = loginUser;
        CallIfSet(done, m_userId);
    });
}

void SocialNetwork::ShareLink(std::string url, std::function<void(std::string)> done) {
    const bool failing = Shared<ServiceRecord>().IsFailing(SERVICE, "ShareLink");
    try {
        Note(SERVICE, "ShareLink", {{"url", std::move(url)}});
    } catch (const std::exception&) {
        // The share sheet reports its own failure, later.
    }
    // An empty string tells done that the link was shared; any other text is the error.
    Later([failing, done = std::move(done)] { CallIfSet(done, std::string(failing ? "ShareLink failed" : "")); });
}

void SocialNetwork::LogOut() {
    Note(SERVICE, "LogOut");
    // Takes effect at once, with no callback. If Note throws, the user stays logged in.
    m_userId.clear();
}

void AttributionService::Init(const std::string& devKey, std::string appId) {
    Note(SERVICE, "Init", {{"devKey", devKey.empty() ? "(none)" : "(given)"}, {"appId", std::move(appId)}});
}

void AttributionService::Start() {
    Note(SERVICE, "Start");
}

void AttributionService::SetStoreName(std::string name) {
    Note(SERVICE, "SetStoreName", {{"store", std::move(name)}});
}

void AttributionService::SendEvent(std::string name, ServiceCall::Args values) {
    values.insert(values.begin(), {"event", std::move(name)});
    Note(SERVICE, "SendEvent", std::move(values));
}

void AttributionService::ValidateAndSendPurchase(const std::string& publicKey, std::string signature,
                                                 std::string purchaseData, std::string price, std::string currency,
                                                 std::function<void(bool)> done) {
    Note(SERVICE, "ValidateAndSendPurchase",
         {{"publicKey", publicKey.empty() ? "(none)" : "(given)"},
          {"signature", std::move(signature)},
          {"purchaseData", std::move(purchaseData)},
          {"price", std::move(price)},
          {"currency", std::move(currency)}});
    // The answer is true whatever the arguments are. A call set to fail throws from Note instead,
    // and then no answer is queued.
    Later([done = std::move(done)] { CallIfSet(done, true); });
}

// Writes to the record directly, as there is no callback to defer. The price is a Decimal and
// keeps its places, so 1.50 is recorded as "1.50".
void EngineAnalytics::Transaction(std::string productId, const Decimal& price, std::string currency) {
    Shared<ServiceRecord>().Record(
        SERVICE, "Transaction",
        {{"productId", std::move(productId)}, {"price", price.ToText()}, {"currency", std::move(currency)}});
}

// Here the price is a float, so trailing zeros are lost: 1.50 is recorded as "1.5".
void EngineAnalytics::InAppPurchase(std::string context, float price, std::string itemId) {
    Shared<ServiceRecord>().Record(
        SERVICE, "InAppPurchase",
        {{"context", std::move(context)}, {"price", fmt::format("{}", price)}, {"itemId", std::move(itemId)}});
}

}  // namespace quillora::inline platform
