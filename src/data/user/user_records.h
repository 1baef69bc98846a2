#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "content/storage/binary_io.h"
#include "platform/codec/json.h"
#include "platform/codec/msg_pack.h"

// The user's own records: what the server says of the account, the settings that only this device keeps, and the
// minigame's replies. Each Unpack takes a reply map, keeps the default of every key that it lacks and passes over keys
// it does not know; a value of the wrong kind raises.
namespace quillora::data {

/// Currencies, language and timers of the account. Every status reply replaces it whole. Its file holds, in 20
/// little-endian bytes: int32 1, Point, TicketNum, Ruby, LanguageId.
struct UserStatusData {
    /// Of the file.
    static constexpr std::int32_t Version = 1;

    std::int32_t Point = 0;
    std::int32_t TicketNum = 0;
    std::int32_t Ruby = 0;
    /// 0 while the user has chosen none.
    std::int32_t LanguageId = 0;
    /// Seconds since 1970 in UTC; 0 while no free ticket is on its way.
    std::int32_t NextTicketTimeStamp = 0;
    std::int32_t NextVideoBonusTimeStamp = 0;
    std::optional<std::string> email;
    /// The account's id as the user sees it.
    std::optional<std::string> identifier;

    std::chrono::seconds nextTicketTimeStamp() const { return std::chrono::seconds(NextTicketTimeStamp); }
    std::chrono::seconds nextVideoBonusTimeStamp() const { return std::chrono::seconds(NextVideoBonusTimeStamp); }

    void Write(content::BinaryWriter& writer) const;
    /// Sets each value as it is read, so a file cut short restores what it holds. Another version changes nothing.
    void Read(content::BinaryReader& reader);

    static std::shared_ptr<UserStatusData> Unpack(const MsgPack& value);
};

/// The settings that the device keeps for itself. The three volumes live in the preferences, under their own names.
struct UserLocalData {
    static constexpr const char* MAIN_VOLUME = "MainVolume";
    static constexpr const char* BGM_VOLUME = "BGMVolume";
    static constexpr const char* VOICE_VOLUME = "VoiceVolume";

    /// Seconds since 1970 in UTC.
    double LastLoginAt = 0.0;
    double LastPopupReviewAt = 0.0;
    bool IsReviewed = false;
    bool IsPlayed = false;
    /// The player's nickname.
    std::string DefaultName;
    bool IsChoiced = false;
    bool InGame = false;
    float SFXVolume = 1.0f;
    float DialogBoxAlpha = 0.7f;
    /// From 0, the slowest, to 1.
    float AutoDialogSpeed = 0.5f;
    std::optional<std::string> LangCode;
    bool LangCodeFirstSelection = false;
    std::int32_t LastPlayedEpisodeId = 0;
    std::int32_t LastPlayedDramaId = 0;

    // These read and write the preferences, which are saved later.
    static float MainVolume();
    static void SetMainVolume(float volume);
    static float BGMVolume();
    static void SetBGMVolume(float volume);
    static float VoiceVolume();
    static void SetVoiceVolume(float volume);

    /// The settings file's object, its members in a fixed order; the volumes are those of the preferences now.
    Json ToJson() const;
    /// Raises when the text is not an object of settings. Only when the whole of it has been read are the volumes it
    /// holds written into the preferences.
    static UserLocalData FromJson(const Json& value);
};

/// The result of one play of the slot machine.
struct UserMinigameResult {
    std::int32_t Point = 0;
    /// Below 0: the play was refused. Above 0, its digits name the icons to show.
    std::int32_t PrizeID = 0;
    /// The bonus for watching a video after the play, and the ad network that shows it.
    std::int32_t Ad = 0;
    std::optional<std::string> AdNetwork;
    bool showAdByTries = false;

    static std::shared_ptr<UserMinigameResult> Unpack(const MsgPack& value);
};

/// Whether a minigame is on offer.
struct UserMinigameStatus {
    /// Empty when there is none.
    std::string Game;
    /// The entry shows a mark while this is set and there is a game.
    bool Badge = false;

    /// Anything but a map gives the empty status.
    static std::shared_ptr<UserMinigameStatus> Unpack(const MsgPack& value);
};

/// The points that a minigame video earned.
struct UserAdBonusResult {
    std::int32_t Point = 0;

    static std::shared_ptr<UserAdBonusResult> Unpack(const MsgPack& value);
};

struct UserSteamAchievementData {
    UserSteamAchievementData(std::string id, bool unlocked) : ID(std::move(id)), Unlocked(unlocked) {}

    std::string ID;
    bool Unlocked = false;
};

struct UserLocalProductData {
    std::int32_t Num = 0;
};

}  // namespace quillora::data
