/*
 * Sends the small calls that belong to no larger group: survey, player choices, time stamps, event
 * subscriptions, the store address and the debug tools. Several pass an empty reply handler,
 * because nothing in their reply is used. The others either apply the user's status or hand a
 * value from the reply to the caller, and none of them keeps a value here.
 */
#include "api/api_define.h"
#include "api/api_manager.h"
#include "api/messages/misc_messages.h"
#include "api/messages/story_messages.h"
#include "api/operations/headers.h"
#include "data/editor_mode.h"

namespace quillora::api {

void ApiManager::RequestSurvey(const SurveyRequest& request, Action cbSuccess, Action cbFailed) {
    Send(request.packed(), {}, std::move(cbSuccess), std::move(cbFailed));
}

// In editor mode the method returns before sending and runs neither callback, so a caller there
// must not wait for one. Otherwise the choice goes out silently, and an ordinary failure does not
// interrupt the story with a dialog.
void ApiManager::RequestUserChoice(const UserChoiceRequest& request, Action cbSuccess, Action cbFailed) {
    // The editor's previews are not the player's choices.
    if (data::IsInEditorMode()) {
        return;
    }
    Send(request.packed(), {}, std::move(cbSuccess), std::move(cbFailed), SilentHeaders());
}

// The type becomes four flags of which at most one is true: TICKET_CONSUMED sends false, true,
// false, false in the order below. A new type needs its own flag, or its request goes out with all
// four false.
void ApiManager::UpdateTimeStamp(TimeStampType timeStampType, Action cbSuccess, Action cbFailed) {
    TimeStampRequest request;
    request.LastLogin = timeStampType == TimeStampType::LOGIN;
    request.LastTicketConsumed = timeStampType == TimeStampType::TICKET_CONSUMED;
    request.LastLocalPurchase = timeStampType == TimeStampType::LOCAL_PURCHASE;
    request.LastRemotePurchase = timeStampType == TimeStampType::REMOTE_PURCHASE;
    Send(request.packed(), {}, std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestSubscribeEvent(std::string eventKey, std::string userToken, bool remoteRegist, Action cbSuccess,
                                       Action cbFailed) {
    EventSubscribeRequest request;
    request.key = std::move(eventKey);
    request.token = std::move(userToken);
    request.remoteRegist = remoteRegist;
    Send(request.packed(), {}, std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestStoreUrl(TextCallback cbSuccess, Action cbFailed) {
    SendRequest(
        StoreUrlRequest().packed(),
        [cbSuccess](const MsgPack& reply) { CallIfSet(cbSuccess, StoreUrlResponse::Unpack(reply).url); },
        [cbFailed] { CallIfSet(cbFailed); });
}

void ApiManager::RequestDebugInit(Action cbSuccess, Action cbFailed) {
    Send(SimpleApiRequest({ApiDefine::DB_INIT}).packed(), {}, std::move(cbSuccess), std::move(cbFailed));
}

// The batch asks for the status along with the reset, so that the same reply brings the values
// that UserStatusResponse applies. RequestDebugInit asks for no status and applies nothing.
void ApiManager::RequestDebugAssetInit(Action cbSuccess, Action cbFailed) {
    Send(SimpleApiRequest({ApiDefine::DB_ASSET_INIT, ApiDefine::US_STATUS}).packed(), UserStatusResponse::Unpack,
         std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestDebugAssetGrant(std::int32_t assetId, std::int32_t assetNum, Action cbSuccess,
                                        Action cbFailed) {
    DebugAssetGrantRequest request;
    request.asset_id = assetId;
    request.asset_num = assetNum;
    Send(request.packed(), UserStatusResponse::Unpack, std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestDebugPackageList(TextsCallback cbSuccess, Action cbFailed) {
    SendRequest(
        SimpleApiRequest({ApiDefine::DB_PACKAGE_LIST}).packed(),
        [cbSuccess](const MsgPack& reply) {
            // Only a reply that holds the package entry reaches `cbSuccess`; the list is passed on
            // and not stored.
            if (const MsgPack* packages = FindEntry(reply, ApiDefine::DB_PACKAGE_LIST)) {
                CallIfSet(cbSuccess, ReadTexts(*packages));
            }
        },
        [cbFailed] { CallIfSet(cbFailed); });
}

}  // namespace quillora::api
