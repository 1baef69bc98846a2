/*
 * Holds reminders in memory until they fall due. Schedule turns a delay into an absolute UTC time,
 * and the Io phase moves what is due from the waiting map to the delivered list. Toasts skip the
 * wait and are shown at once.
 */
#include "platform/device/local_notifications.h"

#include "platform/core/clock.h"
#include "platform/core/ordered_map.h"
#include "platform/device/launch.h"

namespace quillora::inline platform {
namespace {

constexpr int DESKTOP_DEFAULT_DURATION = -1;

void ShowOnDesktop(const std::string& title, const std::string& message, int milliseconds) {
    if (!Runtime::Options().headless) {
        // The "--" ends the options, so a title that starts with a dash is still read as text.
        Launch({"notify-send", "--app-name=Quillora", fmt::format("--expire-time={}", milliseconds), "--", title,
                message});
    }
}

}  // namespace

void LocalNotifications::Schedule(LocalNotification notification) {
    // The id is read first because the notification is moved from in the same call that needs it.
    const int id = notification.id;
    const double dueAt = Clock::UtcNow() + static_cast<double>(notification.delayMs) / 1000.0;
    m_waiting.insert_or_assign(id, Waiting{std::move(notification), dueAt});
}

void LocalNotifications::Toast(std::string text, int milliseconds) {
    ShowOnDesktop(text, "", milliseconds);
    m_toasts.push_back(std::move(text));
}

const LocalNotification* LocalNotifications::Find(int id) const {
    const Waiting* waiting = FindValue(m_waiting, id);
    return waiting ? &waiting->notification : nullptr;
}

void LocalNotifications::OnPhase(Phase phase) {
    if (phase != Phase::Io) {
        return;
    }
    std::erase_if(m_waiting, [this](const auto& entry) {
        const auto& [notification, dueAt] = entry.second;
        if (dueAt > Clock::UtcNow()) {
            return false;
        }
        m_delivered.push_back(notification);
        // While the app is not paused, a due reminder is only recorded as delivered.
        if (Runtime::Current().IsPaused()) {
            ShowOnDesktop(notification.title, notification.message, DESKTOP_DEFAULT_DURATION);
        }
        return true;
    });
}

}  // namespace quillora::inline platform
