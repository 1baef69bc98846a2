/*
 * Gathers facts about the machine from the system: model, kernel, locale, free disk space and
 * network address. The constructor reads the first three once, while space and address are queried
 * at each call. Where a source gives nothing, a fallback or the member's initial value stands.
 */
#include "platform/device/device_info.h"

#include <array>
#include <cstdlib>
#include <fstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include "platform/codec/pattern.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

std::string_view UserLocale() {
    // The first variable that is set and not empty wins, so an empty LC_ALL does not hide LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return value;
        }
    }
    return {};
}

std::string ModelName() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string line;
    std::getline(file, line);
    // When the file cannot be read, the line stays empty and the fallback applies.
    return Trim(line).empty() ? "Desktop" : std::string(Trim(line));
}

}  // namespace

DeviceInfo::DeviceInfo() : deviceName(ModelName()) {
    utsname system{};
    uname(&system);
    operatingSystem = fmt::format("{} {} {}", system.sysname, system.release, system.machine);

    // "pt_BR.UTF-8" gives "pt" and "BR"; "C" does not match and changes nothing.
    const auto locale = Pattern("^([a-z]{2,3})_([A-Z]{2})").Find(UserLocale());
    if (locale && !Runtime::Options().headless) {
        language = locale->groups[1];
        countryCode = locale->groups[2];
    }
}

int DeviceInfo::FreeMegabytes() const {
    if (freeMegabytesOverride) {
        return *freeMegabytesOverride;
    }
    // The folder is made only with its first file.
    std::error_code error;
    Path folder = std::filesystem::absolute(Runtime::Options().cacheFolder, error);
    // Climbs to the nearest folder that exists. The path is absolute, so the climb ends at the
    // root at the latest.
    while (!std::filesystem::exists(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    const std::uintmax_t bytes = std::filesystem::space(folder, error).available;
    // The shift turns bytes into units of 1048576, and the cap keeps the cast within int.
    return error ? 0 : static_cast<int>(std::min<std::uintmax_t>(bytes >> 20, INT32_MAX));
}

std::string DeviceInfo::FirstIPv4Address() {
    std::array<char, INET_ADDRSTRLEN> text{"127.0.0.1"};
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
            // An interface may have no address at all, so the pointer is tested before its family
            // is read.
            if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && !(entry->ifa_flags & IFF_LOOPBACK)) {
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text.data(),
                          text.size());
                break;
            }
        }
        freeifaddrs(interfaces);
    }
    return text.data();
}

}  // namespace quillora::inline platform
