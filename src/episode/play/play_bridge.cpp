/*
 * Forwards calls from the story engine, the request layer and the resource source to whichever
 * GameManager is current. A forwarding method looks the manager up anew and, without one, returns
 * a neutral value such as null, 0 or an empty optional. Metrics and save deletions go straight to
 * their own stores and need no manager. Install registers separate bridge objects, which works
 * because a bridge holds no state.
 */
#include "episode/play/play_bridge.h"

#include "content/resources/resource_meta.h"
#include "data/analytics/analytics_data.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "platform/core/runtime.h"

namespace quillora::episode {
namespace {

Handle<GameManager> Manager() {
    return GameManager::Instance();
}

}  // namespace

// An existing registration is kept. ResourceMeta is set only together with ResourcesProvider, so
// both share one provider; if a resource source is already installed, neither is touched.
void PlayBridge::Install() {
    Runtime& runtime = Runtime::Current();
    if (!runtime.Find<api::EpisodePlay>()) {
        runtime.Provide<api::EpisodePlay>(std::make_shared<PlayBridge>());
    }
    if (!content::ResourcesProvider::Provider()) {
        auto provider = std::make_shared<content::GameResProvider>(std::make_shared<PlayBridge>());
        content::ResourcesProvider::SetProvider(provider);
        content::ResourceMeta::SetProvider(provider);
    }
}

// The teardown in InitAllObjects leaves LoadedSaveData in place, so true means a save is held, not
// that a play is running.
bool PlayBridge::HasLoadedSave() const {
    const Handle<GameManager> manager = Manager();
    return manager && manager->LoadedSaveData;
}

// The pointer leads into the loaded save and lives no longer than that save does. Fetch it again
// after a new play may have started.
engine::Expressions* PlayBridge::Variables() {
    const Handle<GameManager> manager = Manager();
    return manager && manager->LoadedSaveData ? &manager->LoadedSaveData->Variables : nullptr;
}

void PlayBridge::AppendHistory(int commandId) {
    if (const Handle<GameManager> manager = Manager()) {
        manager->AppendHistory(commandId);
    }
}

void PlayBridge::SaveGame(int commandId) {
    if (const Handle<GameManager> manager = Manager()) {
        manager->SaveGame(commandId);
    }
}

void PlayBridge::EndChapter(bool forEpisodeEnd) {
    if (const Handle<GameManager> manager = Manager()) {
        manager->EndChapter(forEpisodeEnd);
    }
}

void PlayBridge::JumpToChapter(const std::string& episodeName, const std::string& chapterName) {
    if (const Handle<GameManager> manager = Manager()) {
        manager->JumpToChapter(episodeName, chapterName);
    }
}

void PlayBridge::JumpCommand(int commandId) {
    if (const Handle<GameManager> manager = Manager()) {
        manager->JumpCommand(commandId);
    }
}

void PlayBridge::AutoStop() {
    if (const Handle<GameManager> manager = Manager()) {
        manager->AutoStop();
    }
}

std::string PlayBridge::PlayerName() const {
    const Handle<GameManager> manager = Manager();
    return manager ? manager->PlayerName() : std::string();
}

void PlayBridge::PushMetric(const std::string& key, const std::string& value) {
    data::MetricsAnalyticsData::PushData(key, value);
}

bool PlayBridge::TakeChoiceMade() {
    // The choice menu raises the flag in the local settings when the player picks an option.
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // Reading the flag also lowers it, so one pick is reported once; a second call returns false
    // until the flag is raised again.
    return user && std::exchange(user->UserLocal().IsChoiced, false);
}

std::int32_t PlayBridge::CurrentEpisodeId() const {
    const Handle<GameManager> manager = Manager();
    return manager ? manager->CurrentEpisodeId() : 0;
}

void PlayBridge::ResponseSaveData(const MsgPack& reply) {
    if (const Handle<GameManager> manager = Manager()) {
        manager->ResponseSaveData(reply);
    } else {
        // The reply is handed to SaveFiles even without a play. The local pointer only fills the
        // parameter and is dropped on return.
        std::shared_ptr<UserDramaSaveData> ignored;
        SaveFiles::ResponseSaveData(reply, ignored);
    }
}

void PlayBridge::DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) {
    SaveFiles::DeleteBackupData(dramaId, episodeId, slot);
}

void PlayBridge::DeleteSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) {
    SaveFiles::DeleteSaveData(dramaId, episodeId, slot);
}

std::optional<std::string> PlayBridge::PackageName() const {
    const Handle<GameManager> manager = Manager();
    if (!manager || !manager->Manifest()) {
        return std::nullopt;
    }
    return manager->Manifest()->PackageName;
}

// Empty when there is no manager, no manifest, or no such path in the manifest. Otherwise the hash
// is copied, so it outlives the manifest.
std::optional<std::string> PlayBridge::FindHash(const std::string& assetPath) const {
    const Handle<GameManager> manager = Manager();
    const AssetManifest* asset = manager && manager->Manifest() ? manager->Manifest()->GetAsset(assetPath) : nullptr;
    return asset ? std::optional(asset->Hash) : std::nullopt;
}

}  // namespace quillora::episode
