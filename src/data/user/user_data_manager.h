#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/analytics/analytics_data.h"
#include "data/master/master_records.h"
#include "data/user/ad_records.h"
#include "data/user/user_records.h"
#include "foundation/scene_singleton.h"
#include "platform/codec/msg_pack.h"
#include "platform/core/files.h"
#include "ui/params.h"

namespace quillora::data {

/// The owner of the user's state on this device: the status that the server sends, the local settings, the owned
/// products, the bonuses waiting to be announced, the promotions of the login, the analytics queue, and the countdown
/// to the next free ticket. It loads the user files and the cached texts when it is created; the API client hands it
/// the entries of its replies.
class UserDataManager : public SceneSingleton<UserDataManager> {
public:
    static constexpr const char* USER_STATUS_DATA_KEY = "user_status";
    static constexpr const char* USER_LOCAL_DATA_KEY = "user_local";
    static constexpr const char* USER_ANALYTICS_DATA_KEY = "analytics";
    static constexpr const char* USER_DATA_DIRECTORY = "usr";

    /// What the server says of the next story.
    struct StoryStatus {
        std::int32_t ruby = 0;
        std::int32_t day = 0;
        bool available = false;
        std::int32_t nextTimestamp = 0;
    };

    /// A bonus waiting to be announced.
    struct BonusAsset {
        std::int32_t ruby = 0;
        std::int32_t ticket = 0;
    };

    // The records. Each status reply replaces the status, so read it anew rather than keeping it.
    UserStatusData& UserStatus();
    UserLocalData& UserLocal() { return m_local; }
    UserMinigameStatus& MiniGameStatus();
    /// Owned counts by product id.
    OrderedMap<std::int32_t, std::int32_t>& LocalProducts() { return m_localProducts; }
    /// 0 for none.
    std::int32_t GetLocalProductNum(const LocalProductMasterData* product) const;

    // The files, below the persistent root.
    static Path UserDataRootPath();
    static Path UserStatusDataPath();
    /// Creates the folder.
    static Path UserLocalDataPath();
    static Path AnalyticsDataPath();
    /// Missing or damaged files are not reported: the values read before the damage stay.
    void LoadUserStatusData();
    void SaveUserStatusData();
    /// The file's settings, or the defaults when it is missing or unreadable.
    void LoadUserLocalData();
    void SaveUserLocalData();
    void DeleteUserData();

    // Replies.
    /// Replaces the status, tells of points gained and saves the status file. Anything but a map raises.
    void ResponseUserStatusRequest(const MsgPack& value);
    void ResponseLoginBonus(const MsgPack& value);
    void ResponseEpisodeBonus(const MsgPack& value);
    void ResponseVideoBonus(const MsgPack& value);
    /// Reads the whole reply's "040002".
    void ResponseEpisodeSchedule(const MsgPack& reply);
    /// Reads the whole reply's "013003".
    void ResponseMiniGameStatus(const MsgPack& reply);
    /// The in-house ads of "010004".
    void ResponseAdURL(const MsgPack& reply);
    /// The invitation of "010005".
    void ResponseInviteData(const MsgPack& reply);

    // Bonuses. The announcements show rubies only; the callback runs when the dialog is confirmed, or at once when
    // there is nothing to show.
    bool HasLoginBonus() const;
    void AnnounceLoginBonus(Action cb);
    bool HasEpisodeBonus() const;
    void AnnounceEpisodeBonus(Action cb);

    /// Changes the player's nickname in the settings, the loaded save and on the screen.
    void SetCharacterName(const std::string& newName);
    void SetEpisodeSaveDirty(bool isDirty);

    // The free ticket. Each call starts the countdown afresh, in place of one that is still running, and the countdown
    // ends with one refill request when the time comes.
    void ActivateAllTimer();
    void ActivateTicketRefillTimer();
    bool IsRefillingTicket();
    /// Negative once the time has passed.
    std::int64_t GetTimeTillRefillTicekt();
    bool IsVideoBonusAvailable() const { return videoBonus > 0; }
    std::int64_t GetTimeTillVideoBonus();
    /// Emitted when a countdown finds its ticket due; the refill request goes out then.
    Signal<> onTicketRefillDue;

    std::int32_t VideoBonus() const { return videoBonus; }
    const std::string& VideoAdNetwork() const { return videoAdNetwork; }
    StoryStatus UserStoryStatus() const { return storyStatus; }

    // Promotions.
    std::vector<std::shared_ptr<AdData>>& AdDataList() { return adDataList; }
    std::shared_ptr<data::InviteData> InviteData() const { return inviteData; }
    bool ExistInviteData() const { return inviteData != nullptr; }

    // Analytics.
    AnalyticsData& Analytics();
    /// A batch is on its way to the server.
    bool IsAnalyticsSyncing = false;
    /// Starts with an empty queue when the file is missing, unreadable, or too large to send.
    void LoadAnalyticsData();
    /// A failed write leaves the old file.
    void SaveAnalyticsData();

    StoryStatus storyStatus;
    std::int32_t videoBonus = 0;
    std::string videoAdNetwork = "engineads";
    BonusAsset loginBonus;
    BonusAsset episodeBonus;

protected:
    void OnCreate() override;

private:
    struct BonusTexts {
        const char* title;
        const char* oneRuby;
        const char* rubies;
    };

    /// Builds the prize dialog's parameters and clears the bonus; null when it has no rubies.
    static std::optional<ui::Params> PrizeParams(BonusAsset& bonus, const BonusTexts& texts, Action cb);
    void StartTicketCountdown();
    Routine GiftTicketCountDownTimer();

    std::shared_ptr<UserStatusData> m_status;
    UserLocalData m_local;
    std::shared_ptr<UserMinigameStatus> m_miniGameStatus;
    OrderedMap<std::int32_t, std::int32_t> m_localProducts;
    std::vector<std::shared_ptr<AdData>> adDataList;
    std::shared_ptr<data::InviteData> inviteData;
    std::unique_ptr<AnalyticsData> m_analytics;
    RoutineHandle m_ticketCountdown;
};

}  // namespace quillora::data
