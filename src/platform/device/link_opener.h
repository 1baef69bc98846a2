#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillora::inline platform {

/// Opens addresses in the user's browser or mail program; reach it as `Shared<LinkOpener>()`. A headless app only
/// records them.
class LinkOpener {
public:
    /// Addresses come from the server too, so anything without a scheme, and any local file, is refused with a warning.
    bool Open(std::string_view url);

    /// Every address that was accepted, oldest first.
    const std::vector<std::string>& Opened() const { return m_opened; }

private:
    std::vector<std::string> m_opened;
};

}  // namespace quillora::inline platform
