#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/messages/api_request.h"
#include "api/messages/misc_messages.h"
#include "api/messages/store_product.h"
#include "api/network/network_manager.h"
#include "api/play/episode_play.h"
#include "data/master/master_records.h"
#include "data/user/user_records.h"
#include "foundation/scene_singleton.h"

namespace quillora::api {

using TextCallback = std::function<void(const std::string&)>;
using TextsCallback = std::function<void(const std::vector<std::string>&)>;
using BoolCallback = std::function<void(bool)>;

/// The one way in which the app talks to the game server: a method for each operation, which builds its batch and
/// headers, sends it through SendRequest, applies the reply to the data stores and then calls the success callback.
/// Either callback may be absent, and at most one of them runs. A failure reaches the failure callback after the
/// transport's dialog, or at once for operations that fail silently. Everything runs on the main thread.
class ApiManager : public SceneSingleton<ApiManager> {
public:
    enum class TimeStampType { LOGIN = 0, TICKET_CONSUMED = 1, LOCAL_PURCHASE = 2, REMOTE_PURCHASE = 3 };

    /// Adds what every call carries: the advertising id until the first success, and queued metrics when no other
    /// call is taking them. Signed out, it calls `cbFailed` at once and sends nothing.
    void SendRequest(CallMaps request, ReplyCallback cbSuccess, Action cbFailed,
                     std::optional<HttpHeaders> headers = std::nullopt);

    // Sign-in and languages.
    void RequestLogin(Action cbSuccess = {}, Action cbFailed = {});
    void RequestLanguageList(Action cbSuccess = {}, Action cbFailed = {});
    void RequestI18nMaster(std::int32_t languageId, Action cbSuccess = {}, Action cbFailed = {});
    void RequestLanguageSelect(std::int32_t language_id, Action cbSuccess = {}, Action cbFailed = {});

    // The story.
    void RequestEpisodeStart(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                             std::int32_t saveSlot, Action cbSuccess = {}, Action cbFailed = {});
    void RequestUserStoryOpen(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                              std::int32_t saveSlot, Action cbSuccess = {}, Action cbFailed = {});
    void RequestUserStoryJump(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                              std::int32_t saveSlot, Action cbSuccess = {}, Action cbFailed = {});
    void RequestUserStoryRestart(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                 std::int32_t saveSlot, Action cbSuccess = {}, Action cbFailed = {});
    void RequestDummyUserStoryOpen(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                   std::int32_t saveSlot, Action cbSuccess = {}, Action cbFailed = {});
    /// Once the server has granted an episode bonus in rubies, `cbSuccess` waits for the prize dialog's OK.
    void RequestStoryEnd(const UserSaveData& saveData, Action cbSuccess = {}, Action cbFailed = {});
    /// Sends the records that are dirty, silently. On success it clears the flag of each record sent that has not
    /// been marked dirty again meanwhile.
    void RequestSaveUserData(std::shared_ptr<UserSaveData> saveData, std::shared_ptr<UserDramaSaveData> dramaSaveData,
                             Action cbSuccess = {}, Action cbFailed = {});
    /// Deletes the local save and its backups once the server has forgotten it.
    void RequestUserStoryReset(const UserSaveData& saveData, Action cbSuccess = {}, Action cbFailed = {});
    void RequestUserStatus(Action cbSuccess = {}, Action cbFailed = {});

    // Reports. Their own failures are silent and never reported.
    void RequestErrorReport(std::string request, std::string response, Action cbSuccess = {},
                            TextCallback cbFailed = {});
    void RequestStackTraceReport(std::string condition, std::string type, std::string trace, Action cbSuccess = {},
                                 TextCallback cbFailed = {});

    // Dramas and their files.
    void RequestProductPage(std::int32_t drama_id, Action cbSuccess = {}, Action cbFailed = {});
    /// Silent on failure.
    void RequestDramaResource(std::int32_t dramaId, std::string packageName, std::vector<std::string> hashList,
                              Action cbSuccess = {}, Action cbFailed = {});
    void RequestDramaSearch(std::string keyword, Action cbSuccess = {}, Action cbFailed = {});
    void RequestArchivedManifest(std::int32_t drama_id, std::int32_t serial, Action cbSuccess = {},
                                 Action cbFailed = {});
    /// True when the call succeeded.
    Task<bool> RequestArchivedManifestAsync(std::int32_t drama_id, std::int32_t serial);

    // The shop.
    void RequestShopProduct(Action cbSuccess = {}, Action cbFailed = {});
    void RequestExchangeAsset(const data::ExchangeProductMasterData& data, Action cbSuccess = {}, Action cbFailed = {});
    /// Validates the store's receipt, confirms the credited orders with the store, and then completes them on the
    /// server. A refused receipt leaves the store's purchase pending.
    void RequestPurchase(const StoreProduct& product, Action cbSuccess = {}, Action cbFailed = {});
    void RequestPurchaseComplete(std::vector<std::string> transactionIds, Action cbSuccess = {}, Action cbFailed = {});
    void RequestDummyPurchase(const data::ShopProductMasterData& data, Action cbSuccess = {}, Action cbFailed = {});
    void RequestLocalPurchase(const data::LocalProductMasterData& product, std::int32_t productNum,
                              Action cbSuccess = {}, Action cbFailed = {});
    void RequestLocalProductList(std::int32_t TypeID, std::int32_t UserID, std::int32_t DramaID, std::int32_t EpisodeID,
                                 std::int32_t ChapterID, Action cbSuccess = {}, Action cbFailed = {});

    // Bonuses, tickets and the e-mail address.
    void RequestVideoBonus(Action cbSuccess = {}, Action cbFailed = {});
    void RequestCheckPChoiceVideoBonus(std::vector<std::string> choicekeys, BoolCallback cbSuccess = {},
                                       Action cbFailed = {});
    /// Marks each unlocked choice of the episode in play as owned before `cbSuccess` hears of them.
    void RequestGetPChoiceVideoBonus(std::vector<std::string> choicekeys, TextsCallback cbSuccess = {},
                                     Action cbFailed = {});
    void RequestTicketRefill(Action cbSuccess = {}, Action cbFailed = {});
    /// Silent; `cbFailed` gets the text to show.
    void RequestUpdateEmail(std::string email, Action cbSuccess = {}, TextCallback cbFailed = {});

    // The minigame.
    void RequestMiniGameStart(std::function<void(std::shared_ptr<data::UserMinigameResult>)> cbSuccess = {},
                              Action cbFailed = {});
    void RequestMiniGameAdBonus(std::function<void(std::shared_ptr<data::UserAdBonusResult>)> cbSuccess = {},
                                Action cbFailed = {});

    // Small reports and look-ups.
    void RequestSurvey(const SurveyRequest& request, Action cbSuccess = {}, Action cbFailed = {});
    void RequestUserChoice(const UserChoiceRequest& request, Action cbSuccess = {}, Action cbFailed = {});
    void UpdateTimeStamp(TimeStampType timeStampType, Action cbSuccess = {}, Action cbFailed = {});
    void RequestSubscribeEvent(std::string eventKey, std::string userToken, bool remoteRegist, Action cbSuccess = {},
                               Action cbFailed = {});
    void RequestStoreUrl(TextCallback cbSuccess = {}, Action cbFailed = {});

    // The development build's account tools.
    void RequestDebugInit(Action cbSuccess = {}, Action cbFailed = {});
    void RequestDebugAssetInit(Action cbSuccess = {}, Action cbFailed = {});
    void RequestDebugAssetGrant(std::int32_t assetId, std::int32_t assetNum, Action cbSuccess = {},
                                Action cbFailed = {});
    void RequestDebugPackageList(TextsCallback cbSuccess = {}, Action cbFailed = {});

    /// Empty until the platform has answered, and again after the first successful call.
    const std::string& AdId() const { return adId; }

protected:
    void OnCreate() override;

private:
    /// Sends an operation whose reply handler applies the reply and then calls `cbSuccess`.
    void Send(CallMaps request, std::function<void(const MsgPack&)> apply, Action cbSuccess, Action cbFailed,
              std::optional<HttpHeaders> headers = std::nullopt);
    /// The chapter calls share their reply: the status, then the server's saves.
    void SendChapter(const ApiRequest& request, std::optional<HttpHeaders> headers, Action cbSuccess, Action cbFailed);

    std::string adId;
};

}  // namespace quillora::api
