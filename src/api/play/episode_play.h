#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/codec/msg_pack.h"

// What the story operations need of the episode play: its two save records and the calls that apply or delete the
// server's copies. The episode play owns the records and hands an EpisodePlay to the runtime with Provide; without
// one the operations still apply what the data stores take, and leave the saves alone.
namespace quillora::api {

/// Counts the changes of a record, so that an upload can tell whether the record changed while its reply was on the
/// way.
class DirtyFlag {
public:
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) {
        m_dirty = dirty;
        m_marks += dirty ? 1 : 0;
    }
    /// How often the record was marked dirty.
    std::uint64_t Marks() const { return m_marks; }

private:
    bool m_dirty = false;
    std::uint64_t m_marks = 0;
};

/// The player's place in one episode and slot.
struct UserSaveData : DirtyFlag {
    std::int32_t DramaId = 0;
    std::int32_t EpisodeId = 0;
    std::int32_t StoryId = 0;
    std::int32_t ChapterId = 0;
    std::int32_t CommandId = 0;
    std::int32_t SaveSlot = 0;
    std::int32_t Point = 0;
    /// The story variables as JSON, {"fvar":{...},"svar":{...}}; none when the record has none.
    std::optional<std::string> Data;
};

/// What the player keeps across a drama's episodes.
struct UserDramaSaveData : DirtyFlag {
    std::int32_t DramaId = 0;
    std::string NickName;
};

class EpisodePlay {
public:
    virtual ~EpisodePlay() = default;

    /// 0 without a loaded save.
    virtual std::int32_t CurrentEpisodeId() const = 0;
    /// Merges the reply's "050005" (required) and "050014" (optional) into the local saves.
    virtual void ResponseSaveData(const MsgPack& reply) = 0;
    virtual void DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) = 0;
    virtual void DeleteSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) = 0;
};

/// The episode play, when one has been provided.
EpisodePlay* FindEpisodePlay();

}  // namespace quillora::api
