#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "episode/saves/save_records.h"
#include "platform/core/files.h"

namespace quillora::episode {

/// The save tree and the drama caches on the device: where each save, backup, asset and manifest lies, how they are
/// read, written and deleted, and how the server's copies of the saves are merged into the local files.
///
/// Package names and file names come from the server and from downloaded manifests, so a path is only made of them
/// when both are plain file names, as `content::IsPlainFileName` has it.
class SaveFiles {
public:
    static constexpr std::string_view USER_SAVE_DATA_ROOT = "data";
    static constexpr std::string_view USER_EPISODE_SAVE_DATA_DIRECTORY = "ep";
    static constexpr std::string_view USER_DRAMA_SAVE_DATA_DIRECTORY = "dm";
    static constexpr std::string_view USER_SAVE_BACKUP_DIRECTORY = "bk";

    static constexpr std::int32_t DEFAULT_SAVE_SLOT = 1;
    static constexpr std::int32_t TEMPORARY_SLOT = 0;

    static Path SaveDataPath();
    static Path ToSaveDataPath(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot);
    static Path DramaSaveDataPath();
    static Path ToDramaSaveDataPath(std::int32_t dramaId);
    static Path BackupPath();
    static Path ToBackupDirectory(std::int32_t dramaId, std::int32_t episodeId);
    static Path ToBackupPath(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId, std::int32_t slot);

    /// The cached asset, or nothing when the package or the file name is no plain file name.
    static std::optional<Path> ToDramaAssetPath(std::string_view fileName, std::string_view packageName);
    static std::optional<Path> GetDramaManifestPath(std::string_view packageName, std::string_view hash);
    /// False for a package name that is no plain file name.
    static bool ExistAssets(std::string_view packageName);
    /// Removes the package's asset folder; a package name that is no plain file name touches nothing.
    static void DeleteAssets(std::string_view packageName);

    static bool ReadData(content::IBinaryIOItem& item);
    static bool WriteData(const content::IBinaryIOItem& item);

    /// Null when the file is missing or does not read.
    static std::shared_ptr<UserSaveData> LoadSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot);
    /// A save that does not read gives a cleared record with these ids, so that nothing half-read is used.
    static std::shared_ptr<UserSaveData> LoadSaveDataCreateIfMissing(std::int32_t dramaId, std::int32_t episodeId,
                                                                     std::int32_t slot);
    static bool ExistsSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot);
    static std::shared_ptr<UserDramaSaveData> LoadDramaSaveData(std::int32_t dramaId);
    static std::shared_ptr<UserDramaSaveData> LoadDramaSaveDataCreateIfMissing(std::int32_t dramaId);

    static bool ExistsBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                 std::int32_t slot);
    /// Writes the record under its chapter's backup; its own path stays.
    static void WriteBackupData(const UserSaveData& data);
    /// Puts the chapter's backup in place of the save when it reads and carries exactly these ids.
    static bool CopyBackupToSaveIfExists(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                         std::int32_t slot);

    static void DeleteSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot);
    static void DeleteDramaSaveData(std::int32_t dramaId);
    /// The backups of every chapter and every slot of the episode: `slot` is not looked at.
    static void DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot);
    static void DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t chapterId,
                                 std::int32_t slot);
    static void DeleteAllSaveData();

    /// Merges the episode saves under "050005" and the drama saves under "050014" of a reply into the files. The
    /// loaded drama save is replaced by each drama save merged; the loaded episode save is never touched, so a caller
    /// that goes on playing reads the file again.
    static void ResponseSaveData(const MsgPack& reply, std::shared_ptr<UserDramaSaveData>& loadedDramaSave);
    static void MergeEpisodeSave(const UserSaveData& server);
};

}  // namespace quillora::episode
