#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/json.h"
#include "platform/core/files.h"

namespace quillora::inline platform {

/// The addresses, ids and keys that the program runs with: resources/settings.json, overlaid by the user's settings
/// file. Reach it as `Shared<Settings>()`. Errors name the file and the setting, and never quote a value.
class Settings {
public:
    /// The settings of the running app.
    Settings();
    /// Lays each file over those before it. A later file must keep a setting's kind. The user's file comes last and
    /// may only change settings that the others have, so that a mistyped name is refused instead of ignored.
    explicit Settings(const std::vector<Path>& files, const std::optional<Path>& userFile = std::nullopt);

    bool Has(std::string_view key) const { return m_values.Has(key); }
    /// These raise an Error when the setting is missing or of another kind.
    const Json& Get(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;

    /// Changes a setting for this run, as a command-line flag does.
    void Set(std::string_view key, Json value) { m_values.Set(key, std::move(value)); }

private:
    void Overlay(const Path& file, bool onlyKnownKeys);
    const Json& GetOfKind(std::string_view key, bool (Json::*isKind)() const, std::string_view kind) const;

    Json m_values = Json::Map();
};

}  // namespace quillora::inline platform
