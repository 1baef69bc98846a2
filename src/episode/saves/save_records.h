#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/play/episode_play.h"
#include "content/storage/binary_io.h"
#include "content/storage/file_io_manager.h"
#include "engine/state/expressions.h"
#include "platform/codec/msg_pack.h"

// The player's progress as it is kept on the device: one record per drama, episode and slot for the place in the
// story and its variables, and one per drama for the nickname. Both are binary files whose layout must stay the
// same across builds, since a save written by one build is read by the next.
namespace quillora::episode {

/// Where the player stands in one episode and slot, with the story variables.
struct UserSaveData : api::UserSaveData, content::IBinaryIOItem {
    /// The format version written.
    static constexpr std::int32_t V = 5;
    static constexpr std::int32_t MagicID = content::FileIOManager::ToMagicID('Y', 'm', 'b', 'r');

    explicit UserSaveData(std::string path = {});

    /// The manifest serial the save was played with.
    std::int32_t Serial = 1;
    /// The server's version text, kept as it came.
    std::string Version;
    std::int32_t LanguageId = 0;
    /// "yyyy-MM-dd HH:mm:ss" in local time, or the server's text.
    std::string LastPlayedAt;
    engine::Expressions Variables;
    /// The ids of the lines shown so far; absent while the story log is not kept.
    std::optional<std::vector<std::int32_t>> HistoryTextIDs;

    /// Every field but the path and the history to its first value.
    void Clear();
    void EnableHistoryLog();
    bool IsReachChapterEnd() const { return ChapterId == Point; }

    /// A cleared record filled from one of the server's save maps; it has no path and no history.
    static UserSaveData Unpack(const MsgPack& map);

    void Write(content::BinaryWriter& writer) const override;
    /// Raises "read file id error" for another kind of file. Fields read before a failure keep their new values.
    void Read(content::BinaryReader& reader) override;

    /// Puts the story variables into the text that an upload sends.
    void PrepareUpload();
};

/// The player's nickname in one drama.
struct UserDramaSaveData : api::UserDramaSaveData, content::IBinaryIOItem {
    static constexpr std::int32_t V = 1;
    static constexpr std::int32_t MagicID = content::FileIOManager::ToMagicID('Y', 'm', 'b', 'r');

    explicit UserDramaSaveData(std::string path = {});

    std::string Version;

    void Clear();
    static UserDramaSaveData Unpack(const MsgPack& map);

    void Write(content::BinaryWriter& writer) const override;
    /// Raises "read file id error" or "unkown version"; nothing after the version is read then.
    void Read(content::BinaryReader& reader) override;
};

}  // namespace quillora::episode
