#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/json.h"
#include "platform/core/files.h"

namespace quillora::inline platform {

/// The secrets that are the player's account, in a file that only the owning user can read; reach it as
/// `Shared<CredentialStore>()`. While that file is damaged or unreadable every call raises an Error that names it, and
/// the file is left alone.
class CredentialStore {
public:
    CredentialStore();

    std::optional<std::string> Get(std::string_view key) const;
    /// The value is on the disk when this returns; otherwise it raises an Error and nothing has changed.
    void Set(std::string_view key, std::string_view value);

    const Path& File() const { return m_file; }

private:
    Json Read() const;

    Path m_file;
};

}  // namespace quillora::inline platform
