/*
 * Fills the two save records from server maps or from binary files, and writes them back as
 * binary. Each file starts with a magic number and a version, and the fields follow in a fixed
 * order without names, so Write and Read of a record must go through them in the same sequence.
 * Server maps are matched by key instead, so their order does not matter and unknown keys are
 * passed over. The story variables travel as JSON text in the file as well as in the upload.
 */
#include "episode/saves/save_records.h"

#include "data/master/master_records.h"
#include "episode/saves/save_json.h"
#include "platform/core/error.h"

namespace quillora::episode {
namespace {

using content::BinaryReader;
using content::BinaryWriter;

/// Scripts use this number only while a chapter is tried out, so it must not outlive a reload.
constexpr std::string_view TRIAL_VARIABLE = "trial";

// Consumes the number, so the version is the next thing to read. Both Read methods call it first,
// which means that a foreign file is refused before any field changes.
void CheckMagic(BinaryReader& reader, std::int32_t magic) {
    if (reader.ReadInt32() != magic) {
        throw Error("read file id error");
    }
}

}  // namespace

UserSaveData::UserSaveData(std::string path) {
    SetPath(std::move(path));
    Clear();
}

// The serial starts at 1, unlike the other numbers. The constructor relies on this method to give
// the inherited ids their first values.
void UserSaveData::Clear() {
    Serial = 1;
    Version.clear();
    DramaId = 0;
    EpisodeId = 0;
    StoryId = 0;
    LanguageId = 0;
    ChapterId = 0;
    CommandId = 0;
    SaveSlot = 0;
    Point = 0;
    LastPlayedAt.clear();
    SetDirty(false);
    Variables = {};
}

// Calling it again keeps the ids already collected.
void UserSaveData::EnableHistoryLog() {
    if (!HistoryTextIDs) {
        HistoryTextIDs.emplace();
    }
}

// A key the map lacks leaves the cleared value: without "command_id" the command is 0, which
// MergeEpisodeSave takes as a restart when the chapter is the same.
UserSaveData UserSaveData::Unpack(const MsgPack& map) {
    UserSaveData save;
    data::ForEachMember(map, [&save](const std::string& key, const MsgPack& value) {
        if (key == "drama_id") {
            save.DramaId = value.AsInt32();
        } else if (key == "episode_id") {
            save.EpisodeId = value.AsInt32();
        } else if (key == "story_id") {
            save.StoryId = value.AsInt32();
        } else if (key == "language_id") {
            save.LanguageId = value.AsInt32();
        } else if (key == "chapter_id") {
            save.ChapterId = value.AsInt32();
        } else if (key == "command_id") {
            save.CommandId = value.AsInt32();
        } else if (key == "save_slot") {
            save.SaveSlot = value.AsInt32();
        } else if (key == "point") {
            save.Point = value.AsInt32();
        } else if (key == "last_played_at") {
            save.LastPlayedAt = value.AsString();
        } else if (key == "serial") {
            save.Serial = value.AsInt32();
        } else if (key == "version") {
            save.Version = value.AsString();
        } else if (key == "data") {
            // The variables arrive as JSON text inside a string, not as a nested map.
            save.Variables.FromJson(value.AsString());
        }
    });
    return save;
}

// Nothing in the file marks where a field begins, so a changed order or type shifts all that
// follows. An added field belongs at the end, with a higher V and a version check in Read, as the
// variables have with 4 and the history with 5.
void UserSaveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(MagicID);
    writer.WriteInt32(V);
    writer.WriteInt32(DramaId);
    writer.WriteInt32(EpisodeId);
    writer.WriteInt32(StoryId);
    writer.WriteInt32(LanguageId);
    writer.WriteInt32(ChapterId);
    writer.WriteInt32(CommandId);
    writer.WriteInt32(SaveSlot);
    writer.WriteInt32(Point);
    writer.WriteString(LastPlayedAt);
    writer.WriteInt32(Serial);
    writer.WriteBool(IsDirty());
    writer.WriteString(Version);
    writer.WriteString(SaveJson(Variables));
    const std::vector<std::int32_t> none;
    // An absent history is written as a count of 0, and Read turns that count back into an absent
    // one.
    const std::vector<std::int32_t>& history = HistoryTextIDs ? *HistoryTextIDs : none;
    writer.WriteInt32(static_cast<std::int32_t>(history.size()));
    for (const std::int32_t id : history) {
        writer.WriteInt32(id);
    }
}

void UserSaveData::Read(BinaryReader& reader) {
    CheckMagic(reader, MagicID);
    // Every version is read as far as it goes, so that older files still open.
    const std::int32_t version = reader.ReadInt32();
    DramaId = reader.ReadInt32();
    EpisodeId = reader.ReadInt32();
    StoryId = reader.ReadInt32();
    LanguageId = reader.ReadInt32();
    ChapterId = reader.ReadInt32();
    CommandId = reader.ReadInt32();
    SaveSlot = reader.ReadInt32();
    Point = reader.ReadInt32();
    LastPlayedAt = reader.ReadString();
    Serial = reader.ReadInt32();
    SetDirty(reader.ReadBool());
    Version = reader.ReadString();
    // A version 3 file ends before this text, and the record then keeps the variables it had,
    // which are none in a new record.
    if (version >= 4) {
        const std::string json = reader.ReadString();
        // Emptied first, so that no variable from before the read can stay beside those of the
        // file.
        Variables = {};
        if (!Variables.FromJson(json)) {
            throw Error("the story variables are no JSON object: {}", json);
        }
    }
    if (version >= 5) {
        const std::int32_t count = reader.ReadInt32();
        if (count <= 0) {
            HistoryTextIDs.reset();
        } else {
            // The count comes from the file, so it is checked before memory is reserved by it.
            const size_t checked = reader.CheckCount(count, sizeof(std::int32_t));
            std::vector<std::int32_t>& history = HistoryTextIDs.emplace();
            history.reserve(checked);
            for (size_t i = 0; i < checked; ++i) {
                history.push_back(reader.ReadInt32());
            }
        }
    }
    // Done after the version checks, so it covers files of every version; a missing name changes
    // nothing.
    Variables.Variables.erase(std::string(TRIAL_VARIABLE));
}

// A snapshot: variables changed afterwards are not in the upload until this is called again. It
// uses the same SaveJson as Write, so equal variables give equal text in both places.
void UserSaveData::PrepareUpload() {
    Data = SaveJson(Variables);
}

UserDramaSaveData::UserDramaSaveData(std::string path) {
    SetPath(std::move(path));
}

void UserDramaSaveData::Clear() {
    DramaId = 0;
    NickName.clear();
    SetDirty(false);
    Version.clear();
}

// As with the episode record, a missing key leaves the field as the new record had it.
UserDramaSaveData UserDramaSaveData::Unpack(const MsgPack& map) {
    UserDramaSaveData save;
    data::ForEachMember(map, [&save](const std::string& key, const MsgPack& value) {
        if (key == "drama_id") {
            save.DramaId = value.AsInt32();
        } else if (key == "nickname") {
            save.NickName = value.AsString();
        } else if (key == "version") {
            save.Version = value.AsString();
        }
    });
    return save;
}

void UserDramaSaveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(MagicID);
    writer.WriteInt32(V);
    writer.WriteInt32(DramaId);
    writer.WriteString(NickName);
    writer.WriteBool(IsDirty());
    writer.WriteString(Version);
}

void UserDramaSaveData::Read(BinaryReader& reader) {
    CheckMagic(reader, MagicID);
    // Only the exact version is accepted here, so raising V would refuse the files written with
    // the number before, unless this check changes too.
    if (reader.ReadInt32() != V) {
        throw Error("unkown version");
    }
    DramaId = reader.ReadInt32();
    NickName = reader.ReadString();
    SetDirty(reader.ReadBool());
    Version = reader.ReadString();
}

}  // namespace quillora::episode
