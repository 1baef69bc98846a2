#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/scene_singleton.h"

namespace quillora::commerce {

/// The social network: its start and the app's activation, and a login, a share and a log-out that the app keeps
/// for later use.
struct FacebookManager {
    /// Answers on a later frame; a second call only reports the activation again.
    static void Init(std::function<void(bool)> onResult);
    static void DoLogin(std::function<void(bool)> onResult);
    static void Share(std::function<void(bool)> OnFinish);
    static void LogOut();
    /// The logged-in user's id, or empty.
    static std::string clientID();
};

/// Starts analytics and push messages where the phone maker's services exist, logs the login and joins the broadcast
/// topic.
class FirebaseManager : public SceneSingleton<FirebaseManager> {
public:
    static constexpr const char* TOPIC_PREFIX = "prod";

    static bool IsReady();
    static bool isDebugMode() { return false; }

    /// Subscribes, in this order, to "allDevices.<lang>", "<gender>.any" and "<gender>.<lang>".
    void SubscribeTopics(const std::string& gender, const std::string& langCode, Action OnFinish);
    void SubscribeToTopic(const std::string& topic, Action then = {});

protected:
    void OnStart() override;

private:
    void Initialize();
    void InitializeFirebase();
    void InitializeRecommendPortal();

    bool isReady = false;
};

/// Schedules and cancels the phone's local notifications.
class NotificationManager : public SceneSingleton<NotificationManager> {
public:
    static constexpr int TK_FREE = 10001;
    static constexpr int REMIND_A_WEEK = 10002;

    /// The body comes first: it is the notification's message, and `_title` its title.
    void Notify(const std::string& _body, const std::string& _title, std::int64_t delay, int notificationID);
    /// Under a fresh random id, which it answers; `_userInfo` is not sent.
    int Notify(const std::string& _body, const std::string& _title, std::int64_t delay,
               const std::map<std::string, std::string>& _userInfo);
    void ClearNotification(int notificationID);
    void ToastNotify(const std::string& _body, int milliseconds);

protected:
    void OnCreate() override { RemoveIfDuplicate(); }
};

/// The phone maker's native notification class, reached by call name.
struct AndroidLocalNotification {
    static constexpr const char* fullClassName = "com.kestrune.nativehelper.NotificationsController";

    /// Colours are 0-255 red, green, blue; the defaults are yellow and deep pink. Answers the id.
    static int SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                                std::optional<std::array<int, 3>> bgColor = {},
                                std::optional<std::vector<std::int64_t>> vibratePatern = {},
                                std::optional<std::array<int, 3>> _lightColor = {}, int blinkOnDur = 1000,
                                int blinkOffDur = 1000);
    /// Under a fresh random id, which it answers.
    static int SendNotification(std::int64_t delayMs, const std::string& title, const std::string& message,
                                std::optional<std::array<int, 3>> bgColor = {},
                                std::optional<std::vector<std::int64_t>> vibratePatern = {},
                                std::optional<std::array<int, 3>> _lightColor = {}, int blinkOnDur = 1000,
                                int blinkOffDur = 1000);
    static void CancelNotification(int id);
    static void ToastNotification(const std::string& _body, int milliseconds);
    static std::string ColorToHex(const std::array<int, 3>& color);
};

/// Turns links that opened the app into its commands: scheme://command?key=value&... .
class DeeplinksManager : public SceneSingleton<DeeplinksManager> {
public:
    /// A link that the desktop was started with, or that the system hands over.
    void onDeeplink(const std::string& deeplink) { ParseLink(deeplink); }
    static void ParseLink(const std::string& url);
    /// The command and its arguments, or none for a link that gives no command. A key without "=" has no value.
    static std::optional<std::pair<std::string, std::map<std::string, std::optional<std::string>>>> ReadLink(
        const std::string& url);

protected:
    void OnStart() override;
};

}  // namespace quillora::commerce
