/*
 * Builds the header tables for the operations and starts the store's purchasing. Each builder
 * returns a new table by value and asks DeviceUtil again for the device values it needs, so
 * callers may add to their copy freely. A header added here must not be one of the three that
 * NetworkManager::RequestMsgPack rules out.
 */
#include "api/operations/headers.h"

#include "api/messages/store_product.h"
#include "platform/core/log.h"

namespace quillora::api {

HttpHeaders LoginHeaders() {
    HttpHeaders headers;
    headers.Set(HeaderParameter::X_APP_VERSION, app::DeviceUtil::GetAppVersion());
    headers.Set(HeaderParameter::X_OS_TYPE, app::DeviceUtil::GetOSType());
    headers.Set(HeaderParameter::X_VERSION_CHECK, "1");
    headers.Set(HeaderParameter::X_COUNTRY_CODE, app::DeviceUtil::GetLocalCountryCode());
    headers.Set(HeaderParameter::X_DEVICE_NAME, app::DeviceUtil::GetDeviceName());
    headers.Set(HeaderParameter::X_REFERRER, app::DeviceUtil::GetReferrer());
    headers.Set(HeaderParameter::X_APP_TYPE, app::DeviceUtil::GetAppType());
    headers.Set(HeaderParameter::X_PACKAGENAME, app::DeviceUtil::GetPakcageName());
    return headers;
}

HttpHeaders VersionHeaders() {
    HttpHeaders headers;
    headers.Set(HeaderParameter::X_APP_VERSION, app::DeviceUtil::GetAppVersion());
    headers.Set(HeaderParameter::X_OS_TYPE, app::DeviceUtil::GetOSType());
    headers.Set(HeaderParameter::X_VERSION_CHECK, "1");
    return headers;
}

// Not simply VersionHeaders with two more entries: the referrer travels before the version check
// here, so building on that table would change the order.
HttpHeaders EpisodeStartHeaders() {
    HttpHeaders headers;
    headers.Set(HeaderParameter::X_APP_VERSION, app::DeviceUtil::GetAppVersion());
    headers.Set(HeaderParameter::X_OS_TYPE, app::DeviceUtil::GetOSType());
    headers.Set(HeaderParameter::X_REFERRER, app::DeviceUtil::GetReferrer());
    headers.Set(HeaderParameter::X_VERSION_CHECK, "1");
    headers.Set(HeaderParameter::X_PACKAGENAME, app::DeviceUtil::GetPakcageName());
    return headers;
}

HttpHeaders SilentHeaders() {
    HttpHeaders headers;
    headers.Set(HeaderParameter::X_IGNORE_ERROR, "1");
    return headers;
}

// Starts from the silent table, so a change to SilentHeaders reaches the reports as well.
HttpHeaders ReportHeaders() {
    HttpHeaders headers = SilentHeaders();
    headers.Set(HeaderParameter::X_REPORT, "1");
    return headers;
}

void InitializePurchasing() {
    // The store's own troubles must not spoil the reply that brought the catalogue.
    if (StorePurchases* store = FindStorePurchases()) {
        CatchAndLog([store] { store->InitializePurchasing(); });
    }
}

}  // namespace quillora::api
