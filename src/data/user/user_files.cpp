// The user files of UserDataManager: the status, the local settings and the analytics queue.

#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "data/analytics/analytics_helper.h"
#include "data/editor_mode.h"
#include "data/user/user_data_manager.h"
#include "platform/core/log.h"

namespace quillora::data {

using content::FileIOManager;

Path UserDataManager::UserDataRootPath() {
    return FileIOManager::PersistentDataPath() / USER_DATA_DIRECTORY;
}

Path UserDataManager::UserStatusDataPath() {
    return UserDataRootPath() / USER_STATUS_DATA_KEY;
}

// Unlike the other path methods this one touches the disk, and it does so for loading as well as
// for saving.
Path UserDataManager::UserLocalDataPath() {
    const Path path = UserDataRootPath() / USER_LOCAL_DATA_KEY;
    content::FileUtil::CreateDirectoryIfNotExist(path);
    return path;
}

Path UserDataManager::AnalyticsDataPath() {
    return UserDataRootPath() / USER_ANALYTICS_DATA_KEY;
}

void UserDataManager::LoadUserStatusData() {
    const Path path = UserStatusDataPath();
    // Reads into the existing status, so a missing file leaves what is in memory.
    if (FileIOManager::Exists(path) &&
        !FileIOManager::ReadBinary(path, [this](content::BinaryReader& reader) { UserStatus().Read(reader); })) {
        Log::Warning("The user status in {} is damaged", path.string());
    }
}

void UserDataManager::SaveUserStatusData() {
    const Path path = UserStatusDataPath();
    // Goes through UserStatus(), so saving before anything was loaded writes a file of defaults.
    if (!FileIOManager::WriteBinary(path, [this](content::BinaryWriter& writer) { UserStatus().Write(writer); })) {
        Log::Warning("The user status could not be written to {}", path.string());
    }
}

void UserDataManager::LoadUserLocalData() {
    const Path path = UserLocalDataPath();
    // In editor mode the file is passed over and the defaults below apply.
    if (!IsInEditorMode() && FileIOManager::Exists(path)) {
        try {
            // The record is built completely before it is assigned, so an error halfway cannot
            // leave m_local partly read.
            m_local = UserLocalData::FromJson(Json::Parse(AsText(ReadFile(path))));
            return;
        } catch (const std::exception& error) {
            Log::Warning("The settings in {} are unreadable, so the defaults apply: {}", path.string(), error.what());
        }
    }
    m_local = UserLocalData();
}

void UserDataManager::SaveUserLocalData() {
    // Keeps the editor from overwriting the settings file, just as loading there does not read it.
    if (IsInEditorMode()) {
        return;
    }
    const Path path = UserLocalDataPath();
    if (!FileIOManager::Write(path, AsBytes(m_local.ToJson().ToJson()))) {
        Log::Warning("The settings could not be written to {}", path.string());
    }
}

// Removes the folder that holds all three user files. The records in memory stay, so a later save
// writes them again.
void UserDataManager::DeleteUserData() {
    content::FileUtil::Delete(UserDataRootPath());
}

// Made on demand, because in editor mode LoadAnalyticsData returns before it creates a queue.
AnalyticsData& UserDataManager::Analytics() {
    if (!m_analytics) {
        m_analytics = std::make_unique<AnalyticsData>();
    }
    return *m_analytics;
}

void UserDataManager::LoadAnalyticsData() {
    if (IsInEditorMode()) {
        return;
    }
    const Path path = AnalyticsDataPath();
    // Filled apart from m_analytics and handed over at the end, so the old queue stays until the
    // new one is settled.
    auto queue = std::make_unique<AnalyticsData>();
    if (FileIOManager::Exists(path)) {
        if (!FileIOManager::ReadBinary(path, [&queue](content::BinaryReader& reader) { queue->Read(reader); })) {
            Log::Warning("The analytics queue in {} is unreadable", path.string());
            // A read that broke off may have left some records in the list; they are discarded
            // rather than sent.
            queue->list.clear();
        } else if (AnalyticsHelper::ValidateSize(*queue)) {
            // A queue this large would take many requests to send; its records are given up.
            Log::Warning("The analytics queue in {} holds too much, and was dropped", path.string());
            queue->list.clear();
        }
    }
    // Reached on every path outside editor mode, so the previous queue is replaced even when there
    // is no file.
    m_analytics = std::move(queue);
}

void UserDataManager::SaveAnalyticsData() {
    if (IsInEditorMode()) {
        return;
    }
    const Path path = AnalyticsDataPath();
    if (!FileIOManager::WriteBinary(path, [this](content::BinaryWriter& writer) { Analytics().Write(writer); })) {
        Log::Warning("The analytics queue could not be written to {}", path.string());
    }
}

}  // namespace quillora::data
