/*
 * Keeps text values by key in one JSON file. Nothing is cached: Get and Set both read and check
 * the whole file through Read, and Set writes it back whole.
 */
#include "platform/device/credential_store.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/device/json_file.h"

namespace quillora::inline platform {

CredentialStore::CredentialStore() : m_file(Runtime::Options().dataFolder / "credentials.json") {}

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    const Json values = Read();
    const Json* value = values.Find(key);
    return value ? std::optional(value->AsString()) : std::nullopt;
}

void CredentialStore::Set(std::string_view key, std::string_view value) {
    // Read comes first and throws on a damaged file, so such a file is never overwritten here.
    // Other keys are carried over.
    WriteFile(m_file, Read().Set(key, value).ToJson());
}

Json CredentialStore::Read() const {
    try {
        // A file that does not exist yet counts as an empty store, not as an error.
        Json values = std::filesystem::exists(m_file) ? ReadJsonObject(m_file) : Json::Map();
        if (!std::ranges::all_of(values.AsMap(), [](const auto& member) { return member.second.IsString(); })) {
            throw Error("{}: a value is not text", m_file.string());
        }
        return values;
    } catch (const std::exception& error) {
        throw Error("the account file cannot be read; restore it, or remove it to start a new account ({})",
                    error.what());
    }
}

}  // namespace quillora::inline platform
