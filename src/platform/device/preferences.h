#pragma once

#include <string>
#include <string_view>

#include "platform/codec/json.h"
#include "platform/core/runtime.h"

namespace quillora::inline platform {

/// Small values by key that outlast the run; reach them as `Shared<Preferences>()`. Changes are saved by Save, on
/// going to the background and when the app ends. A damaged file starts empty.
class Preferences : public Tracked {
public:
    Preferences();
    ~Preferences() override;

    bool HasKey(std::string_view key) const { return m_values.Has(key); }

    /// The fallback stands in for a missing value and for one of another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, value); }
    void DeleteKey(std::string_view key) { m_changed |= m_values.Remove(key); }

    /// False, with a warning in the log, when the file could not be written.
    bool Save();

private:
    void Set(std::string_view key, Json value);

    Path m_file;
    Json m_values = Json::Map();
    bool m_changed = false;
};

}  // namespace quillora::inline platform
