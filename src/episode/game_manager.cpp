/*
 * Holds the state of the running play and moves it between memory, the save files, the user's
 * local data and the server. Creation installs the play bridge and empties the three records, and
 * LoadComponents later puts a command engine under the play root. During a chapter the save
 * methods change the shared LoadedSaveData, and the upload methods hand it to the API manager
 * together with the drama save. The manifest lookups read their position from that same save, so
 * they find nothing until both the save and the manifest are set. OnUpdate works apart from this
 * and turns a change of orientation into a callback.
 */
#include "episode/game_manager.h"

#include "api/api_manager.h"
#include "app/standalone_config_asset.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/assets/asset_plan.h"
#include "episode/play/play_bridge.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"
#include "ui/templates/template_manager.h"

namespace quillora::episode {
namespace {

constexpr std::string_view WRAP_NAME = "Wrap";
constexpr std::string_view ENGINE_NAME = "engine";
constexpr const char* LAST_PLAYED_FORMAT = "%Y-%m-%d %H:%M:%S";

}  // namespace

void GameManager::Describe(ComponentType<GameManager>& type) {
    type.Method("Next", &GameManager::Next)
        .Method("Pause", &GameManager::Pause)
        .Method("Auto", &GameManager::Auto)
        .Method("AutoNormal", &GameManager::AutoNormal)
        .Method("AutoStop", &GameManager::AutoStop)
        .Method("BackToHome", &GameManager::BackToHome);
}
REGISTER_COMPONENT(GameManager, Component);

void GameManager::OnCreate() {
    // A duplicate leaves before Install and Init, so it neither installs the bridge again nor
    // reconfigures the templates.
    if (RemoveIfDuplicate()) {
        return;
    }
    PlayBridge::Install();
    Init();
}

// Empties only the records: the manifest, the engine handle and the in-game flag keep their
// values.
void GameManager::Init() {
    LoadedDramaData = nullptr;
    LoadedSaveData = nullptr;
    LoadedDramaSaveData = nullptr;
    ConfigureTemplates();
}

void GameManager::ConfigureTemplates() {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const data::LanguageMasterDataPtr language = master ? master->CurrentLanguage() : nullptr;
    ui::TemplateManager::ConfigureTemplates(app::StandaloneConfigAsset::ApplicationIdentifier(),
                                            language ? language->isoName.value_or("") : std::string());
}

Handle<Object> GameManager::Wrap() const {
    return FindObject(WRAP_NAME);
}

// May be called again for a new scene: an engine object or component that exists is reused, and
// only the bridge is made anew. Without a play root the handle is emptied, so Engine() does not go
// on answering with an earlier one.
void GameManager::LoadComponents() {
    const Handle<Object> wrap = Wrap();
    if (!wrap) {
        m_engine = {};
        return;
    }
    Handle<Object> engineObject = wrap->Find(ENGINE_NAME);
    if (!engineObject) {
        engineObject = Object::Create(std::string(ENGINE_NAME), *wrap);
    }
    m_engine = engineObject->GetComponent<engine::CommandEngine>();
    if (!m_engine) {
        m_engine = engineObject->AddComponent<engine::CommandEngine>();
    }
    m_engine->SetPlay(std::make_shared<PlayBridge>());
}

// The member flag is set even when there is no user manager; only the stored copy depends on one.
// SetOutGameFlg clears the flag alone, so the last played ids outlive the play.
void GameManager::SetInGameFlg(const UserSaveData& save) {
    m_isInGame = true;
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        data::UserLocalData& local = user->UserLocal();
        local.InGame = true;
        local.LastPlayedDramaId = save.DramaId;
        local.LastPlayedEpisodeId = save.EpisodeId;
        user->SaveUserLocalData();
    }
}

void GameManager::SetOutGameFlg() {
    m_isInGame = false;
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->UserLocal().InGame = false;
        user->SaveUserLocalData();
    }
}

void GameManager::SaveGame(int commandId) {
    // Without a save or manifest, or with an engine version other than VERSION_1, the record keeps
    // its old position and nothing is written.
    if (!LoadedSaveData || !m_manifest || m_manifest->Engine.VersionNumber() != engine::EngineVersion::VERSION_1) {
        return;
    }
    LoadedSaveData->CommandId = commandId;
    LoadedSaveData->LastPlayedAt = Clock::LocalTimeText(LAST_PLAYED_FORMAT);
    SaveFiles::WriteData(*LoadedSaveData);
}

void GameManager::AppendHistory(int commandId) {
    // A save without a history list stays without one. The id is added in memory only; this method
    // writes no file.
    if (LoadedSaveData && LoadedSaveData->HistoryTextIDs) {
        LoadedSaveData->HistoryTextIDs->push_back(commandId);
    }
}

void GameManager::ReachChapterEnd() {
    if (!LoadedSaveData) {
        return;
    }
    // Unlike SaveGame, this needs no manifest and leaves CommandId where the last autosave put it.
    LoadedSaveData->Point = LoadedSaveData->ChapterId;
    SaveFiles::WriteData(*LoadedSaveData);
}

bool GameManager::IsEndEpisode() const {
    if (!LoadedSaveData || !m_manifest) {
        return true;
    }
    const EpisodeManifest* episode = m_manifest->FindEpisode(LoadedSaveData->StoryId);
    // The next chapter is sought by id: at chapter 3 of 1, 2 and 3, the search for 4 finds nothing
    // and the episode is over. A missing episode, save or manifest counts as the end too.
    return !episode || !episode->FindChapter(LoadedSaveData->ChapterId + 1);
}

void GameManager::UpdateRemoteUserData() {
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        if (LoadedSaveData) {
            LoadedSaveData->PrepareUpload();
        }
        api->RequestSaveUserData(LoadedSaveData, LoadedDramaSaveData);
    }
}

void GameManager::RequestSaveData(Action cbSuccess, Action cbFailed) {
    if (LoadedSaveData &&
        SaveFiles::ExistsSaveData(LoadedSaveData->DramaId, LoadedSaveData->EpisodeId, LoadedSaveData->SaveSlot)) {
        // The autosave never marks the save, so without this the play since the last upload would be lost.
        LoadedSaveData->SetDirty(true);
    }
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        // With no API manager the failure callback runs before this method returns, and a save
        // marked above stays marked. The test is needed because calling an empty std::function
        // throws.
        if (cbFailed) {
            cbFailed();
        }
        return;
    }
    if (LoadedSaveData) {
        LoadedSaveData->PrepareUpload();
    }
    api->RequestSaveUserData(LoadedSaveData, LoadedDramaSaveData, std::move(cbSuccess), std::move(cbFailed));
}

void GameManager::ResponseSaveData(const MsgPack& reply) {
    SaveFiles::ResponseSaveData(reply, LoadedDramaSaveData);
}

const EpisodeManifest* GameManager::GetEpisodeManifest() const {
    if (!m_manifest || !LoadedSaveData) {
        return nullptr;
    }
    const std::int32_t position = LoadedSaveData->StoryId;
    // StoryId is a place counted from 1, so 1 means Episodes[0], and with three episodes both 0
    // and 4 give null. Zero must be caught here, since it would pass the size test and then wrap
    // round to a huge index.
    if (position < 1 || static_cast<size_t>(position) > m_manifest->Episodes.size()) {
        return nullptr;
    }
    return &m_manifest->Episodes[static_cast<size_t>(position - 1)];
}

const ChapterManifest* GameManager::GetChapterManifest() const {
    const EpisodeManifest* episode = GetEpisodeManifest();
    if (!episode) {
        return nullptr;
    }
    // LoadedSaveData needs no test of its own, because GetEpisodeManifest answers null without it.
    const std::int32_t position = LoadedSaveData->ChapterId;
    if (position < 1 || static_cast<size_t>(position) > episode->Chapters.size()) {
        return nullptr;
    }
    return &episode->Chapters[static_cast<size_t>(position - 1)];
}

std::vector<AssetManifest> GameManager::GetAllOtherAssets() const {
    const EpisodeManifest* episode = GetEpisodeManifest();
    const ChapterManifest* chapter = GetChapterManifest();
    return episode && chapter ? AssetPlan::LaterChapterAssets(*episode, *chapter) : std::vector<AssetManifest>{};
}

void GameManager::OnUpdate() {
    // The watch needs no window of its own: without one nothing can have turned.
    const Window* window = Runtime::Current().Find<Window>();
    if (!window) {
        return;
    }
    const Orientation orientation = ResolveOrientation(window->DeviceOrientation(), window->Width(), window->Height());
    if (orientation != m_orientation) {
        // Stored outside a play as well, so a turn made on another screen is not reported late
        // when a play begins.
        m_orientation = orientation;
        if (m_isInGame && m_deviceRotateCB) {
            m_deviceRotateCB();
        }
    }
}

}  // namespace quillora::episode
