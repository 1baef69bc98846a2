#include "api/network/network_manager.h"

#include "api/api_manager.h"
#include "api/network/network_define.h"
#include "app/device_util.h"
#include "content/download/www2.h"
#include "data/analytics/analytics_helper.h"
#include "data/master/master_data_manager.h"
#include "platform/codec/json.h"
#include "platform/core/background.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/device/device_info.h"
#include "platform/net/http.h"
#include "platform/net/url.h"
#include "platform/scene/component_type.h"
#include "platform/services/remote_settings.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::api {
namespace {

constexpr const char* MESSAGE_PACK = "application/x-msgpack";
// The server reads the reply type from this header, and has always been sent JSON here though it answers
// MessagePack.
constexpr const char* ACCEPT = "application/json";
/// What an API reply may hold. The largest, the sign-in's with the whole catalogue, takes under 10 KB for the sample
/// and would stay below a megabyte for a drama of a hundred episodes; a reply past this is no honest one.
constexpr size_t MAX_API_REPLY_BYTES = 8 << 20;
/// A token reply carries a token and a list of languages.
constexpr size_t MAX_TOKEN_REPLY_BYTES = 1 << 20;

/// A batch with more values than this in one of its lists, as a resource request for a drama of many files, is
/// encoded on another thread: a million hashes take longer than a frame may.
constexpr size_t LARGE_LIST = 10000;

bool IsLarge(const MsgPack& request) {
    for (const MsgPack& call : request.AsArray()) {
        if (!call.IsMap()) {
            continue;
        }
        for (const auto& member : call.AsMap()) {
            if (member.second.IsArray() && member.second.AsArray().size() > LARGE_LIST) {
                return true;
            }
        }
    }
    return false;
}

bool HeaderIs(const HttpHeaders& headers, const char* name, std::string_view value) {
    return headers.Get(name) == value;
}

/// The shared error dialog; its OK calls `onOk`.
void ShowError(const char* key, Action onOk) {
    ui::GlobalSceneManager::ShowMessageModal(data::MasterDataManager::I18N(key), {}, std::move(onOk));
}

/// Never the body: replies carry tokens, content keys and the user's e-mail address.
void LogReply(std::string_view what, const HttpResponse& response) {
    Log::Info("{} reply: status {}, {} bytes, error '{}'", what, response.status, response.body.size(), response.error);
}

int ReadStatus(const HttpHeaders& headers) {
    const std::optional<std::string> text = headers.Get(HeaderParameter::X_RESPONSE_STATUS);
    if (!text) {
        throw Error("Response status header not found");
    }
    const std::optional<int> status = ParseInt(*text);
    if (!status) {
        throw Error("Response status '{}' is not a number", *text);
    }
    return *status;
}

/// A member as text, whether it came as a number or as a text. A missing member raises.
std::string TextOf(const Json& reply, std::string_view key) {
    const Json& member = reply.At(key);
    return member.IsString() ? member.AsString() : member.ToJson();
}

std::int32_t IntegerOf(const Json& reply, std::string_view key) {
    const std::string text = TextOf(reply, key);
    const std::optional<int> value = ParseInt(text);
    if (!value) {
        throw Error("\"{}\" of the token reply is not an integer", key);
    }
    return *value;
}

/// Reads the whole token reply, raising for anything that it lacks, before anything is replaced.
NetworkManager::OauthResponse ReadToken(const Json& reply, std::optional<Json>& languages) {
    if (!reply.IsMap()) {
        throw Error("the token reply is not an object");
    }
    NetworkManager::OauthResponse token;
    token.is_init = reply.Has("is_init") ? IntegerOf(reply, "is_init") : 0;
    token.token_type = TextOf(reply, "token_type");
    token.expires_in = IntegerOf(reply, "expires_in");
    token.access_token = TextOf(reply, "access_token");
    token.refresh_token = TextOf(reply, "refresh_token");
    if (const Json* lang = reply.Find("lang")) {
        languages = *lang;
    }
    return token;
}

}  // namespace

REGISTER_COMPONENT(NetworkManager, Component);

void NetworkManager::OnCreate() {
    if (RemoveIfDuplicate()) {
        return;
    }
    oauthResponse = nullptr;
}

void NetworkManager::RequestMsgPack(std::string url, MsgPack request, std::optional<HttpHeaders> headers,
                                    ReplyCallback cbSuccess, Action cbFailed) {
    StartTask(SendBatch(std::move(url), std::move(request), headers.value_or(HttpHeaders{}), std::move(cbSuccess),
                        std::move(cbFailed)));
}

Routine NetworkManager::SendBatch(std::string url, MsgPack request, HttpHeaders headers, ReplyCallback cbSuccess,
                                  Action cbFailed) {
    Log::Debug("skpvc: {}", Shared<RemoteSettings>().GetBool("skpvc"));
    HttpHeaders sent = headers;
    sent.Set("Content-Type", MESSAGE_PACK);
    sent.Set("Accept", ACCEPT);
    sent.Set("Authorization", "Bearer " + oauthResponse->access_token);
    Bytes body;
    if (IsLarge(request)) {
        // The batch is kept for an error report; the worker has been joined when it is taken back.
        auto shared = std::make_shared<MsgPack>(std::move(request));
        body = co_await OffMainThread<Bytes>([shared](std::stop_token) { return shared->Encode(); });
        request = std::move(*shared);
    } else {
        body = request.Encode();
    }
    const auto web = std::make_unique<WebRequest>(
        HttpRequest{.url = url, .body = std::move(body), .headers = sent, .maxBodySize = MAX_API_REPLY_BYTES});
    while (!web->IsDone()) {
        co_await NextFrame();
    }
    const HttpResponse& response = web->Response();
    LogReply("API", response);

    const bool ignoreError = HeaderIs(headers, HeaderParameter::X_IGNORE_ERROR, "1");
    const bool noReport = HeaderIs(headers, HeaderParameter::X_REPORT, "1");
    const auto fail = [&](const char* key) {
        if (ignoreError) {
            CallIfSet(cbFailed);
        } else {
            ShowError(key, cbFailed);
        }
    };
    const auto report = [&](const std::string& text) {
        if (!noReport) {
            if (const Handle<ApiManager> api = ApiManager::Instance()) {
                api->RequestErrorReport(request.ToJson(), text);
            }
        }
    };

    if (!response.error.empty()) {
        fail(NetworkMessage::NETWORK_DEFAULT_ERROR);
        co_return;
    }
    if (!cbSuccess) {
        co_return;
    }
    // Only decoding and the caller's handler are inside: a failure callback that raises must not run twice.
    int status = 0;
    std::optional<std::string> error;
    try {
        status = ReadStatus(response.headers);
        if (status == NetworkStatus::SUCCESS) {
            if (HeaderIs(response.headers, HeaderParameter::X_ANALYTICS, "0")) {
                data::AnalyticsHelper::Diactivate();
            }
            const MsgPack reply = MsgPack::Decode(response.body);
            cbSuccess(reply);
            co_return;
        }
    } catch (const std::exception& raised) {
        error = fmt::format("{} Stack: {}", raised.what(), StackTrace(raised));
    }
    if (error) {
        report(*error);
        fail(NetworkMessage::NETWORK_DEFAULT_ERROR);
        co_return;
    }
    switch (status) {
        case NetworkStatus::FAILED:
            report(response.Text());
            fail(NetworkMessage::NETWORK_DEFAULT_ERROR);
            break;
        case NetworkStatus::INVALID_VERSION:
            // A build that the server no longer serves must be updated, whatever the caller asked.
            ShowError(NetworkMessage::FORCE_UPDATE_MESSAGE, [cbFailed] {
                app::DeviceUtil::OpenStoreUrl();
                CallIfSet(cbFailed);
            });
            break;
        case NetworkStatus::OAUTH_ERROR:
            // The call itself is not sent again: the caller hears of its failure once a new token is held.
            OAuthConnect([cbFailed] { ShowError(NetworkMessage::NETWORK_DEFAULT_ERROR, cbFailed); });
            break;
        case NetworkStatus::MAINTENANCE:
            fail(NetworkMessage::MAINTENANCE_MESSAGE);
            break;
        default:
            fail(NetworkMessage::NETWORK_DEFAULT_ERROR);
            break;
    }
}

void NetworkManager::OauthRequest(Action cbSuccess, Action cbFailed) {
    StartTask(FetchToken(std::move(cbSuccess), std::move(cbFailed)));
}

void NetworkManager::OAuthConnect(Action cbSuccess) {
    OauthRequest(cbSuccess, Guard([this, cbSuccess] { OAuthConnect(cbSuccess); }));
}

Routine NetworkManager::FetchToken(Action cbSuccess, Action cbFailed) {
    const std::string body = FormEncode({
        {"grant_type", "password"},
        {"client_id", NetworkDefine::CLIENT_ID},
        {"client_secret", NetworkDefine::CLIENT_SECRET()},
        {"username", app::DeviceUtil::GetOrCreateUUID()},
        {"password", app::DeviceUtil::GetOrCreateGUID()},
        {"package_name", app::DeviceUtil::GetPakcageName()},
        {"app_type_id", app::DeviceUtil::GetAppType()},
        {"scope", "*"},
    });
    // The token waits its turn among the downloads, as one of the five remote requests. Its empty header table leaves
    // the form's content type to the HTTP client, which gives a form body that type by default.
    const std::string url = NetworkDefine::OAUTH_HOST();
    const std::shared_ptr<content::WWW2> web = content::WWW2::Create(url, ToBytes(body), {}, MAX_TOKEN_REPLY_BYTES);
    while (!web->IsDone()) {
        co_await NextFrame();
    }
    // A game start empties the queue; a token that never came is a failed one.
    if (web->IsDisposed()) {
        Log::Info("The token request to {} was cancelled", url);
        ShowError(NetworkMessage::NETWORK_DEFAULT_ERROR, cbFailed);
        co_return;
    }
    const HttpResponse response = web->W3() ? web->W3()->Response() : HttpResponse{.error = web->Error()};
    web->Dispose();
    if (!response.error.empty()) {
        Log::Info("The token request to {} failed", url);
        LogReply("Token", response);
        ShowError(NetworkMessage::NETWORK_DEFAULT_ERROR, cbFailed);
        co_return;
    }
    LogReply("Token", response);
    try {
        if (const std::optional<std::string> status = response.headers.Get(HeaderParameter::X_RESPONSE_STATUS)) {
            const std::optional<int> value = ParseInt(*status);
            if (!value) {
                throw Error("the token reply's status '{}' is not a number", *status);
            }
            if (*value != NetworkStatus::SUCCESS) {
                ShowError(NetworkMessage::NETWORK_DEFAULT_ERROR, cbFailed);
                co_return;
            }
        }
        std::optional<Json> languages;
        auto token = std::make_shared<const OauthResponse>(ReadToken(Json::Parse(response.Text()), languages));
        if (languages) {
            if (const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance()) {
                master->ResponseLanguageList(*languages);
            }
        }
        // Only a reply that was read in full replaces the token, so a bad one leaves the last good token in place.
        oauthResponse = std::move(token);
    } catch (const std::exception& error) {
        // The message names what was missing, never a value.
        Log::Warning("The token reply could not be read: {}", error.what());
        ShowError(NetworkMessage::NETWORK_DEFAULT_ERROR, cbFailed);
        co_return;
    }
    CallIfSet(cbSuccess);
}

std::string NetworkManager::LocalIPAddress() {
    const std::string address = DeviceInfo::FirstIPv4Address();
    return address.empty() ? "0.0.0.0" : address;
}

}  // namespace quillora::api
