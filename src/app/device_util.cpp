#include "app/device_util.h"

#include <map>

#include "app/standalone_config_asset.h"
#include "foundation/screen_util.h"
#include "platform/codec/secrets.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/device/credential_store.h"
#include "platform/device/device_info.h"
#include "platform/device/preferences.h"
#include "platform/device/settings.h"

namespace quillora::app::DeviceUtil {
namespace {

constexpr std::string_view unsupportedStores[] = {"huawei"};
constexpr std::string_view REFERRER_KEY = "referrer";
/// Longer than any campaign's referrer, and far below the header size that servers take.
constexpr size_t MAX_REFERRER_LENGTH = 1024;
constexpr std::string_view ANDROID = "Android OS";

std::string BuildIdentifier() {
    return Shared<Settings>().GetString("application_id");
}

std::string StoreOfBuild() {
    const std::vector<std::string> parts = Split(BuildIdentifier(), '.');
    return parts.size() >= 4 ? parts[3] : "googleplay";
}

/// Ids made in this run that the account file could not take yet. They stay the ids in use, and each use offers them
/// to the file again, as does the app's end: a new id would be a new account.
struct UnstoredIds : System {
    void OnShutdown() override {
        for (const auto& [key, id] : ids) {
            CatchAndLog([&] { Shared<CredentialStore>().Set(key, id); });
        }
    }

    std::map<std::string, std::string, std::less<>> ids;
};

/// A referrer is sent as a header with every sign-in: one that a server would refuse is never kept or sent.
bool IsUsableReferrer(std::string_view referrer) {
    if (referrer.size() > MAX_REFERRER_LENGTH) {
        Log::Warning("A referrer of {} characters was ignored; at most {} are kept", referrer.size(),
                     MAX_REFERRER_LENGTH);
        return false;
    }
    if (std::ranges::any_of(referrer, IsControlCharacter)) {
        Log::Warning("A referrer with a control character was ignored");
        return false;
    }
    return true;
}

std::string GetOrCreateId(std::string_view key) {
    auto& credentials = Shared<CredentialStore>();
    auto& preferences = Shared<Preferences>();
    std::string id = credentials.Get(key).value_or("");
    if (id.empty()) {
        auto& unstored = Shared<UnstoredIds>().ids;
        const auto waiting = unstored.find(key);
        id = waiting != unstored.end() ? waiting->second : preferences.GetString(key);
        if (id.empty()) {
            id = NewCompactGuid();
        }
        try {
            credentials.Set(key, id);
            unstored.erase(std::string(key));
        } catch (const std::exception& error) {
            // The older copy in the preferences, if any, stays until the file has the id.
            Log::Error("The account's {} is kept for now, as it could not be stored: {}", key, error.what());
            unstored.insert_or_assign(std::string(key), id);
            return id;
        }
    }
    if (preferences.HasKey(key)) {
        preferences.DeleteKey(key);
        preferences.Save();
    }
    return id;
}

}  // namespace

std::string GetPakcageName() {
    return StandaloneConfigAsset::ApplicationIdentifier();
}

std::string GetStoreName() {
    Log::Info("AppIdentifier:{}", BuildIdentifier());
    return StoreOfBuild();
}

bool IsGoogleServicesUnsupported() {
    return std::ranges::count(unsupportedStores, StoreOfBuild()) > 0;
}

std::string GetOSType() {
    return OSType::ANDROID;
}

std::string GetAppType() {
    return AppType::MOBILE_INDIVIDUAL;
}

std::string GetAppVersion() {
    return std::string(BuildVersion());
}

std::string GetBuildNumber() {
    int code = 0;
    for (const std::string& part : Split(BuildVersion(), '.')) {
        code = code * 100 + ParseInt(part).value_or(0);
    }
    return std::to_string(code);
}

std::string GetLocalCountryCode() {
    return Shared<DeviceInfo>().countryCode;
}

std::string GetDeviceName() {
    return Shared<DeviceInfo>().deviceName;
}

int GetAndroidVersion() {
    const std::string& system = Shared<DeviceInfo>().operatingSystem;
    Log::Info("operatingSystem:{}", system);
    return Contains(system, ANDROID) ? ParseInt(ReplaceAll(Split(system, '/').front(), ANDROID, "")).value_or(0) : -1;
}

int GetAvailableSpace() {
    return Shared<DeviceInfo>().FreeMegabytes();
}

std::string GetOrCreateUUID() {
    return GetOrCreateId("uuid");
}

std::string GetOrCreateGUID() {
    return GetOrCreateId("guid");
}

std::string GetReferrer() {
    auto& preferences = Shared<Preferences>();
    std::string referrer = preferences.GetString(REFERRER_KEY);
    if (!referrer.empty() && !IsUsableReferrer(referrer)) {
        // Stored by an older build, it would fail every sign-in from now on.
        preferences.DeleteKey(REFERRER_KEY);
        preferences.Save();
        referrer.clear();
    }
    if (referrer.empty()) {
        referrer = Shared<DeviceInfo>().referrer;
        if (!IsUsableReferrer(referrer)) {
            referrer.clear();
        }
        Log::Info("referrer: {}", referrer);
    }
    return referrer;
}

void SetReferrer(const std::string& referrer) {
    if (!IsUsableReferrer(referrer)) {
        return;
    }
    Shared<Preferences>().SetString(REFERRER_KEY, referrer);
    Shared<Preferences>().Save();
}

float GetVolume() {
    return Shared<DeviceInfo>().musicVolume;
}

float GetMaxVolume() {
    return Shared<DeviceInfo>().maxMusicVolume;
}

}  // namespace quillora::app::DeviceUtil

namespace quillora::app::DeviceUtil {

Rect GetSafeArea() {
    return ScreenUtil::GetSafeArea();
}

bool IsNotSafeScreen() {
    return ScreenUtil::IsNotSafeScreen();
}

void ApplySafeArea(const Handle<Object>& transform) {
    ScreenUtil::ApplySafeArea(transform);
}

}  // namespace quillora::app::DeviceUtil
