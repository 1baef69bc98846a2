/*
 * Builds the batches for the bonus, refill, e-mail and minigame calls, and decodes the two
 * minigame replies. Each batch ends with a US_STATUS call, so one reply can bring the user's
 * status along with the operation's own result. Each decoder looks up the same code that its
 * request sent, so the two must change together.
 */
#include "api/messages/account_messages.h"

#include "api/api_define.h"

namespace quillora::api {

CallMaps VideoBonusRequest::packed() const {
    return {CallMap(ApiDefine::US_GET_VIDEO_BONUS), CallMap(ApiDefine::US_STATUS)};
}

CallMaps RefillAssetRequest::packed() const {
    return {CallMap(ApiDefine::US_TICKET_REFILL), CallMap(ApiDefine::US_STATUS)};
}

CallMaps CheckPChoiceVideoBonusRequest::packed() const {
    return {CallMap(ApiDefine::US_CHK_QUESTION_VIDEO_BONUS, {{"choicekeys", TextArray(choicekeys)}}),
            CallMap(ApiDefine::US_STATUS)};
}

CallMaps GetPChoiceVideoBonusRequest::packed() const {
    // The ids go out as plain integers here, not through DecimalText. LD_PRODUCT_LIST repeats two
    // of them with episode_id first; parameters travel in the order written, so that difference
    // has to stay.
    return {CallMap(ApiDefine::US_GET_CHOICE_VIDEO_BONUS, {{"product_keys", TextArray(product_keys)},
                                                           {"drama_id", drama_id},
                                                           {"episode_id", episode_id},
                                                           {"language_id", language_id}}),
            CallMap(ApiDefine::LD_PRODUCT_LIST, {{"episode_id", episode_id}, {"drama_id", drama_id}}),
            CallMap(ApiDefine::US_STATUS)};
}

CallMaps UpdateEmailRequest::packed() const {
    return {CallMap(ApiDefine::US_UPDATE_EMAIL, {{"email", email}}), CallMap(ApiDefine::US_STATUS)};
}

CallMaps MiniGameStartRequest::packed() const {
    return {CallMap(ApiDefine::GM_START), CallMap(ApiDefine::US_STATUS)};
}

CallMaps MiniGameAdBonusRequest::packed() const {
    return {CallMap(ApiDefine::GM_AD_REWARD), CallMap(ApiDefine::US_STATUS)};
}

std::shared_ptr<data::UserMinigameResult> MiniGameStartResponse::Unpack(const MsgPack& reply) {
    const MsgPack* entry = FindEntry(reply, ApiDefine::GM_START);
    return entry ? data::UserMinigameResult::Unpack(*entry) : nullptr;
}

std::shared_ptr<data::UserAdBonusResult> MiniGameAdBonusResponse::Unpack(const MsgPack& reply) {
    const MsgPack* entry = FindEntry(reply, ApiDefine::GM_AD_REWARD);
    return entry ? data::UserAdBonusResult::Unpack(*entry) : nullptr;
}

}  // namespace quillora::api
