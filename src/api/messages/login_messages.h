#pragma once

#include <memory>

#include "api/messages/api_request.h"
#include "data/user/user_records.h"

// The login batch, which fetches everything the app needs about the user and the drama in one go.
namespace quillora::api {

class LoginRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

class LoginResponse : public ApiResponse {
public:
    /// Hands each entry that it knows to its store, in the reply's order.
    static void Unpack(const MsgPack& reply);
};

class MiniGameStatusResponse : public ApiResponse {
public:
    /// Null when the reply has no "013003".
    static std::shared_ptr<data::UserMinigameStatus> Unpack(const MsgPack& reply);
};

}  // namespace quillora::api
