/*
 * Serves flags from the local settings as if they had been fetched. Fetch hands a routine to the
 * scheduler, which a frame later replaces m_values and emits "Success"; Keys and GetBool read
 * whatever is in place at that moment.
 */
#include "platform/services/remote_settings.h"

#include "platform/core/task.h"
#include "platform/device/settings.h"

namespace quillora::inline platform {

// The settings are read in the lambda's capture, at the call, so a change made during the waiting
// frame is not delivered. m_values is replaced before the signal, so that handlers already see the
// new flags.
void RemoteSettings::Fetch(const Attributes& /*user*/, const Attributes& /*app*/) {
    Shared<Scheduler>().Start(*this,
                              MakeRoutine([this, values = Shared<Settings>().Get("remote_settings")]() -> Routine {
                                  co_await NextFrame();
                                  m_values = values;
                                  onFetched.Emit("Success");
                              }));
}

std::vector<std::string> RemoteSettings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_values.AsMap()) {
        keys.push_back(key);
    }
    return keys;
}

// A value of another type is not converted: the string "true" gives the fallback, just as a
// missing key does.
bool RemoteSettings::GetBool(std::string_view key, bool fallback) const {
    const Json* value = m_values.Find(key);
    return value && value->IsBool() ? value->AsBool() : fallback;
}

}  // namespace quillora::inline platform
