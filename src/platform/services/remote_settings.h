#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/codec/json.h"
#include "platform/core/signal.h"

namespace quillora::inline platform {

/// Flags that the maker can switch without a release; reach them as `Shared<RemoteSettings>()`. The desktop asks no
/// service: a fetch delivers the "remote_settings" of the settings file, a frame later.
class RemoteSettings : public Tracked {
public:
    using Attributes = std::map<std::string, std::string>;

    void Fetch(const Attributes& user, const Attributes& app);

    /// Empty, and the fallback, until a fetch has completed.
    std::vector<std::string> Keys() const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    /// Gives the fetch's status.
    Signal<std::string> onFetched;

private:
    Json m_values = Json::Map();
};

}  // namespace quillora::inline platform
