#pragma once

#include <string>

// The constants of the channel to the game server: where it is, what the headers are called, and what "X-Status"
// says. The addresses and the client secret are settings of the build; nothing here holds a key.
namespace quillora::api {

struct NetworkDefine {
    /// The API endpoint, whose path is "/api".
    static std::string API_HOST();
    /// The token endpoint, whose path is "/oauth/token".
    static std::string OAUTH_HOST();
    static constexpr const char* CLIENT_ID = "2";
    /// Forty letters and digits. It is a secret of the build: never log it.
    static std::string CLIENT_SECRET();
    static std::string GOOGLE_WEB_CLIENT_ID();

    static std::string FACEBOOK_URL();
    static std::string TWITTER_URL();
    static std::string INSTAGRAM_URL();
    static std::string TERMS_URL();
    static std::string PRIVACY_POLICY_URL();
    static std::string CONTACT_URL();
    static std::string GOOGLEPLAY_URL();
    static std::string APPSTORE_URL();
    static std::string LANDING_PAGE_URL();
    static std::string ROOT_HOST();
    static std::string NEWS_HOST();
};

/// Header names as they travel.
struct HeaderParameter {
    static constexpr const char* X_APP_VERSION = "X-appVersion";
    static constexpr const char* X_OS_TYPE = "X-osType";
    static constexpr const char* X_VERSION_CHECK = "X-versionCheck";
    static constexpr const char* X_COUNTRY_CODE = "X-countryCode";
    static constexpr const char* X_DEVICE_NAME = "X-deviceName";
    static constexpr const char* X_REFERRER = "X-referrer";
    static constexpr const char* X_APP_TYPE = "X-appType";
    static constexpr const char* X_PACKAGENAME = "X-packagename";
    static constexpr const char* X_ADID = "X-adid";
    static constexpr const char* X_ANALYTICS = "X-analytics";
    /// "1": a failure shows no dialog, except for statuses 3 and 4.
    static constexpr const char* X_IGNORE_ERROR = "X-ignoreError";
    /// "1": a failure is never reported to the server.
    static constexpr const char* X_REPORT = "X-report";
    static constexpr const char* X_RESPONSE_STATUS = "X-Status";
    /// Defined by the server, and sent by nothing.
    static constexpr const char* X_LANGUAGE_ID = "X-langId";
};

/// The values of "X-Status".
struct NetworkStatus {
    static constexpr int SUCCESS = 1;
    static constexpr int FAILED = 2;
    static constexpr int INVALID_VERSION = 3;
    static constexpr int OAUTH_ERROR = 4;
    static constexpr int MAINTENANCE = 100;
};

/// The text keys of the transport's dialogs.
struct NetworkMessage {
    static constexpr const char* NETWORK_DEFAULT_ERROR = "NETWORK_DEFAULT_ERROR";
    static constexpr const char* MAINTENANCE_MESSAGE = "MAINTENANCE_MESSAGE";
    static constexpr const char* FORCE_UPDATE_MESSAGE = "FORCE_UPDATE_MESSAGE";
};

}  // namespace quillora::api
