/*
 * Maps ids to paths below one data root, and reads, writes, deletes and merges the records kept
 * there. Episode saves lie under drama, episode and slot, drama saves are one file per drama, and
 * backups add a chapter level between episode and slot. A load builds a record around its path and
 * then reads into it, so the record that comes back already knows where a later write goes. A
 * server reply enters through ResponseSaveData, which merges each save by way of the files. The
 * class holds no state of its own between calls.
 */
#include "episode/saves/save_files.h"

#include "api/api_define.h"
#include "content/resources/asset_paths.h"
#include "content/storage/file_util.h"
#include "platform/core/log.h"

namespace quillora::episode {
namespace {

using content::FileIOManager;

Path Persistent() {
    return FileIOManager::PersistentDataPath() / SaveFiles::USER_SAVE_DATA_ROOT;
}

// Plain decimal text, so an id can never bring a path separator into the folder names built from
// it.
std::string Id(std::int32_t id) {
    return std::to_string(id);
}

// The error_code overload answers false for a missing folder or a failed lookup instead of
// throwing, so such a folder is simply skipped.
void DeleteFolder(const Path& folder) {
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored)) {
        content::FileUtil::Delete(folder);
    }
}

}  // namespace

Path SaveFiles::SaveDataPath() {
    return Persistent() / USER_EPISODE_SAVE_DATA_DIRECTORY;
}

// The slot is the file itself, without an extension: drama 12, episode 3, slot 1 gives
// data/ep/12/3/1 below the persistent path.
Path SaveFiles::ToSaveDataPath(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) {
    return SaveDataPath() / Id(dramaId) / Id(episodeId) / Id(slot);
}

Path SaveFiles::DramaSaveDataPath() {
    return Persistent() / USER_DRAMA_SAVE_DATA_DIRECTORY;
}

Path SaveFiles::ToDramaSaveDataPath(std::int32_t dramaId) {
    return DramaSaveDataPath() / Id(dramaId);
}

Path SaveFiles::BackupPath() {
    return Persistent() / USER_SAVE_BACKUP_DIRECTORY;
}

// Holds one subfolder per chapter, so removing this folder drops the backups of the whole episode.
Path SaveFiles::ToBackupDirectory(std::int32_t dramaId, std::int32_t episodeId) {
    return BackupPath() / Id(dramaId) / Id(episodeId);
}

// The chapter comes before the slot: drama 12, episode 3, chapter 4, slot 1 gives
// data/bk/12/3/4/1.
Path SaveFiles::ToBackupPath(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId, std::int32_t slot) {
    return ToBackupDirectory(dramaId, episodeId) / Id(chapterId) / Id(slot);
}

std::optional<Path> SaveFiles::ToDramaAssetPath(std::string_view fileName, std::string_view packageName) {
    return content::PackageAssetPath(packageName, fileName);
}

std::optional<Path> SaveFiles::GetDramaManifestPath(std::string_view packageName, std::string_view hash) {
    return content::PackageManifestPath(packageName, hash);
}

bool SaveFiles::ExistAssets(std::string_view packageName) {
    const std::optional<Path> folder = content::PackageAssetFolder(packageName);
    std::error_code ignored;
    // A refused package name gives no folder, and the file system is then not asked at all.
    return folder && std::filesystem::is_directory(*folder, ignored);
}

void SaveFiles::DeleteAssets(std::string_view packageName) {
    if (const std::optional<Path> folder = content::PackageAssetFolder(packageName)) {
        DeleteFolder(*folder);
    }
}

bool SaveFiles::ReadData(content::IBinaryIOItem& item) {
    return FileIOManager::ReadBinary(item);
}

// The target is the path the item carries, so a record read from one place needs a new path before
// it is written to another.
bool SaveFiles::WriteData(const content::IBinaryIOItem& item) {
    // Something else in a record's place, such as a folder, would keep the record from landing.
    content::FileUtil::RemoveUnlessFile(Path(item.Path()));
    return FileIOManager::WriteBinary(item);
}

// The path is set before the read because ReadData gets nothing but the item. A record whose read
// failed is dropped as a whole.
std::shared_ptr<UserSaveData> SaveFiles::LoadSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) {
    auto save = std::make_shared<UserSaveData>(ToSaveDataPath(dramaId, episodeId, slot).string());
    return ReadData(*save) ? save : nullptr;
}

std::shared_ptr<UserSaveData> SaveFiles::LoadSaveDataCreateIfMissing(std::int32_t dramaId, std::int32_t episodeId,
                                                                     std::int32_t slot) {
    if (std::shared_ptr<UserSaveData> save = LoadSaveData(dramaId, episodeId, slot)) {
        return save;
    }
    // This record exists only in memory until a caller writes it. Its chapter stays 0, which makes
    // MergeEpisodeSave treat it as standing in another chapter than a server save at chapter 1 or
    // later.
    auto save = std::make_shared<UserSaveData>(ToSaveDataPath(dramaId, episodeId, slot).string());
    save->DramaId = dramaId;
    save->EpisodeId = episodeId;
    save->SaveSlot = slot;
    return save;
}

// Reads the whole record instead of looking for the file, so a file that does not read counts as
// no save.
bool SaveFiles::ExistsSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) {
    return LoadSaveData(dramaId, episodeId, slot) != nullptr;
}

std::shared_ptr<UserDramaSaveData> SaveFiles::LoadDramaSaveData(std::int32_t dramaId) {
    auto save = std::make_shared<UserDramaSaveData>(ToDramaSaveDataPath(dramaId).string());
    return ReadData(*save) ? save : nullptr;
}

std::shared_ptr<UserDramaSaveData> SaveFiles::LoadDramaSaveDataCreateIfMissing(std::int32_t dramaId) {
    if (std::shared_ptr<UserDramaSaveData> save = LoadDramaSaveData(dramaId)) {
        return save;
    }
    auto save = std::make_shared<UserDramaSaveData>(ToDramaSaveDataPath(dramaId).string());
    save->DramaId = dramaId;
    return save;
}

bool SaveFiles::ExistsBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                 std::int32_t slot) {
    UserSaveData backup(ToBackupPath(dramaId, episodeId, chapterId, slot).string());
    return ReadData(backup);
}

void SaveFiles::WriteBackupData(const UserSaveData& data) {
    // The path comes from the record's own ids, so these must be filled in before the call.
    const Path path = ToBackupPath(data.DramaId, data.EpisodeId, data.ChapterId, data.SaveSlot);
    content::FileUtil::RemoveUnlessFile(path);
    FileIOManager::WriteBinary(path, [&data](content::BinaryWriter& writer) { data.Write(writer); });
}

bool SaveFiles::CopyBackupToSaveIfExists(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                         std::int32_t slot) {
    UserSaveData backup(ToBackupPath(dramaId, episodeId, chapterId, slot).string());
    // The ids inside the file are compared with those that made the path, so a backup lying in the
    // wrong folder never replaces a save.
    if (!ReadData(backup) || backup.DramaId != dramaId || backup.EpisodeId != episodeId ||
        backup.ChapterId != chapterId || backup.SaveSlot != slot) {
        return false;
    }
    // Without the new path, WriteData would write the record back over the backup it came from.
    backup.SetPath(ToSaveDataPath(dramaId, episodeId, slot).string());
    WriteData(backup);
    return true;
}

void SaveFiles::DeleteSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) {
    FileIOManager::Delete(ToSaveDataPath(dramaId, episodeId, slot));
}

void SaveFiles::DeleteDramaSaveData(std::int32_t dramaId) {
    FileIOManager::Delete(ToDramaSaveDataPath(dramaId));
}

// The number of arguments picks the overload: three remove the episode's whole backup folder, four
// a single file.
void SaveFiles::DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t /*slot*/) {
    DeleteFolder(ToBackupDirectory(dramaId, episodeId));
}

void SaveFiles::DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                 std::int32_t slot) {
    FileIOManager::Delete(ToBackupPath(dramaId, episodeId, chapterId, slot));
}

void SaveFiles::DeleteAllSaveData() {
    DeleteFolder(DramaSaveDataPath());
    DeleteFolder(SaveDataPath());
    DeleteFolder(BackupPath());
}

// Either list may be absent from the reply; the other is still merged.
void SaveFiles::ResponseSaveData(const MsgPack& reply, std::shared_ptr<UserDramaSaveData>& loadedDramaSave) {
    Log::Info("ResponseSaveData");
    if (const MsgPack* episodeSaves = reply.Find(api::ApiDefine::US_EPISODE_DATA)) {
        for (const MsgPack& map : episodeSaves->AsArray()) {
            MergeEpisodeSave(UserSaveData::Unpack(map));
        }
    }
    if (const MsgPack* dramaSaves = reply.Find(api::ApiDefine::US_DRAMA_DATA)) {
        for (const MsgPack& map : dramaSaves->AsArray()) {
            const UserDramaSaveData server = UserDramaSaveData::Unpack(map);
            loadedDramaSave = LoadDramaSaveDataCreateIfMissing(server.DramaId);
            if (loadedDramaSave->DramaId == server.DramaId) {
                // The server's nickname always wins.
                loadedDramaSave->NickName = server.NickName;
                // Only the nickname was taken over, so the version text and the dirty flag go back
                // as the local file had them.
                WriteData(*loadedDramaSave);
            }
        }
    }
}

// There are three outcomes. In another chapter, the server's place is taken over; in the same
// chapter with command 0, the chapter is restarted; otherwise the local file stays as it is.
void SaveFiles::MergeEpisodeSave(const UserSaveData& server) {
    std::shared_ptr<UserSaveData> local = LoadSaveData(server.DramaId, server.EpisodeId, server.SaveSlot);
    // Noted before `local` is replaced by a fresh record, since afterwards a missing save looks
    // like one that was read.
    const bool localRead = local != nullptr;
    if (!local) {
        local = LoadSaveDataCreateIfMissing(server.DramaId, server.EpisodeId, server.SaveSlot);
    }
    // A file whose own ids disagree with its path is left alone. A fresh record passes, as it was
    // just given these ids.
    if (local->DramaId != server.DramaId || local->EpisodeId != server.EpisodeId) {
        return;
    }
    if (local->ChapterId != server.ChapterId) {
        local->EpisodeId = server.EpisodeId;
        local->StoryId = server.StoryId;
        local->ChapterId = server.ChapterId;
        local->LanguageId = server.LanguageId;
        local->CommandId = server.CommandId;
        local->SaveSlot = server.SaveSlot;
        local->LastPlayedAt = server.LastPlayedAt;
        local->Serial = server.Serial;
        local->Version = server.Version;
        // One behind the chapter, so IsReachChapterEnd answers false: a server save in chapter 3
        // gives 2.
        local->Point = server.ChapterId - 1;
        // The local variables are the truth, except when there are none and the server's play is under way: then
        // only the server's copy knows what the player chose.
        if (!localRead && (server.ChapterId > 1 || server.CommandId > 1)) {
            local->Variables = server.Variables;
        }
        // The ids of shown lines belong to one chapter's script.
        if (local->HistoryTextIDs) {
            local->HistoryTextIDs->clear();
        }
        WriteData(*local);
        // Only a save at command 1 can serve as the chapter's starting point; a backup taken at
        // command 7 would send a later restart into the middle.
        if (local->CommandId == 1) {
            WriteBackupData(*local);
        }
        return;
    }
    if (server.CommandId == 0) {
        // The server restarted the chapter: go back to the variables the chapter began with.
        CopyBackupToSaveIfExists(server.DramaId, server.EpisodeId, server.ChapterId, server.SaveSlot);
        // Read again from the file, because the copy changed the file while `local` still holds
        // the earlier state. When no backup matched, this is the present save with its present
        // variables.
        std::shared_ptr<UserSaveData> restored =
            LoadSaveDataCreateIfMissing(server.DramaId, server.EpisodeId, server.SaveSlot);
        restored->CommandId = 1;
        restored->Serial = server.Serial;
        restored->LastPlayedAt = server.LastPlayedAt;
        restored->Point = server.ChapterId - 1;
        WriteData(*restored);
    }
}

}  // namespace quillora::episode
