/*
 * Sends the account calls: video bonuses, ticket refill, e-mail change and minigames. A method
 * packs its request and returns, and the reply handler runs later, so handlers hold callbacks and
 * ids by value and fetch the shared UserDataManager again when they need it. A refusal can come
 * inside a reply that decoded well, so the grants are applied only after the entry for their own
 * code has been checked.
 */
#include <algorithm>

#include "api/api_define.h"
#include "api/api_manager.h"
#include "api/messages/account_messages.h"
#include "api/messages/story_messages.h"
#include "api/operations/headers.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"

namespace quillora::api {
namespace {

constexpr const char* EMAIL_FAILED = "Update fail. Please try again later or check your connection.";

// A missing entry counts as false, so a reply without the code is treated like a refusal instead
// of dereferencing null.
bool EntryIsTrue(const MsgPack& reply, const char* code) {
    const MsgPack* entry = FindEntry(reply, code);
    return entry && entry->AsBool();
}

/// The choices that a video unlocked are the player's from now on, until a product list says otherwise.
void MarkOwned(std::int32_t episodeId, const std::vector<std::string>& keys) {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    for (const std::string& key : keys) {
        // A key without a product in this episode is skipped here, though the caller still gets it
        // in the list of unlocked keys.
        if (const data::LocalProductMasterDataPtr product = master->GetLocalProduct(episodeId, key)) {
            std::int32_t& owned = user->LocalProducts()[product->ID];
            // Raises the count to at least one and never lowers it: 0 becomes 1, while 3 stays 3.
            // Marking the same key twice therefore changes nothing.
            owned = std::max(owned, 1);
        }
    }
}

/// Sends a minigame request whose reply carries the user's status and one result: the caller gets the result, or its
/// failure when the reply lacks one.
template <class Response, class Result>
void SendMinigameRequest(ApiManager& api, CallMaps request, std::function<void(std::shared_ptr<Result>)> cbSuccess,
                         Action cbFailed) {
    // Callers name `Response`, while `Result` is deduced from the type of their success callback.
    // `cbFailed` is copied into both lambdas, because a reply without a result and a failed call
    // both end in it.
    api.SendRequest(
        std::move(request),
        [cbSuccess, cbFailed](const MsgPack& reply) {
            // The status is applied before the result is looked at, so it counts even if the
            // result is missing or nobody waits for it.
            UserStatusResponse::Unpack(reply);
            auto result = Response::Unpack(reply);
            // Without `cbSuccess` a missing result is not reported either; `cbFailed` then runs
            // only when the call itself fails.
            if (!cbSuccess) {
                return;
            }
            if (result) {
                cbSuccess(std::move(result));
            } else {
                CallIfSet(cbFailed);
            }
        },
        [cbFailed] { CallIfSet(cbFailed); });
}

}  // namespace

// The status in the reply is taken over only when the bonus entry is true; otherwise the local
// user data stays as it was.
void ApiManager::RequestVideoBonus(Action cbSuccess, Action cbFailed) {
    Send(
        VideoBonusRequest().packed(),
        [](const MsgPack& reply) {
            if (EntryIsTrue(reply, ApiDefine::US_GET_VIDEO_BONUS)) {
                UserStatusResponse::Unpack(reply);
            }
        },
        std::move(cbSuccess), std::move(cbFailed));
}

// `cbSuccess` receives the server's answer, so it also runs with false. `cbFailed` stands for a
// call that failed, not for a bonus that is unavailable.
void ApiManager::RequestCheckPChoiceVideoBonus(std::vector<std::string> choicekeys, BoolCallback cbSuccess,
                                               Action cbFailed) {
    CheckPChoiceVideoBonusRequest request;
    request.choicekeys = std::move(choicekeys);
    SendRequest(
        request.packed(),
        [cbSuccess](const MsgPack& reply) {
            if (const MsgPack* available = FindEntry(reply, ApiDefine::US_CHK_QUESTION_VIDEO_BONUS)) {
                CallIfSet(cbSuccess, available->AsBool());
            }
        },
        [cbFailed] { CallIfSet(cbFailed); });
}

void ApiManager::RequestGetPChoiceVideoBonus(std::vector<std::string> choicekeys, TextsCallback cbSuccess,
                                             Action cbFailed) {
    GetPChoiceVideoBonusRequest request;
    request.product_keys = std::move(choicekeys);
    // The ids go out as 0, and the server finds the choices by their keys; the unlocked ones are marked in the
    // episode that was in play when the player watched the video.
    const EpisodePlay* play = FindEpisodePlay();
    const std::int32_t episodeId = play ? play->CurrentEpisodeId() : 0;
    SendRequest(
        request.packed(),
        [cbSuccess, episodeId](const MsgPack& reply) {
            if (const MsgPack* unlocked = FindEntry(reply, ApiDefine::US_GET_CHOICE_VIDEO_BONUS)) {
                const std::vector<std::string> keys = ReadTexts(*unlocked);
                // Ownership is recorded before the callback runs, so a caller that looks up its
                // choices there already finds them owned.
                MarkOwned(episodeId, keys);
                CallIfSet(cbSuccess, keys);
            }
        },
        [cbFailed] { CallIfSet(cbFailed); });
}

void ApiManager::RequestTicketRefill(Action cbSuccess, Action cbFailed) {
    Send(
        RefillAssetRequest().packed(),
        [](const MsgPack& reply) {
            // Only a granted refill starts the countdown again; a refused one would ask again at once, for ever.
            if (EntryIsTrue(reply, ApiDefine::US_TICKET_REFILL)) {
                UserStatusResponse::Unpack(reply);
                data::UserDataManager::Instance()->ActivateTicketRefillTimer();
            }
        },
        std::move(cbSuccess), std::move(cbFailed));
}

// Both kinds of failure reach `cbFailed` as text: a refusal with the server's own words, a failed
// call with EMAIL_FAILED. The silent headers keep the shared dialog from showing for ordinary
// errors, which leaves the message to the caller.
void ApiManager::RequestUpdateEmail(std::string email, Action cbSuccess, TextCallback cbFailed) {
    UpdateEmailRequest request;
    request.email = std::move(email);
    SendRequest(
        request.packed(),
        [cbSuccess, cbFailed](const MsgPack& reply) {
            data::UserDataManager::Instance()->ResponseUserStatusRequest(reply.At(ApiDefine::US_STATUS));
            // The answer is a sequence: element 0 tells whether the address was accepted, and
            // element 1 holds the text for a refusal, read only in that case.
            const MsgPack& answer = reply.At(ApiDefine::US_UPDATE_EMAIL);
            const bool accepted = answer.At(0).AsBool();
            // The second branch has to test `accepted` again, because an accepted address without
            // a `cbSuccess` also falls through to it and would otherwise be reported as a failure.
            if (cbSuccess && accepted) {
                cbSuccess();
            } else if (cbFailed && !accepted) {
                cbFailed(answer.At(1).AsString());
            }
        },
        [cbFailed] { CallIfSet(cbFailed, std::string(EMAIL_FAILED)); }, SilentHeaders());
}

void ApiManager::RequestMiniGameStart(std::function<void(std::shared_ptr<data::UserMinigameResult>)> cbSuccess,
                                      Action cbFailed) {
    SendMinigameRequest<MiniGameStartResponse>(*this, MiniGameStartRequest().packed(), std::move(cbSuccess),
                                               std::move(cbFailed));
}

void ApiManager::RequestMiniGameAdBonus(std::function<void(std::shared_ptr<data::UserAdBonusResult>)> cbSuccess,
                                        Action cbFailed) {
    SendMinigameRequest<MiniGameAdBonusResponse>(*this, MiniGameAdBonusRequest().packed(), std::move(cbSuccess),
                                                 std::move(cbFailed));
}

}  // namespace quillora::api
