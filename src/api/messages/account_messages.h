#pragma once

#include <memory>
#include <vector>

#include "api/messages/api_request.h"
#include "data/user/user_records.h"

// The account's bonuses, the free-ticket refill, the e-mail address, and the minigame's spins and rewards.
namespace quillora::api {

class VideoBonusRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

class RefillAssetRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

class CheckPChoiceVideoBonusRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::vector<std::string> choicekeys;
};

/// Sends its ids as integers, and the server resolves them from the keys when they are 0.
class GetPChoiceVideoBonusRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::vector<std::string> product_keys;
    std::int32_t drama_id = 0;
    std::int32_t episode_id = 0;
    std::int32_t language_id = 0;
};

class UpdateEmailRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::string email;
};

class MiniGameStartRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

class MiniGameAdBonusRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

struct MiniGameStartResponse : ApiResponse {
    /// Null when the reply has no "013001".
    static std::shared_ptr<data::UserMinigameResult> Unpack(const MsgPack& reply);
};

struct MiniGameAdBonusResponse : ApiResponse {
    /// Null when the reply has no "013002".
    static std::shared_ptr<data::UserAdBonusResult> Unpack(const MsgPack& reply);
};

}  // namespace quillora::api
