#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/scene_singleton.h"
#include "platform/codec/msg_pack.h"
#include "platform/net/http_message.h"

namespace quillora::api {

/// Called with the decoded reply of a call.
using ReplyCallback = std::function<void(const MsgPack&)>;

/// The app's one channel to the game server. It keeps the bearer token, posts each batch of calls as one MessagePack
/// value, reads "X-Status" from the reply, and either hands the decoded reply on or shows the shared error dialog and
/// then calls the failure callback. Calls run side by side as tasks of this manager; there is no queue and no resend,
/// and a server that stalls fails the call like a lost connection. Nothing but the API facade sends through it.
class NetworkManager : public SceneSingleton<NetworkManager> {
public:
    /// What the token endpoint answered. `refresh_token` and `expires_in` are kept and never used.
    struct OauthResponse {
        std::int32_t is_init = 0;
        std::string token_type;
        std::int32_t expires_in = 0;
        std::string access_token;
        std::string refresh_token;
    };

    /// Starts a call and returns at once. The caller makes sure that a token exists, and that `headers` holds none of
    /// "Content-Type", "Accept" and "Authorization". Without `cbSuccess` the reply is not read.
    void RequestMsgPack(std::string url, MsgPack request, std::optional<HttpHeaders> headers, ReplyCallback cbSuccess,
                        Action cbFailed);

    bool IsAuthed() const { return oauthResponse != nullptr; }
    /// The account chose its language before.
    bool IsInitializedUser() const { return oauthResponse && oauthResponse->is_init > 0; }

    /// Asks for a new token with the device's own credentials. Exactly one callback runs; a failure's only after the
    /// user confirmed the error dialog.
    void OauthRequest(Action cbSuccess, Action cbFailed);
    /// Asks again after each failure, once its dialog is confirmed, until a token comes.
    void OAuthConnect(Action cbSuccess);

    /// The first IPv4 address of this machine in dotted form, or "0.0.0.0".
    static std::string LocalIPAddress();

protected:
    void OnCreate() override;

private:
    Routine SendBatch(std::string url, MsgPack request, HttpHeaders headers, ReplyCallback cbSuccess, Action cbFailed);
    Routine FetchToken(Action cbSuccess, Action cbFailed);

    std::shared_ptr<const OauthResponse> oauthResponse;
};

}  // namespace quillora::api
