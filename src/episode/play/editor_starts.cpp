// The starts of a play that do not come from the server's episode road: a manifest or a bare script handed over by
// the story editor, and a chapter fetched from a local content server. All of them play under drama 0.

#include "canvas/runtime/canvas_manager.h"
#include "canvas/scene/canvas_data.h"
#include "content/download/download_manager.h"
#include "content/resources/resources_provider.h"
#include "devtools/remote/local_server.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "gameui/screens/loading_ui.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::episode {
namespace {

/// Editor plays belong to no drama of the server.
constexpr std::int32_t EDITOR_DRAMA = 0;

/// A drama record of the manifest's package and episodes, each episode known only by its id.
data::DramaMasterDataPtr DramaOf(const QuilloraManifest& manifest) {
    auto drama = std::make_shared<data::DramaMasterData>();
    drama->DramaId = EDITOR_DRAMA;
    drama->PackageName = manifest.PackageName;
    for (const EpisodeManifest& episode : manifest.Episodes) {
        auto record = std::make_shared<data::EpisodeMasterData>();
        record->EpisodeId = episode.EpisodeId;
        drama->EpisodeList.push_back(std::move(record));
    }
    return drama;
}

}  // namespace

Routine GameManager::StartOnLocalServer(std::string /*ipaddress*/, std::string /*langCode*/, int /*episode*/,
                                        int /*chapter*/, int /*commandID*/, int /*slot*/) {
    // A remote play would need the drama's manifest from the local server, and nothing here fetches it.
    co_return;
}

Task<bool> GameManager::DownloadFromLocalServer(std::string ipaddress, int episode, int chapter, int commandID,
                                                std::string manifest, int slot) {
    const QuilloraManifest parsed = QuilloraManifest::Parse(manifest, "local server manifest");
    std::vector<AssetManifest> assets;
    if (const EpisodeManifest* found = parsed.FindEpisode(episode)) {
        if (const ChapterManifest* wanted = found->FindChapter(chapter)) {
            assets = wanted->Assets;
        }
    }
    if (!co_await DownloadAssetsFromLocalServer(ipaddress, parsed.PackageName, std::move(assets))) {
        co_return false;
    }
    data::DramaMasterDataPtr drama = DramaOf(parsed);
    // The chapter list finds the server's address here.
    drama->title = ipaddress;
    std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveDataCreateIfMissing(EDITOR_DRAMA, episode, slot);
    save->StoryId = episode;
    save->ChapterId = chapter;
    save->CommandId = commandID;
    StartGame(std::move(drama), std::move(save), std::move(manifest), std::nullopt);
    co_return true;
}

Task<bool> GameManager::DownloadAssetsFromLocalServer(std::string ipaddress, std::string packageName,
                                                      std::vector<AssetManifest> assets) {
    std::vector<devtools::LocalServerAsset> wanted;
    wanted.reserve(assets.size());
    for (AssetManifest& asset : assets) {
        wanted.push_back({std::move(asset.Path), std::move(asset.Hash)});
    }
    co_return co_await devtools::DownloadAssetsFromLocalServer(std::move(ipaddress), std::move(packageName),
                                                               std::move(wanted));
}

void GameManager::StartWithManifest(const std::string& manifest, int episode, int chapter, int commandID, int slot) {
    const QuilloraManifest parsed = QuilloraManifest::Parse(manifest, "editor manifest");
    std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveDataCreateIfMissing(EDITOR_DRAMA, episode, slot);
    save->ChapterId = chapter;
    save->StoryId = episode;
    save->CommandId = commandID;
    StartGame(DramaOf(parsed), std::move(save), manifest, std::nullopt);
}

void GameManager::StartWithScript(const std::string& script, const std::string& canvasURL, int commandID, int slot) {
    if (script.empty()) {
        return;
    }
    // The canvas goes on the stage once the story scene is there; here it is only read, so that a canvas that does
    // not read starts nothing.
    if (!canvasURL.empty()) {
        canvas::CanvasData canvas;
        bool readable = false;
        try {
            readable = canvas.Load(canvasURL);
        } catch (const std::exception& error) {
            Log::Warning("The canvas scene {} is not valid: {}", canvasURL, error.what());
        }
        if (!readable) {
            Log::Warning("Not starting the script: its canvas {} does not read", canvasURL);
            return;
        }
    }
    auto drama = std::make_shared<data::DramaMasterData>();
    drama->DramaId = EDITOR_DRAMA;
    drama->PackageName = EDITOR_PACKAGE;
    std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveDataCreateIfMissing(EDITOR_DRAMA, 1, slot);
    save->CommandId = commandID;
    StartGame(std::move(drama), std::move(save), std::nullopt, script, canvasURL);
}

Routine GameManager::StartInEditorMode(std::string manifest) {
    // The story scene's modules hear the script only from their first frame on.
    co_await NextFrame();
    try {
        m_manifest = std::make_shared<const QuilloraManifest>(QuilloraManifest::Parse(manifest, "editor manifest"));
    } catch (const std::exception& error) {
        // The play goes on with the manifest it had, if any.
        Log::Warning("{}", error.what());
    }
    if (m_manifest && m_engine) {
        m_engine->SetEngineVersionText(m_manifest->Engine.Version);
    }
    const ChapterManifest* chapter = m_manifest && LoadedSaveData ? GetChapterManifest() : nullptr;
    if (!chapter) {
        Log::Error("the editor's manifest has no chapter {} in episode {}",
                   LoadedSaveData ? LoadedSaveData->ChapterId : 0, LoadedSaveData ? LoadedSaveData->StoryId : 0);
        Stop();
        co_return;
    }
    if (!canvas::CanvasManager::Load(chapter->Canvas)) {
        Log::Warning("The chapter's canvas {} did not load", chapter->Canvas);
    }
    const AssetManifest* asset = m_manifest->GetAsset(chapter->Path);
    if (!asset) {
        Log::Warning("{}: the chapter's script is no asset of the editor's manifest", chapter->Path);
        co_return;
    }
    Log::Info("ResourcesProvider.LoadText.path: {}", asset->Path);
    const std::string text = content::ResourcesProvider::LoadText(asset->Path).value_or("");
    Log::Info("ResourcesProvider.LoadText.text: {}", text);
    // Nothing is downloaded for the editor, so the loading window has nothing to show.
    if (const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance(); ui && ui->Loading) {
        ui->Loading->Owner().SetActive(false);
    }
    StartGameV1(text, asset->Hash, asset->Path);
}

Routine GameManager::StartInEditorWithScript(std::string script, std::string hash) {
    co_await NextFrame();
    StartGameV1(script, hash);
}

}  // namespace quillora::episode
