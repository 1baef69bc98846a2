/*
 * Connects the app to the social network, push messaging, local notifications and deep links. Most
 * of the work is asynchronous: each step starts the next from its callback, so a failed step ends
 * its chain or reports false. FacebookManager::Init is the common entry for login and for deferred
 * links, as both need a ready SDK. Messaging sets isReady after its whole start-up sequence has
 * run. A deep link is split by ReadLink and then queued by ParseLink as a command for the app
 * manager.
 */
#include "commerce/services/social_bridges.h"

#include <limits>

#include <fmt/format.h>

#include "app/app_manager.h"
#include "app/device_util.h"
#include "platform/core/random.h"
#include "platform/device/local_notifications.h"
#include "platform/device/settings.h"
#include "platform/net/url.h"
#include "platform/scene/component_type.h"
#include "platform/services/trackers.h"

namespace quillora::commerce {
namespace {

std::string Setting(std::string_view key) {
    const Settings& settings = Shared<Settings>();
    return settings.Has(key) ? settings.GetString(key) : std::string();
}

}  // namespace

// May be called repeatedly. Once the SDK is initialized, `onResult` runs before this method
// returns; otherwise it runs from the SDK's callback, so callers must cope with both. The
// activation is reported in either case, ahead of the answer.
void FacebookManager::Init(std::function<void(bool)> onResult) {
    SocialNetwork& social = Shared<SocialNetwork>();
    if (social.IsInitialized()) {
        social.ActivateApp();
        CallIfSet(onResult, true);
        return;
    }
    social.Init([onResult = std::move(onResult)](bool initialized) {
        if (initialized) {
            Shared<SocialNetwork>().ActivateApp();
        } else {
            Log::Info("Failed to Initialize the Facebook SDK");
        }
        CallIfSet(onResult, initialized);
    });
}

// Goes through Init, so a login is not attempted on an SDK that failed to start. The caller hears
// false for a failed start as well as for a login without a user id, and cannot tell the two
// apart.
void FacebookManager::DoLogin(std::function<void(bool)> onResult) {
    Init([onResult = std::move(onResult)](bool initialized) {
        if (!initialized) {
            CallIfSet(onResult, false);
            return;
        }
        Shared<SocialNetwork>().LogIn({"public_profile", "email"}, [onResult](const std::string& userId) {
            if (userId.empty()) {
                Log::Info("User cancelled login");
                CallIfSet(onResult, false);
                return;
            }
            Log::Info("FB.User.ID: {}", userId);
            for (const char* permission : {"public_profile", "email"}) {
                Log::Info("{}", permission);
            }
            CallIfSet(onResult, true);
        });
    });
}

void FacebookManager::Share(std::function<void(bool)> OnFinish) {
    Shared<SocialNetwork>().ShareLink(Setting("share_link"),
                                      [OnFinish = std::move(OnFinish)](const std::string& error) {
                                          // An empty error text is the sign of success here.
                                          if (!error.empty()) {
                                              Log::Info("ShareLink Error: {}", error);
                                              CallIfSet(OnFinish, false);
                                              return;
                                          }
                                          Log::Info("ShareLink success!");
                                          CallIfSet(OnFinish, true);
                                      });
}

void FacebookManager::LogOut() {
    Shared<SocialNetwork>().LogOut();
}

// The user id is asked for just when the SDK is initialized; before that the answer is empty text.
std::string FacebookManager::clientID() {
    const SocialNetwork& social = Shared<SocialNetwork>();
    return social.IsInitialized() ? social.UserId() : std::string();
}

REGISTER_COMPONENT(FirebaseManager, Component);

// Also false while no manager exists, so callers need not look for the instance first.
bool FirebaseManager::IsReady() {
    const Handle<FirebaseManager> manager = Instance();
    return manager && manager->isReady;
}

void FirebaseManager::OnStart() {
    Initialize();
}

// Checks the dependencies, and if they are unavailable asks for a repair and checks once more.
// There is no third try: after a second failure isReady stays false. On devices without Google
// services nothing is started.
void FirebaseManager::Initialize() {
    if (app::DeviceUtil::IsGoogleServicesUnsupported()) {
        return;
    }
    isReady = false;
    MessagingAnalytics& sdk = Shared<MessagingAnalytics>();
    sdk.CheckDependencies(Guard([this](bool available) {
        Log::Info("DependencyStatus+ {}", available ? "Available" : "UnavailableOther");
        if (available) {
            InitializeFirebase();
            return;
        }
        Log::Info("DependencyStatus unavailable");
        Shared<MessagingAnalytics>().FixDependencies(Guard([this] {
            Shared<MessagingAnalytics>().CheckDependencies(Guard([this](bool fixed) {
                if (fixed) {
                    InitializeFirebase();
                }
            }));
        }));
    }));
}

void FirebaseManager::InitializeFirebase() {
    MessagingAnalytics& sdk = Shared<MessagingAnalytics>();
    // The handlers are connected before messaging starts, so a token or message that arrives
    // during the start finds its listener. The token itself is not used; its arrival is the signal
    // that topics can be subscribed to.
    sdk.onTokenReceived.Connect(*this, [this](const std::string&) {
        Log::Info("Received Registration Token");
        SubscribeToTopic("allDevices.any");
    });
    sdk.onMessageReceived.Connect(*this,
                                  [](const std::string& from) { Log::Info("Received a new message from: {}", from); });
    sdk.StartMessaging();
    sdk.SetCollectionEnabled(true);
    sdk.LogEvent("login");
    InitializeRecommendPortal();
    // Set last, so whoever sees IsReady() return true can count on the calls above having been
    // made.
    isReady = true;
}

void FirebaseManager::InitializeRecommendPortal() {
    Shared<MessagingAnalytics>().CreateNamedApp(Setting("firebase_second_app_name"), Setting("firebase_second_app_id"),
                                                Setting("firebase_api_key"), Setting("firebase_project_id"));
}

// `then` runs after a successful subscription and not otherwise, which lets callers chain topics.
// The prefix and a dot go in front of the name, so callers pass the bare topic.
void FirebaseManager::SubscribeToTopic(const std::string& topic, Action then) {
    const std::string fullName = fmt::format("{}.{}", TOPIC_PREFIX, topic);
    Log::Info("SubscribeToTopic start: {}", fullName);
    Shared<MessagingAnalytics>().SubscribeToTopic(fullName, Guard([fullName, then = std::move(then)](bool ok) {
                                                      Log::Info("SubscribeToTopic end: {} {}", fullName,
                                                                ok ? "" : "(failed)");
                                                      // A failed subscription ends the chain, as nobody waits for it.
                                                      if (ok) {
                                                          CallIfSet(then);
                                                      }
                                                  }));
}

// Subscribes one topic after another, each from the success of the one before. With gender
// "female" and language "en" the order is "allDevices.en", "female.any", "female.en". If the
// second fails, the third is not requested and OnFinish does not run.
void FirebaseManager::SubscribeTopics(const std::string& gender, const std::string& langCode, Action OnFinish) {
    SubscribeToTopic("allDevices." + langCode, Guard([this, gender, langCode, OnFinish] {
                         SubscribeToTopic(gender + ".any", Guard([this, gender, langCode, OnFinish] {
                                              SubscribeToTopic(gender + "." + langCode, OnFinish);
                                          }));
                     }));
}

REGISTER_COMPONENT(NotificationManager, Component);

void NotificationManager::Notify(const std::string& _body, const std::string& _title, std::int64_t delay,
                                 int notificationID) {
    // The delay comes in seconds and the layer below takes milliseconds: 90 becomes 90000.
    AndroidLocalNotification::SendNotification(notificationID, delay * 1000, _title, _body);
}

int NotificationManager::Notify(const std::string& _body, const std::string& _title, std::int64_t delay,
                                const std::map<std::string, std::string>& /*_userInfo*/) {
    // No id is passed, so one is drawn at random. The caller must keep the returned id to be able
    // to cancel the notification with ClearNotification.
    return AndroidLocalNotification::SendNotification(delay * 1000, _title, _body);
}

void NotificationManager::ClearNotification(int notificationID) {
    AndroidLocalNotification::CancelNotification(notificationID);
}

void NotificationManager::ToastNotify(const std::string& _body, int milliseconds) {
    AndroidLocalNotification::ToastNotification(_body, milliseconds);
}

// Fills in the defaults and schedules the notification under the id given, which is returned
// unchanged so that both overloads answer alike. The light color is packed into one number, red
// highest: the default {255, 20, 147} gives 16711680 + 5120 + 147 = 16716947. Its components must
// lie within 0 to 255, or they would run into the neighboring channel.
int AndroidLocalNotification::SendNotification(int id, std::int64_t delayMs, const std::string& title,
                                               const std::string& message, std::optional<std::array<int, 3>> bgColor,
                                               std::optional<std::vector<std::int64_t>> vibratePatern,
                                               std::optional<std::array<int, 3>> _lightColor, int blinkOnDur,
                                               int blinkOffDur) {
    const std::array<int, 3> light = _lightColor.value_or(std::array{255, 20, 147});
    LocalNotification notification{
        .id = id,
        .delayMs = delayMs,
        .title = title,
        .message = message,
        .backgroundColor = ColorToHex(bgColor.value_or(std::array{255, 235, 4})),
        .sound = "",
        .vibrationPattern = vibratePatern.value_or(std::vector<std::int64_t>{0, 1000, 250, 500, 250, 500}),
        .light = {light[0] * 65536 + light[1] * 256 + light[2], blinkOnDur, blinkOffDur},
        .largeIcon = "",
        .smallIcon = "",
    };
    // "SetLocalNotification" of the native class.
    Shared<LocalNotifications>().Schedule(std::move(notification));
    return id;
}

int AndroidLocalNotification::SendNotification(std::int64_t delayMs, const std::string& title,
                                               const std::string& message, std::optional<std::array<int, 3>> bgColor,
                                               std::optional<std::vector<std::int64_t>> vibratePatern,
                                               std::optional<std::array<int, 3>> _lightColor, int blinkOnDur,
                                               int blinkOffDur) {
    return SendNotification(RandomInt(0, std::numeric_limits<int>::max()), delayMs, title, message, bgColor,
                            std::move(vibratePatern), _lightColor, blinkOnDur, blinkOffDur);
}

void AndroidLocalNotification::CancelNotification(int id) {
    Shared<LocalNotifications>().Cancel(id);
}

void AndroidLocalNotification::ToastNotification(const std::string& _body, int milliseconds) {
    Shared<LocalNotifications>().Toast(_body, milliseconds);
}

// Gives "#RRGGBB" in capitals: {255, 235, 4} becomes "#FFEB04". The mask keeps the low eight bits,
// so each component takes exactly two digits; 256 would come out as "00".
std::string AndroidLocalNotification::ColorToHex(const std::array<int, 3>& color) {
    return fmt::format("#{:02X}{:02X}{:02X}", color[0] & 0xff, color[1] & 0xff, color[2] & 0xff);
}

REGISTER_COMPONENT(DeeplinksManager, Component);

void DeeplinksManager::OnStart() {
    FacebookManager::Init(Guard([](bool initialized) {
        if (!initialized) {
            return;
        }
        // An empty address means there is no link to follow.
        Shared<SocialNetwork>().FetchDeferredAppLink([](const std::string& url) {
            if (!url.empty()) {
                ParseLink(url);
            }
        });
    }));
}

// Splits a link into its host and its query arguments, or gives nothing when the link is empty,
// does not parse, repeats a key or has no host. The query "id=7&ref" yields id with "7" and ref
// without a value, whereas "ref=" would give ref a value. Keys are stored as written; values are
// decoded.
std::optional<std::pair<std::string, std::map<std::string, std::optional<std::string>>>> DeeplinksManager::ReadLink(
    const std::string& url) {
    if (url.empty()) {
        return std::nullopt;
    }
    const std::optional<Url> uri = Url::Parse(url);
    if (!uri) {
        Log::Warning("ParseLink: not an absolute link: {}", url);
        return std::nullopt;
    }
    std::string_view query = uri->query;
    while (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    std::map<std::string, std::optional<std::string>> arguments;
    // Every "&" starts one more part, so a trailing "&" gives an empty key.
    for (bool more = !query.empty(); more;) {
        // Without a further "&" the search gives npos, and substr then takes the whole rest as the
        // last part.
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        more = amp != std::string_view::npos;
        query = more ? query.substr(amp + 1) : std::string_view();
        const size_t eq = part.find('=');
        const std::string key(part.substr(0, eq));
        std::optional<std::string> value;
        if (eq != std::string_view::npos) {
            const std::string_view rest = part.substr(eq + 1);
            // The value ends at a second "=", so "a=b=c" gives a the value "b". Decoding comes
            // after the cut, so an encoded "=" inside a value survives.
            value = UrlDecode(rest.substr(0, rest.find('=')));
        }
        // One repeated key rejects the whole link instead of letting the first or last value win.
        // This holds for empty keys too: "a&&" has two of them and is refused.
        if (!arguments.emplace(key, std::move(value)).second) {
            Log::Warning("ParseLink: the key '{}' is repeated in {}", key, url);
            return std::nullopt;
        }
    }
    if (uri->host.empty()) {
        return std::nullopt;
    }
    return std::pair(uri->host, std::move(arguments));
}

// The host becomes the name of the command and the query its arguments. An unreadable link, or one
// that arrives while there is no app manager, is dropped and not kept for later.
void DeeplinksManager::ParseLink(const std::string& url) {
    auto link = ReadLink(url);
    if (!link) {
        return;
    }
    const Handle<app::AppManager> appManager = app::AppManager::Instance();
    if (!appManager) {
        return;
    }
    std::map<std::string, std::string> args;
    for (auto& [key, value] : link->second) {
        // The command table takes texts; a key without a value is an empty one there.
        args.emplace(key, value.value_or(""));
    }
    appManager->AddCommand(link->first, std::move(args));
}

}  // namespace quillora::commerce
