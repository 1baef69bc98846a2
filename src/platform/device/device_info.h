#pragma once

#include <optional>
#include <string>

namespace quillora::inline platform {

/// What the app can learn about the machine; reach it as `Shared<DeviceInfo>()`. Tests overwrite the fields. A headless
/// app ignores the user's locale.
struct DeviceInfo {
    DeviceInfo();

    /// The free space where the app keeps its downloads, in whole megabytes.
    int FreeMegabytes() const;
    /// The machine's first IPv4 address other than loopback, or the loopback address.
    static std::string FirstIPv4Address();

    /// ISO codes, such as "ja" and "JP".
    std::string language = "en";
    std::string countryCode = "US";
    /// The machine's model.
    std::string deviceName;
    /// Such as "Linux 6.1.0 x86_64".
    std::string operatingSystem;
    /// A desktop installation has none.
    std::string referrer;
    /// The desktop keeps its own volume to itself, so it reads as full.
    float musicVolume = 1.0f;
    float maxMusicVolume = 1.0f;
    std::optional<int> freeMegabytesOverride;
};

}  // namespace quillora::inline platform
