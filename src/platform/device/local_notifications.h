#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace quillora::inline platform {

struct LocalNotification {
    int id = 0;
    /// A delay of 0 or less is due at once.
    std::int64_t delayMs = 0;
    std::string title;
    std::string message;

    // How a phone would present it; the desktop only keeps these.
    std::string backgroundColor;
    std::string sound;
    std::vector<std::int64_t> vibrationPattern;
    std::vector<int> light;
    std::string largeIcon;
    std::string smallIcon;
};

/// Reminders that fall due by the wall clock; reach them as `Shared<LocalNotifications>()`. A desktop has no service
/// that keeps them, so they last for this run, and are shown on the desktop only while the window is minimised.
class LocalNotifications : public System {
public:
    /// Replaces a waiting notification of the same id.
    void Schedule(LocalNotification notification);
    void Cancel(int id) { m_waiting.erase(id); }
    /// Shows a short notice at once.
    void Toast(std::string text, int milliseconds);

    /// The waiting notification of that id, or null.
    const LocalNotification* Find(int id) const;
    const std::vector<LocalNotification>& Delivered() const { return m_delivered; }
    const std::vector<std::string>& Toasts() const { return m_toasts; }

    void OnPhase(Phase phase) override;

private:
    struct Waiting {
        LocalNotification notification;
        double dueAt;
    };

    std::map<int, Waiting> m_waiting;
    std::vector<LocalNotification> m_delivered;
    std::vector<std::string> m_toasts;
};

}  // namespace quillora::inline platform
