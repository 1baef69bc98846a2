/*
 * Sends the app's calls to the API and stores what comes back. The login and language requests go
 * through Send, whose apply step writes the reply into the data managers before the caller hears
 * of success; the two reports go straight to SendRequest. SendRequest is the one way to the
 * network: it refuses without an authorized NetworkManager, and adds the advertising id and the
 * analytics that are ready.
 */
#include "api/api_manager.h"

#include "api/api_define.h"
#include "api/messages/language_messages.h"
#include "api/messages/login_messages.h"
#include "api/messages/report_messages.h"
#include "api/messages/shop_messages.h"
#include "api/messages/story_messages.h"
#include "api/network/network_define.h"
#include "api/operations/headers.h"
#include "api/signin/platform_services.h"
#include "data/analytics/analytics_helper.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/time_util.h"
#include "platform/scene/component_type.h"

namespace quillora::api {

REGISTER_COMPONENT(ApiManager, Component);

void ApiManager::OnCreate() {
    if (RemoveIfDuplicate()) {
        return;
    }
    adId.clear();
    // The answer may come later, so calls sent before it go without the id. With tracking off,
    // adId stays empty and SendRequest leaves the header out.
    Shared<AdvertisingIdService>().RequestAdvertisingIdentifierAsync(
        Guard([this](const std::string& id, bool trackingEnabled, const std::string& /*error*/) {
            if (trackingEnabled) {
                adId = id;
            }
        }));
}

void ApiManager::SendRequest(CallMaps request, ReplyCallback cbSuccess, Action cbFailed,
                             std::optional<HttpHeaders> headers) {
    const Handle<NetworkManager> network = NetworkManager::Instance();
    // Nothing is queued: without authorization the call fails at once, so cbFailed can run before
    // this method returns.
    if (!network || !network->IsAuthed()) {
        CallIfSet(cbFailed);
        return;
    }
    HttpHeaders table = headers.value_or(HttpHeaders{});
    if (!adId.empty()) {
        table.Set(HeaderParameter::X_ADID, adId);
    }
    if (data::AnalyticsHelper::IsPickable()) {
        table.Set(HeaderParameter::X_ANALYTICS, "1");
        // Both callbacks below call SyncEnd, so a failed call ends the sync as well. A new way out
        // after this line has to end it too.
        data::AnalyticsHelper::SyncStart();
        request.push_back(CallMap(ApiDefine::AN_COMMON, {{"json", data::AnalyticsHelper::PickData()}}));
    }
    // Read from the headers and not from IsPickable, so a caller that passes X_ANALYTICS itself
    // gets its reply unpacked too.
    const bool carriesAnalytics = table.Has(HeaderParameter::X_ANALYTICS);
    network->RequestMsgPack(NetworkDefine::API_HOST(), MsgPack::Array(std::move(request)), table,
                            Guard([this, carriesAnalytics, cbSuccess](const MsgPack& reply) {
                                if (carriesAnalytics) {
                                    data::AnalyticsHelper::Unpack(reply);
                                    data::AnalyticsHelper::SyncEnd();
                                }
                                // The advertising id travels only until the first call of the run that succeeds.
                                adId.clear();
                                CallIfSet(cbSuccess, reply);
                            }),
                            [carriesAnalytics, cbFailed] {
                                if (carriesAnalytics) {
                                    data::AnalyticsHelper::SyncEnd();
                                }
                                CallIfSet(cbFailed);
                            });
}

// Splits success in two: apply stores the reply, then cbSuccess runs without it, so the caller can
// already read the new data from the managers.
void ApiManager::Send(CallMaps request, std::function<void(const MsgPack&)> apply, Action cbSuccess, Action cbFailed,
                      std::optional<HttpHeaders> headers) {
    SendRequest(
        std::move(request),
        [apply = std::move(apply), cbSuccess = std::move(cbSuccess)](const MsgPack& reply) {
            // Calling an empty std::function would throw std::bad_function_call.
            if (apply) {
                apply(reply);
            }
            CallIfSet(cbSuccess);
        },
        [cbFailed = std::move(cbFailed)] { CallIfSet(cbFailed); }, std::move(headers));
}

void ApiManager::RequestLogin(Action cbSuccess, Action cbFailed) {
    Send(
        LoginRequest().packed(),
        [](const MsgPack& reply) {
            LoginResponse::Unpack(reply);
            auto& user = *data::UserDataManager::Instance();
            user.ResponseMiniGameStatus(reply);
            // Stored before InitializePurchasing runs, so a product list read from here is this
            // login's and not an earlier one's.
            data::MasterDataManager::Instance()->ShopProductResponseData = ShopProductResponse::Unpack(reply);
            InitializePurchasing();
            user.UserLocal().LastLoginAt = TimeUtil::SecondsSinceEpoch();
            user.UserLocal().IsPlayed = false;
            // Comes after both fields are set, so that one save covers them.
            user.SaveUserLocalData();
        },
        std::move(cbSuccess), std::move(cbFailed), LoginHeaders());
}

void ApiManager::RequestLanguageList(Action cbSuccess, Action cbFailed) {
    HttpHeaders headers;
    headers.Set(HeaderParameter::X_VERSION_CHECK, "1");
    headers.Set(HeaderParameter::X_APP_TYPE, app::DeviceUtil::GetAppType());
    headers.Set(HeaderParameter::X_PACKAGENAME, app::DeviceUtil::GetPakcageName());
    Send(
        LanguageListRequest().packed(),
        [](const MsgPack& reply) {
            // A reply without the entry keeps the old list and still counts as a success.
            if (const MsgPack* languages = FindEntry(reply, ApiDefine::MS_LANGUAGES)) {
                data::MasterDataManager::Instance()->ResponseLanguageList(*languages);
            }
        },
        std::move(cbSuccess), std::move(cbFailed), headers);
}

void ApiManager::RequestI18nMaster(std::int32_t languageId, Action cbSuccess, Action cbFailed) {
    I18nMasterRequest request;
    request.LangugeId = languageId;
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            if (const MsgPack* texts = FindEntry(reply, ApiDefine::MS_I18N)) {
                data::MasterDataManager::Instance()->ResponseI18NList(*texts);
            }
        },
        std::move(cbSuccess), std::move(cbFailed));
}

// One reply does two jobs: it updates the user's status and, if it has an MS_I18N entry, hands
// over texts as RequestI18nMaster does.
void ApiManager::RequestLanguageSelect(std::int32_t language_id, Action cbSuccess, Action cbFailed) {
    HttpHeaders headers;
    headers.Set(HeaderParameter::X_APP_TYPE, app::DeviceUtil::GetAppType());
    LanguageSelectRequest request;
    request.language_id = language_id;
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            UserStatusResponse::Unpack(reply);
            if (const MsgPack* texts = FindEntry(reply, ApiDefine::MS_I18N)) {
                data::MasterDataManager::Instance()->ResponseI18NList(*texts);
            }
        },
        std::move(cbSuccess), std::move(cbFailed), headers);
}

// The report is sent without telling the caller the outcome, as neither callback is called.
// Without authorization it is dropped, because SendRequest keeps nothing for later.
void ApiManager::RequestErrorReport(std::string request, std::string response, Action /*cbSuccess*/,
                                    TextCallback /*cbFailed*/) {
    ErrorReportRequest report;
    report.ApiRequest = std::move(request);
    report.ApiResponse = std::move(response);
    SendRequest(
        report.packed(), [](const MsgPack&) {}, [] {}, ReportHeaders());
}

// Goes out on the same terms as RequestErrorReport: one attempt, and no word to the caller.
void ApiManager::RequestStackTraceReport(std::string condition, std::string type, std::string trace,
                                         Action /*cbSuccess*/, TextCallback /*cbFailed*/) {
    StackTraceReportRequest report;
    report.Condition = std::move(condition);
    report.Type = std::move(type);
    report.StackTrace = std::move(trace);
    SendRequest(
        report.packed(), [](const MsgPack&) {}, [] {}, ReportHeaders());
}

}  // namespace quillora::api
