/*
 * Looks up the build's addresses and client identifiers in the shared Settings, each under a fixed
 * key. The accessors are functions rather than constants because the values are known only at run
 * time.
 */
#include "api/network/network_define.h"

#include "platform/core/runtime.h"
#include "platform/device/settings.h"

namespace quillora::api {
namespace {

// The one place where settings are read. Nothing is cached here, so each call asks Settings again
// and the caller gets a string of its own. A key must match the name used in the settings exactly.
std::string Setting(std::string_view key) {
    return Shared<Settings>().GetString(key);
}

}  // namespace

std::string NetworkDefine::API_HOST() {
    return Setting("api_host");
}

std::string NetworkDefine::OAUTH_HOST() {
    return Setting("oauth_host");
}

// NetworkManager::FetchToken puts this into the token request's form body, which therefore must
// stay out of the log too.
std::string NetworkDefine::CLIENT_SECRET() {
    return Setting("client_secret");
}

std::string NetworkDefine::GOOGLE_WEB_CLIENT_ID() {
    return Setting("google_web_client_id");
}

std::string NetworkDefine::FACEBOOK_URL() {
    return Setting("facebook_url");
}

std::string NetworkDefine::TWITTER_URL() {
    return Setting("twitter_url");
}

std::string NetworkDefine::INSTAGRAM_URL() {
    return Setting("instagram_url");
}

std::string NetworkDefine::TERMS_URL() {
    return Setting("terms_url");
}

std::string NetworkDefine::PRIVACY_POLICY_URL() {
    return Setting("privacy_policy_url");
}

std::string NetworkDefine::CONTACT_URL() {
    return Setting("contact_url");
}

std::string NetworkDefine::GOOGLEPLAY_URL() {
    return Setting("googleplay_url");
}

std::string NetworkDefine::APPSTORE_URL() {
    return Setting("appstore_url");
}

std::string NetworkDefine::LANDING_PAGE_URL() {
    return Setting("landing_page_url");
}

std::string NetworkDefine::ROOT_HOST() {
    return Setting("root_host");
}

std::string NetworkDefine::NEWS_HOST() {
    return Setting("news_host");
}

}  // namespace quillora::api
