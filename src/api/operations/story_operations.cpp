/*
 * Sends the calls that open, play, save, end and reset a chapter. Replies update the user's status
 * first and then, through ApplySaves, the save files of the running episode play; an episode start
 * brings products and a schedule as well. Uploads go the other way: RequestSaveUserData sends
 * changed records and clears their dirty flags only if they have not changed since.
 */
#include "api/api_define.h"
#include "api/api_manager.h"
#include "api/messages/story_messages.h"
#include "api/operations/headers.h"
#include "content/audio/audio_manager.h"
#include "data/user/user_data_manager.h"

namespace quillora::api {
namespace {

/// The episode play, when there is one, merges the server's saves into the local files.
void ApplySaves(const MsgPack& reply) {
    // Without an episode play the saves in the reply are left unread.
    if (EpisodePlay* play = FindEpisodePlay()) {
        play->ResponseSaveData(reply);
    }
}

// Gives the device volume as a share of its maximum, so 6 of 15 becomes 0.4. A maximum of zero or
// less gives 0 and avoids the division.
float DeviceVolumeRatio() {
    const float maximum = app::DeviceUtil::GetMaxVolume();
    return maximum > 0.0f ? app::DeviceUtil::GetVolume() / maximum : 0.0f;
}

float AppVolume() {
    return content::AudioManager::GetVolume(content::AudioManager::GroupType::Master);
}

}  // namespace

// The shared path of open, jump, restart and the debug open, which differ only in request and
// headers. `std::nullopt` sends no additional headers; open and jump pass the version headers
// instead.
void ApiManager::SendChapter(const ApiRequest& request, std::optional<HttpHeaders> headers, Action cbSuccess,
                             Action cbFailed) {
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            UserStatusResponse::Unpack(reply);
            ApplySaves(reply);
        },
        std::move(cbSuccess), std::move(cbFailed), std::move(headers));
}

void ApiManager::RequestEpisodeStart(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                     std::int32_t saveSlot, Action cbSuccess, Action cbFailed) {
    // Does not go through SendChapter, because this reply also holds local products and the
    // episode schedule, and the failure is logged before it is passed on.
    Send(
        EpisodeStartRequest({dramaId, episodeId, chapterId, saveSlot}).packed(),
        [](const MsgPack& reply) {
            Log::Info("EpisodeStartRequest.OK");
            LocalProductsResponse::Unpack(reply);
            UserStatusResponse::Unpack(reply);
            ApplySaves(reply);
            data::UserDataManager::Instance()->ResponseEpisodeSchedule(reply);
        },
        std::move(cbSuccess),
        [cbFailed = std::move(cbFailed)] {
            Log::Info("EpisodeStartRequest.FAILED");
            CallIfSet(cbFailed);
        },
        EpisodeStartHeaders());
}

void ApiManager::RequestUserStoryOpen(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                      std::int32_t saveSlot, Action cbSuccess, Action cbFailed) {
    Log::Info("<color=orange>RequestUserStoryOpen - dramaId:{} episodeId:{} chapterId:{} saveSlot:{}</color>", dramaId,
              episodeId, chapterId, saveSlot);
    SendChapter(UserStoryOpenRequest({dramaId, episodeId, chapterId, saveSlot}), VersionHeaders(), std::move(cbSuccess),
                std::move(cbFailed));
}

void ApiManager::RequestUserStoryJump(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                      std::int32_t saveSlot, Action cbSuccess, Action cbFailed) {
    Log::Info("<color=orange>RequestUserStoryJump - dramaId:{} episodeId:{} chapterId:{} saveSlot:{}</color>", dramaId,
              episodeId, chapterId, saveSlot);
    SendChapter(UserStoryJumpRequest({dramaId, episodeId, chapterId, saveSlot}), VersionHeaders(), std::move(cbSuccess),
                std::move(cbFailed));
}

void ApiManager::RequestUserStoryRestart(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                         std::int32_t saveSlot, Action cbSuccess, Action cbFailed) {
    SendChapter(UserStoryRestartRequest({dramaId, episodeId, chapterId, saveSlot}), std::nullopt, std::move(cbSuccess),
                std::move(cbFailed));
}

void ApiManager::RequestDummyUserStoryOpen(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                           std::int32_t saveSlot, Action cbSuccess, Action cbFailed) {
    SendChapter(UserDebugStoryOpenRequest({dramaId, episodeId, chapterId, saveSlot}), std::nullopt,
                std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestStoryEnd(const UserSaveData& saveData, Action cbSuccess, Action cbFailed) {
    UserStoryEndRequest request;
    request.SaveData = saveData;
    // Uses SendRequest with its own success handling, because the caller's callback may have to
    // wait for the prize dialog.
    SendRequest(
        request.packed(),
        [cbSuccess = std::move(cbSuccess)](const MsgPack& reply) {
            UserStoryEndResponse::Unpack(reply);
            UserStatusResponse::Unpack(reply);
            auto& user = *data::UserDataManager::Instance();
            // The bonus is read after both Unpack calls have run. With 10 rubies the callback is
            // handed to the announcement; with 0 it runs at once.
            if (user.episodeBonus.ruby > 0) {
                // The prize dialog's OK goes on with the story.
                user.AnnounceEpisodeBonus(cbSuccess ? cbSuccess : Action([] {}));
            } else {
                CallIfSet(cbSuccess);
            }
        },
        [cbFailed = std::move(cbFailed)] { CallIfSet(cbFailed); });
}

void ApiManager::RequestSaveUserData(std::shared_ptr<UserSaveData> saveData,
                                     std::shared_ptr<UserDramaSaveData> dramaSaveData, Action cbSuccess,
                                     Action cbFailed) {
    const bool saveDirty = saveData && saveData->IsDirty();
    const bool dramaDirty = dramaSaveData && dramaSaveData->IsDirty();
    // With nothing changed no request is sent, and `cbSuccess` runs before this method returns. If
    // just one record is dirty, both are put into the request.
    if (!saveDirty && !dramaDirty) {
        CallIfSet(cbSuccess);
        return;
    }
    UserStorySaveRequest request;
    request.SaveData = saveData;
    request.DramaSaveData = dramaSaveData;
    request.SystemVolume = DeviceVolumeRatio();
    request.AppVolume = AppVolume();
    // A record that changes while the upload is on its way must go up again with the next one.
    const std::uint64_t saveMarks = saveData ? saveData->Marks() : 0;
    const std::uint64_t dramaMarks = dramaSaveData ? dramaSaveData->Marks() : 0;
    // The handler holds both shared pointers, so the records live until the reply. A failed call
    // does not run it, which leaves the flags dirty for the next attempt. The silent headers keep
    // ordinary save errors from opening a dialog.
    Send(
        request.packed(),
        [saveData, dramaSaveData, saveMarks, dramaMarks](const MsgPack&) {
            if (saveData && saveData->Marks() == saveMarks) {
                saveData->SetDirty(false);
            }
            if (dramaSaveData && dramaSaveData->Marks() == dramaMarks) {
                dramaSaveData->SetDirty(false);
            }
        },
        std::move(cbSuccess), std::move(cbFailed), SilentHeaders());
}

void ApiManager::RequestUserStoryReset(const UserSaveData& saveData, Action cbSuccess, Action cbFailed) {
    UserStoryResetRequest request;
    request.SaveData = saveData;
    Send(
        request.packed(),
        [dramaId = saveData.DramaId, episodeId = saveData.EpisodeId, slot = saveData.SaveSlot](const MsgPack& reply) {
            UserStoryResetResponse::Unpack(reply);
            // The local files go only after the server's reply has been unpacked, so a failed
            // reset keeps them. The backup is deleted together with the save of the same slot.
            if (EpisodePlay* play = FindEpisodePlay()) {
                play->DeleteBackupData(dramaId, episodeId, slot);
                play->DeleteSaveData(dramaId, episodeId, slot);
            }
        },
        std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestUserStatus(Action cbSuccess, Action cbFailed) {
    Send(SimpleApiRequest({ApiDefine::US_STATUS}).packed(), UserStatusResponse::Unpack, std::move(cbSuccess),
         std::move(cbFailed));
}

}  // namespace quillora::api
