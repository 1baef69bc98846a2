#include "app/app_manager.h"
#include "app/device_util.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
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
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    return game && game->LoadedDramaData && game->LoadedDramaData->Sex == 2;
}

/// A setting, or its twin for the maker's other account.
std::string ForAudience(const std::string& setting) {
    return Shared<Settings>().GetString(IsForMaleAudience() ? setting + "_male" : setting);
}

Routine OpenAndWatch(std::string appUrl, Action onFail) {
    Open(appUrl);
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    co_await RealSeconds(master ? master->GetDoubleConstant("app_open_timeout", extAppOpenTimeoutSecs)
                                : extAppOpenTimeoutSecs);
    // Paused: the other app came to the front, so there is nothing to fall back on.
    if (AppManager::realPauseStatus()) {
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
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    const std::string identifier = user ? user->UserStatus().identifier.value_or("") : "";
    // Each key named whole in its own lookup, so that the check of the drama's texts sees both.
    const std::string catalogue = IsForMaleAudience() ? data::MasterDataManager::I18N("APP_LIST_MALE_URL")
                                                      : data::MasterDataManager::I18N("APP_LIST_FEMALE_URL");
    // The catalogue's address may carry fields of its own, a language among them: the player's language wins.
    Open(WithQueryFields(catalogue, {{"appname", GetPakcageName()},
                                     {"userid", identifier},
                                     {"lang", std::to_string(data::MasterDataManager::UserLanguageId())}}));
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
