#include "app/device_util.h"
#include "platform/device/link_opener.h"
#include "platform/device/settings.h"
#include "platform/net/url.h"

namespace quillora::app::DeviceUtil {
namespace {

constexpr double extAppOpenTimeoutSecs = 1.0;

struct OutsideApp : Tracked {
    RoutineHandle openningApp;
};

void Open(std::string_view url) {
    Shared<LinkOpener>().Open(url);
}

bool IsForMaleAudience() {
    // TODO(episode): the loaded drama's Sex is 2
    return false;
}

/// A setting, or its twin for the maker's other account.
std::string ForAudience(const std::string& setting) {
    return Shared<Settings>().GetString(IsForMaleAudience() ? setting + "_male" : setting);
}

Routine OpenAndWatch(std::string appUrl, Action onFail) {
    Open(appUrl);
    // TODO(data): the constant "app_open_timeout"
    co_await RealSeconds(extAppOpenTimeoutSecs);
    if (Runtime::Current().IsPaused()) {
        co_return;
    }
    try {
        CallIfSet(onFail);
    } catch (const std::exception& error) {
        Log::Warning("OpenAppOrUrl:{}", error.what());
    }
}

}  // namespace

void OpenStoreUrl() {
    Open(Shared<Settings>().GetString("googleplay_url") + UrlEncode(GetPakcageName()));
}

void OpenTwitterUrl() {
    Open(ForAudience("twitter_url"));
}

void OpenInstagramUrl() {
    Open(ForAudience("instagram_url"));
}

void OpenFacebookUrl() {
    Open(ForAudience("facebook_url"));
}

void OpenFacebookApp() {
    OpenAppOrUrl("fb://page/" + ForAudience("facebook_page_id"), OpenFacebookUrl);
}

void OpenVkUrl() {
    Open(Shared<Settings>().GetString("vk_url"));
}

void OpenRecommendUrl() {
    // TODO(data): I18N("APP_LIST_MALE_URL") or I18N("APP_LIST_FEMALE_URL") by the audience, then "&appname=", the
    // identifier, "&userid=" UserStatus.identifier and "&lang=" the user's language id
    Log::Warning("The app-list page needs the text catalogue");
}

RoutineHandle OpenAppOrUrl(std::string appUrl, Action onFail) {
    auto& state = Shared<OutsideApp>();
    if (state.openningApp.IsRunning()) {
        return {};
    }
    return state.openningApp = Shared<Scheduler>().Start(state, OpenAndWatch(std::move(appUrl), std::move(onFail)));
}

RoutineHandle OpenAppOrUrl(std::string appUrl, std::string webUrl) {
    return OpenAppOrUrl(std::move(appUrl), [webUrl = std::move(webUrl)] { Open(webUrl); });
}

}  // namespace quillora::app::DeviceUtil
