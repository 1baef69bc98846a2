/*
 * Builds the batches for surveys, story choices, time stamps, event subscriptions, the store
 * address and the debug asset grant, and decodes the store address. Numbers here go through
 * DecimalText where the server takes text, while texts and the subscription's regist value are
 * passed on unconverted.
 */
#include "api/messages/misc_messages.h"

#include "api/api_define.h"
#include "app/device_util.h"

namespace quillora::api {

CallMaps SurveyRequest::packed() const {
    MsgPack::Members parameters{{"drama_id", DecimalText(drama_id)},
                                {"episode_id", DecimalText(episode_id)},
                                {"chapter_id", DecimalText(chapter_id)}};
    // The answers become parameters of their own, between chapter_id and desc: an answer q1 with
    // the value 3 is sent as "q1": "3". CallMap raises if an answer repeats another key of the
    // call, so none may be named id, drama_id, episode_id, chapter_id or desc.
    for (const auto& [answer, value] : data) {
        parameters.emplace_back(answer, DecimalText(value));
    }
    parameters.emplace_back("desc", desc);
    return {CallMap(ApiDefine::AN_SURVEY, std::move(parameters))};
}

CallMaps UserChoiceRequest::packed() const {
    return {CallMap(ApiDefine::AN_CHOICE, {{"drama_id", DecimalText(drama_id)},
                                           {"episode_id", DecimalText(episode_id)},
                                           {"chapter_id", DecimalText(chapter_id)},
                                           {"key", key},
                                           {"choice_text", choice_text},
                                           {"choice_command_id", DecimalText(choice_command_id)},
                                           {"ruby_num", DecimalText(ruby_num)},
                                           {"question_text", question_text},
                                           {"question_command_id", DecimalText(question_command_id)}})};
}

CallMaps TimeStampRequest::packed() const {
    // All four stamps go out in every call, whatever their fields hold, so the caller has to fill
    // in the ones that did not change too.
    return {CallMap(ApiDefine::US_TIME_STAMP, {{"last_login", LastLogin},
                                               {"last_ticket_consumed", LastTicketConsumed},
                                               {"last_local_purchase", LastLocalPurchase},
                                               {"last_remote_purchase", LastRemotePurchase}})};
}

CallMaps EventSubscribeRequest::packed() const {
    return {CallMap(ApiDefine::RN_SUBSCRIBE, {{"key", key}, {"token", token}, {"regist", remoteRegist}})};
}

CallMaps StoreUrlRequest::packed() const {
    return {CallMap(ApiDefine::CM_STORE_URL, {{"package_name", app::DeviceUtil::GetPakcageName()}})};
}

StoreUrlResponse StoreUrlResponse::Unpack(const MsgPack& reply) {
    StoreUrlResponse response;
    if (const MsgPack* entry = FindEntry(reply, ApiDefine::CM_STORE_URL)) {
        // Keys other than "url" are skipped, and a repeated one would leave the last value.
        // Without the entry, the response is returned as constructed, so absence does not raise.
        for (const auto& [key, value] : entry->AsMap()) {
            if (key == "url") {
                response.url = value.AsString();
            }
        }
    }
    return response;
}

CallMaps DebugAssetGrantRequest::packed() const {
    // The status call shares the batch so that the same reply can show the balance after the
    // grant.
    return {CallMap(ApiDefine::DB_ASSET_GRANT,
                    {{"asset_id", DecimalText(asset_id)}, {"asset_num", DecimalText(asset_num)}}),
            CallMap(ApiDefine::US_STATUS)};
}

}  // namespace quillora::api
