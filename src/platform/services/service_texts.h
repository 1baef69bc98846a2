#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

/// The words of the simulated store's sheet and ads. Their English is the platform's own; the app hands over a
/// lookup of its texts by key, so that the stand-ins speak the player's language, as a phone's own sheet speaks
/// the phone's.
struct ServiceTexts {
    /// The text of a key in the player's language, or nothing for a key that the app does not know.
    std::function<std::optional<std::string>(std::string_view key)> lookup;

    /// The key's text, or `english` while no lookup knows it.
    std::string Get(std::string_view key, std::string_view english) const;
};

/// Puts the word of its key into the first text at or below its object before its first frame, in place of the
/// English that the template holds.
class ServiceWord : public Component {
public:
    static void Describe(ComponentType<ServiceWord>& type);

    std::string key;

protected:
    void OnStart() override;
};

}  // namespace quillora::inline platform
