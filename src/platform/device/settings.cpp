/*
 * Builds one map of settings by laying JSON files over each other, then answers typed lookups from
 * it. Both constructors end in Overlay, which checks names and kinds while loading, so a bad file
 * fails at construction. The typed getters check the kind again through GetOfKind, since Set can
 * replace a value without any check.
 */
#include "platform/device/settings.h"

#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/device/json_file.h"

namespace quillora::inline platform {
namespace {

std::vector<Path> BuiltInFiles() {
    std::vector<Path> files;
    for (const Path& folder : Runtime::Options().resourceFolders) {
        if (const Path file = folder / "settings.json"; std::filesystem::exists(file)) {
            // Inserting at the front reverses the folders, so the first folder listed is laid down
            // last and wins: folders A, B give the files B, A.
            files.insert(files.begin(), file);
        }
    }
    return files;
}

// The result serves both to compare kinds and to word the errors. All numbers are one kind, so an
// overlay may replace 5 with 2.5, which GetInt then refuses.
std::string_view KindOf(const Json& value) {
    if (value.IsString()) {
        return "text";
    }
    if (value.IsNumber()) {
        return "a number";
    }
    if (value.IsBool()) {
        return "true or false";
    }
    if (value.IsArray()) {
        return "a list";
    }
    return value.IsMap() ? "an object" : "null";
}

}  // namespace

Settings::Settings() : Settings(BuiltInFiles(), Runtime::Options().settingsFile) {}

Settings::Settings(const std::vector<Path>& files, const std::optional<Path>& userFile) {
    for (const Path& file : files) {
        Overlay(file, false);
    }
    if (userFile) {
        Overlay(*userFile, true);
    }
}

void Settings::Overlay(const Path& file, bool onlyKnownKeys) {
    const Json overlay = ReadJsonObject(file);
    for (const auto& [key, value] : overlay.AsMap()) {
        const Json* earlier = m_values.Find(key);
        if (!earlier && onlyKnownKeys) {
            throw Error("{}: there is no setting \"{}\"", file.string(), key);
        }
        // Null is a kind too, so a setting that starts as null can only be overlaid with null.
        if (earlier && KindOf(*earlier) != KindOf(value)) {
            throw Error("{}: the setting \"{}\" must be {}", file.string(), key, KindOf(*earlier));
        }
        m_values.Set(key, value);
    }
}

const Json& Settings::Get(std::string_view key) const {
    if (const Json* value = m_values.Find(key)) {
        return *value;
    }
    throw Error("settings.json: the setting \"{}\" is missing", key);
}

const Json& Settings::GetOfKind(std::string_view key, bool (Json::*isKind)() const, std::string_view kind) const {
    const Json& value = Get(key);
    if (!(value.*isKind)()) {
        throw Error("the setting \"{}\" must be {}", key, kind);
    }
    return value;
}

std::string Settings::GetString(std::string_view key) const {
    return GetOfKind(key, &Json::IsString, "text").AsString();
}

int Settings::GetInt(std::string_view key) const {
    return GetOfKind(key, &Json::IsInt32, "a whole number").AsInt32();
}

bool Settings::GetBool(std::string_view key) const {
    return GetOfKind(key, &Json::IsBool, "true or false").AsBool();
}

}  // namespace quillora::inline platform
