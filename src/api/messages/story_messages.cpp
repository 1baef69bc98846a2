/*
 * Builds the story's batches and applies their replies to the shared user and master data. The
 * chapter calls share one opening map and vary its code, while the save calls pack whatever
 * records they are given. The decoders return nothing: each finds its entry by code and hands it
 * to a manager, so what they change is seen by every user of those managers. One reply may go
 * through several decoders, since each reads only its own entry.
 */
#include "api/messages/story_messages.h"

#include "api/api_define.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "platform/core/error.h"

namespace quillora::api {
namespace {

// Position, counted from zero, of the owned count in a product's array: the ninth value. It is
// read apart from the record because it belongs to the user data, not to the master data.
constexpr std::size_t OWNED_COUNT_INDEX = 8;

}  // namespace

// Kept apart from packed() so that EpisodeStartRequest can open with the same map and follow it
// with other calls.
MsgPack ChapterRequest::OpeningMap() const {
    return CallMap(m_code, {{"drama_id", DecimalText(DramaId)},
                            {"episode_id", DecimalText(EpisodeId)},
                            {"chapter_id", DecimalText(ChapterId)},
                            {"save_slot", DecimalText(SaveSlot)}});
}

CallMaps ChapterRequest::packed() const {
    return {
        OpeningMap(),
        CallMap(ApiDefine::US_STATUS),
        CallMap(ApiDefine::US_EPISODE_DATA,
                {{"drama_id", DecimalText(DramaId)}, {"episode_id", DecimalText(EpisodeId)}}),
        CallMap(ApiDefine::US_DRAMA_DATA, {{"drama_id", DecimalText(DramaId)}}),
    };
}

// Uses the same opening code as UserStoryOpenRequest; the two differ in the calls that packed()
// adds after it.
EpisodeStartRequest::EpisodeStartRequest(ChapterTarget target) : ChapterRequest(ApiDefine::US_STORY_OPEN, target) {}

// Wider than the base batch: the episode data is asked for by drama alone, without an
// "episode_id", and the product list is added. For drama 3, episode 7, the opening map still says
// "7" while the product list says "0".
CallMaps EpisodeStartRequest::packed() const {
    return {
        OpeningMap(),
        CallMap(ApiDefine::US_STATUS),
        CallMap(ApiDefine::LD_PRODUCT_LIST, {{"drama_id", DecimalText(DramaId)}, {"episode_id", "0"}}),
        CallMap(ApiDefine::US_EPISODE_DATA, {{"drama_id", DecimalText(DramaId)}}),
        CallMap(ApiDefine::US_DRAMA_DATA, {{"drama_id", DecimalText(DramaId)}}),
    };
}

UserStoryOpenRequest::UserStoryOpenRequest(ChapterTarget target) : ChapterRequest(ApiDefine::US_STORY_OPEN, target) {}
UserStoryJumpRequest::UserStoryJumpRequest(ChapterTarget target) : ChapterRequest(ApiDefine::US_STORY_JUMP, target) {}
UserStoryRestartRequest::UserStoryRestartRequest(ChapterTarget target)
    : ChapterRequest(ApiDefine::US_STORY_RESTART, target) {}
UserDebugStoryOpenRequest::UserDebugStoryOpenRequest(ChapterTarget target)
    : ChapterRequest(ApiDefine::US_DEBUG_CHAPTER_JUMP, target) {}

// Shared by the end and save requests, so both send a record in the same form. It doesn't look at
// IsDirty(); a caller that wants to skip unchanged records must test that first.
MsgPack EpisodeSaveMap(const UserSaveData& save) {
    MsgPack::Members parameters{
        {"drama_id", DecimalText(save.DramaId)},     {"episode_id", DecimalText(save.EpisodeId)},
        {"story_id", DecimalText(save.StoryId)},     {"point", DecimalText(save.Point)},
        {"chapter_id", DecimalText(save.ChapterId)}, {"command_id", DecimalText(save.CommandId)},
        {"save_slot", DecimalText(save.SaveSlot)},
    };
    if (save.Data) {
        parameters.emplace_back("data", *save.Data);
    }
    return CallMap(ApiDefine::US_EPISODE_DATA_SAVE, std::move(parameters));
}

CallMaps UserStoryEndRequest::packed() const {
    // The chapter's end goes first, so that its bonus is granted before the save moves on.
    return {
        CallMap(ApiDefine::US_STORY_END, {{"drama_id", DecimalText(SaveData.DramaId)},
                                          {"episode_id", DecimalText(SaveData.EpisodeId)},
                                          {"chapter_id", DecimalText(SaveData.ChapterId)}}),
        EpisodeSaveMap(SaveData),
        CallMap(ApiDefine::US_STATUS),
    };
}

// The drama, episode and slot name what is reset; no chapter is sent.
CallMaps UserStoryResetRequest::packed() const {
    return {CallMap(ApiDefine::US_EPISODE_DATA_RESET, {{"drama_id", DecimalText(SaveData.DramaId)},
                                                       {"episode_id", DecimalText(SaveData.EpisodeId)},
                                                       {"save_slot", DecimalText(SaveData.SaveSlot)}})};
}

// The size of the batch depends on the records. With both changed it holds three maps: episode
// save, drama save, volume. With an unchanged episode record and no drama record it holds the
// volume alone. Without an episode record and with no changed drama record it is empty, so a
// caller must be ready for a batch with no calls. The records are const here, so packing doesn't
// mark them as saved.
CallMaps UserStorySaveRequest::packed() const {
    CallMaps maps;
    if (SaveData && SaveData->IsDirty()) {
        maps.push_back(EpisodeSaveMap(*SaveData));
    }
    if (DramaSaveData && DramaSaveData->IsDirty()) {
        maps.push_back(CallMap(ApiDefine::US_DRAMA_DATA_SAVE, {{"drama_id", DecimalText(DramaSaveData->DramaId)},
                                                               {"nickname", DramaSaveData->NickName}}));
    }
    // The volume goes even when the record is unchanged, but it needs the record for its ids, so a
    // save of the drama record alone sends none.
    if (SaveData) {
        maps.push_back(CallMap(ApiDefine::AN_USER_VOLUME, {{"drama_id", DecimalText(SaveData->DramaId)},
                                                           {"episode_id", DecimalText(SaveData->EpisodeId)},
                                                           {"chapter_id", DecimalText(SaveData->ChapterId)},
                                                           {"systemvol", FloatText(SystemVolume)},
                                                           {"appvol", FloatText(AppVolume)}}));
    }
    return maps;
}

CallMaps LocalProductsRequest::packed() const {
    return {CallMap(ApiDefine::LD_PRODUCT_LIST, {{"type_id", DecimalText(TypeID)},
                                                 {"drama_id", DecimalText(DramaID)},
                                                 {"episode_id", DecimalText(EpisodeID)},
                                                 {"chapter_id", DecimalText(ChapterID)}})};
}

// Many batches ask for the status along with their own call, so this is run on replies of
// different kinds; one without the entry leaves the user data as it was.
void UserStatusResponse::Unpack(const MsgPack& reply) {
    if (const MsgPack* status = FindEntry(reply, ApiDefine::US_STATUS)) {
        data::UserDataManager::Instance()->ResponseUserStatusRequest(*status);
    }
}

void UserStoryEndResponse::Unpack(const MsgPack& reply) {
    if (const MsgPack* end = FindEntry(reply, ApiDefine::US_STORY_END)) {
        data::UserDataManager::Instance()->ResponseEpisodeBonus(*end);
    }
}

void UserStoryResetResponse::Unpack(const MsgPack& reply) {
    for (const auto& member : reply.AsMap()) {
        (void)member.first;
    }
}

void UserStorySaveResponse::Unpack(const MsgPack& reply) {
    UserStoryResetResponse::Unpack(reply);
}

void LocalProductsResponse::Unpack(const MsgPack& reply) {
    const MsgPack* products = FindEntry(reply, ApiDefine::LD_PRODUCT_LIST);
    // Raised before either manager is touched, so such a reply changes nothing. An entry with an
    // empty array is accepted and stores nothing.
    if (!products) {
        throw Error("the reply has no local products (080001)");
    }
    auto& master = *data::MasterDataManager::Instance();
    auto& user = *data::UserDataManager::Instance();
    // Products are merged by ID and the maps are not cleared first: those of earlier replies stay,
    // and a repeated ID takes the later values. If a reply brings IDs 4 and 5 when 3 and 4 are
    // held, the result is 3, 4 and 5, with 4 renewed.
    for (const MsgPack& product : products->AsArray()) {
        const data::LocalProductMasterDataPtr record = data::LocalProductMasterData::Unpack(product);
        // Read before either map is written, so a product that fails to decode leaves no
        // half-stored pair. Products stored earlier in the loop remain.
        const std::int32_t owned = product.At(OWNED_COUNT_INDEX).AsInt32();
        user.LocalProducts()[record->ID] = owned;
        master.LocalProducts()[record->ID] = record;
    }
}

}  // namespace quillora::api
