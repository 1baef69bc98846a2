/*
 * Keeps a JSON object in memory and mirrors it to preferences.json in the data folder. The
 * constructor loads the file, the setters change only the memory and mark it as changed, and Save
 * writes the whole object when that mark is set.
 */
#include "platform/device/preferences.h"

#include "platform/core/error.h"
#include "platform/device/json_file.h"

namespace quillora::inline platform {

Preferences::Preferences() : m_file(Runtime::Options().dataFolder / "preferences.json") {
    try {
        if (std::filesystem::exists(m_file)) {
            m_values = ReadJsonObject(m_file);
        }
    } catch (const std::exception& error) {
        // A file that cannot be read must not stop the app from starting, so the map stays empty.
        Log::Warning("The preferences start empty: {}", error.what());
    }
    Runtime::Current().onPause.Connect(*this, [this](bool) { Save(); });
}

Preferences::~Preferences() {
    Save();
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const Json* value = m_values.Find(key);
    return value && value->IsInt32() ? value->AsInt32() : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Json* value = m_values.Find(key);
    return value && value->IsNumber() ? value->AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const Json* value = m_values.Find(key);
    return value && value->IsString() ? value->AsString() : std::string(fallback);
}

void Preferences::Set(std::string_view key, Json value) {
    const Json* stored = m_values.Find(key);
    // Storing an equal value leaves the mark alone and so causes no write.
    m_changed |= !stored || *stored != value;
    m_values.Set(key, std::move(value));
}

bool Preferences::Save() {
    try {
        if (m_changed) {
            WriteFile(m_file, m_values.ToJson());
            // Cleared only after the write succeeds, so a failed Save is tried again by the next
            // one.
            m_changed = false;
        }
    } catch (const Error& error) {
        Log::Warning("The preferences were not saved: {}", error.what());
    }
    return !m_changed;
}

}  // namespace quillora::inline platform
