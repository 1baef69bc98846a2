#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/messages/api_request.h"

// Small reports and look-ups: the survey, a choice made, time stamps, event subscriptions, the store page's address,
// and the development build's account tools.
namespace quillora::api {

class SurveyRequest : public ApiRequest {
public:
    /// Raises when an answer's key is one of the map's own keys.
    CallMaps packed() const override;
    std::int32_t drama_id = 0;
    std::int32_t episode_id = 0;
    std::int32_t chapter_id = 0;
    /// Answers by key, in the order they were given.
    std::vector<std::pair<std::string, std::int32_t>> data;
    std::string desc;
};

class UserChoiceRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t drama_id = 0;
    std::int32_t episode_id = 0;
    std::int32_t chapter_id = 0;
    std::optional<std::string> key;
    std::optional<std::string> choice_text;
    std::int32_t choice_command_id = 0;
    std::int32_t ruby_num = 0;
    std::optional<std::string> question_text;
    std::int32_t question_command_id = 0;
};

class TimeStampRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    bool LastLogin = false;
    bool LastTicketConsumed = false;
    bool LastLocalPurchase = false;
    bool LastRemotePurchase = false;
};

class EventSubscribeRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::optional<std::string> key;
    std::optional<std::string> token;
    bool remoteRegist = false;
};

class StoreUrlRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

struct StoreUrlResponse : ApiResponse {
    /// The "url" of the reply's "010003"; empty when there is none.
    static StoreUrlResponse Unpack(const MsgPack& reply);
    std::string url;
};

class DebugAssetGrantRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t asset_id = 0;
    std::int32_t asset_num = 0;
};

}  // namespace quillora::api
