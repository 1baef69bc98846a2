#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/object.h"

/// The app's window onto the device and the outside world.
namespace quillora::app::DeviceUtil {

/// The configured identifier, which names this app's drama.
std::string GetPakcageName();
/// The fourth part of the build's own identifier, or "googleplay".
std::string GetStoreName();
bool IsGoogleServicesUnsupported();
std::string GetOSType();
std::string GetAppType();
std::string GetAppVersion();
std::string GetBuildNumber();
std::string GetLocalCountryCode();
std::string GetDeviceName();
/// The major version on Android, 0 where that is not a whole number, and -1 elsewhere.
int GetAndroidVersion();
/// In megabytes.
int GetAvailableSpace();

/// The account's name and password: 32 hexadecimal digits each, kept in the credential store. They throw while that
/// store is damaged, and must never be logged.
std::string GetOrCreateUUID();
std::string GetOrCreateGUID();

/// The stored referrer, else the device's. One that could not be sent as a header gives nothing, and a stored one is
/// then forgotten.
std::string GetReferrer();
/// It is sent as a header, so a value with a control character or of more than 1024 characters is not stored.
void SetReferrer(const std::string& referrer);

void OpenStoreUrl();
/// The maker keeps two accounts on these networks; the loaded drama's audience picks one.
void OpenTwitterUrl();
void OpenInstagramUrl();
void OpenFacebookUrl();
void OpenFacebookApp();
void OpenVkUrl();
void OpenRecommendUrl();
/// Opens another app, and falls back when this one is still in front a moment later. One at a time.
RoutineHandle OpenAppOrUrl(std::string appUrl, Action onFail);
RoutineHandle OpenAppOrUrl(std::string appUrl, std::string webUrl);

/// In pixels.
Rect GetSafeArea();
bool IsNotSafeScreen();
/// Fits the object's rectangle to the safe area.
void ApplySafeArea(const Handle<Object>& transform);

float GetVolume();
float GetMaxVolume();
/// The device's volume is the user's, so this changes nothing.
inline void SetVolume(float /*volume*/) {}

}  // namespace quillora::app::DeviceUtil
