#pragma once

#include <memory>
#include <optional>

#include "api/messages/api_request.h"
#include "api/play/episode_play.h"

// The story's calls: an episode starts, a chapter opens, jumps, restarts or ends, the saves go up, an episode is
// reset. Also the status and local-product decoders that many other operations share.
namespace quillora::api {

/// Where a play goes: the four numbers that every chapter call names.
struct ChapterTarget {
    std::int32_t DramaId = 0;
    std::int32_t EpisodeId = 0;
    std::int32_t ChapterId = 0;
    std::int32_t SaveSlot = 0;
};

/// The chapter-opening calls differ only in their first code.
class ChapterRequest : public ApiRequest, public ChapterTarget {
public:
    ChapterRequest(const char* code, ChapterTarget target) : ChapterTarget(target), m_code(code) {}
    CallMaps packed() const override;

protected:
    MsgPack OpeningMap() const;

private:
    const char* m_code;
};

class EpisodeStartRequest : public ChapterRequest {
public:
    explicit EpisodeStartRequest(ChapterTarget target);
    /// Also asks for the local products of every episode, under "episode_id" "0".
    CallMaps packed() const override;
};

struct UserStoryOpenRequest : ChapterRequest {
    explicit UserStoryOpenRequest(ChapterTarget target);
};
struct UserStoryJumpRequest : ChapterRequest {
    explicit UserStoryJumpRequest(ChapterTarget target);
};
struct UserStoryRestartRequest : ChapterRequest {
    explicit UserStoryRestartRequest(ChapterTarget target);
};
struct UserDebugStoryOpenRequest : ChapterRequest {
    explicit UserDebugStoryOpenRequest(ChapterTarget target);
};

/// The 050004 map of a save record; "data" goes only when the record has story variables.
MsgPack EpisodeSaveMap(const UserSaveData& save);

class UserStoryEndRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    UserSaveData SaveData;
};

class UserStoryResetRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    UserSaveData SaveData;
};

class UserStorySaveRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::shared_ptr<const UserSaveData> SaveData;
    std::shared_ptr<const UserDramaSaveData> DramaSaveData;
    /// The device's music volume over its maximum, and the app's master volume.
    float SystemVolume = 0.0f;
    float AppVolume = 1.0f;
};

class LocalProductsRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t TypeID = 0;
    std::int32_t DramaID = 0;
    /// Not sent.
    std::int32_t UserID = 0;
    std::int32_t EpisodeID = 0;
    std::int32_t ChapterID = 0;
};

struct UserStatusResponse : ApiResponse {
    /// Applies "050001" to the user data.
    static void Unpack(const MsgPack& reply);
};

struct UserStoryEndResponse : ApiResponse {
    /// Stores the episode bonus of "050017".
    static void Unpack(const MsgPack& reply);
};

struct UserStoryResetResponse : ApiResponse {
    /// Reads every key as text, and applies nothing.
    static void Unpack(const MsgPack& reply);
};

struct UserStorySaveResponse : ApiResponse {
    static void Unpack(const MsgPack& reply);
};

struct LocalProductsResponse : ApiResponse {
    /// Stores the products of "080001" in the master data and their owned counts in the user data. A reply without
    /// "080001" raises.
    static void Unpack(const MsgPack& reply);
};

}  // namespace quillora::api
