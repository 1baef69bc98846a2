// The start and the end of a play: permission from the server, the story scene, and the teardown.

#include "api/api_manager.h"
#include "app/app_manager.h"
#include "canvas/runtime/canvas_manager.h"
#include "content/audio/audio_manager.h"
#include "content/audio/sound_system.h"
#include "content/cache/shared_sounds.h"
#include "content/cache/shared_textures.h"
#include "content/download/download_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/state/scene_state.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "gameui/screens/loading_ui.h"
#include "platform/core/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::episode {
namespace {

constexpr float STOP_ALL_FADE = 0.5f;
constexpr float MUSIC_STOP_FADE = 0.3f;

/// What follows a failed start once its message has been answered. The login screen has no control of its own, so a
/// start that fails while it is shown is tried again, as every other step of the sign-in is; elsewhere the caller's
/// own way on.
Action AfterAFailedStart(Action onFailure) {
    // The scene and the app are looked up when the action runs, not when it is built, because the
    // player may have changed scenes while the request was under way. If either manager is
    // missing, the caller's own action is used.
    return [onFailure = std::move(onFailure)] {
        const Handle<ui::GlobalSceneManager> scenes = ui::GlobalSceneManager::Instance();
        const Handle<app::AppManager> app = app::AppManager::Instance();
        if (scenes && app && scenes->IsCurrentScene(ui::SceneName::LOGIN_SCENE)) {
            app->OpenFirstScene();
        } else {
            CallIfSet(onFailure);
        }
    };
}

}  // namespace

// The save read first only supplies the chapter for the request, with chapter 1 when there is no
// save. The success callback loads the save again, so the play starts from what is stored after
// the reply and not from the earlier copy.
void GameManager::RequestGameStart(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot, Action onFailure) {
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(dramaId, episodeId, slot);
    const std::int32_t chapterId = save ? save->ChapterId : 1;
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        Log::Error("no request layer to start episode {} of drama {}", episodeId, dramaId);
        return;
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
    const Handle<GameManager> self(*this);
    // One recovery serves both kinds of failure: a failed request runs it directly, while a reply
    // without a save or a drama record passes it to the message window.
    const Action recover = AfterAFailedStart(std::move(onFailure));
    api->RequestEpisodeStart(
        dramaId, episodeId, chapterId, slot,
        [self, loading, dramaId, episodeId, slot, recover] {
            Log::Info("RequestEpisodeStart.ok");
            ui::HideLoading(loading);
            const std::shared_ptr<UserSaveData> started = SaveFiles::LoadSaveData(dramaId, episodeId, slot);
            const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
            data::DramaMasterDataPtr drama = master ? master->GetDramaMasterData(dramaId) : nullptr;
            if (!started || !drama) {
                // The reply left nothing to play: a failed start, told like one.
                Log::Error("episode {} of drama {}: the start left no {}", episodeId, dramaId,
                           started ? "drama record" : "save");
                ui::GlobalSceneManager::ShowMessageModal(data::MasterDataManager::I18N("ERROR"), {}, recover);
                return;
            }
            Log::Info("Loaded saved data");
            // The manager can be gone by the time the reply arrives, so the handle is tested
            // before use.
            if (self) {
                self->StartGame(std::move(drama), started);
            }
        },
        [loading, recover] {
            ui::HideLoading(loading);
            recover();
        });
}

// Begins each play, whether from the server, the editor or a resume. Null records are turned away
// before anything is changed; the rest of the setup waits in OnGameSceneLoaded until the story
// scene is there.
void GameManager::StartGame(data::DramaMasterDataPtr dmd, std::shared_ptr<UserSaveData> save,
                            std::optional<std::string> manifest, std::optional<std::string> script,
                            std::string canvasURL) {
    if (!dmd || !save) {
        Log::Error("a play needs a drama record and a save");
        return;
    }
    if (const Handle<content::DownloadManager> downloads = content::DownloadManager::Instance()) {
        downloads->DestroyAllDownload();
    }
    SetInGameFlg(*save);
    if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        lobby->Activate(false);
    }
    // Each start takes a new number, and the scene callback acts only if its number is still
    // current. If one start takes 4 and another takes 5 before the scene has loaded, the first
    // callback compares 5 with 4 and does nothing. Ending a play raises the number too, so a late
    // scene load cannot revive it.
    const std::uint64_t play = ++m_playSerial;
    const Handle<GameManager> self(*this);
    ui::GlobalSceneManager::LoadGameScene([self, play, dmd, save, manifest, script, canvasURL] {
        if (self && self->m_playSerial == play) {
            self->OnGameSceneLoaded(dmd, save, manifest, script, canvasURL);
        }
    });
}

// Clears the previous play before filling in the new one: InitAllObjects empties the engine,
// thread and manifest, so it has to run before LoadComponents and the start routines. StartGame
// has already refused null records, which is why both are dereferenced here unchecked.
void GameManager::OnGameSceneLoaded(data::DramaMasterDataPtr dmd, std::shared_ptr<UserSaveData> save,
                                    std::optional<std::string> manifest, std::optional<std::string> script,
                                    std::string canvasURL) {
    content::DownloadManager::ClearCachedPool();
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    if (story) {
        story->Activate(true);
    }
    InitAllObjects();
    Init();
    LoadedDramaData = std::move(dmd);
    LoadedSaveData = std::move(save);
    LoadedDramaSaveData = SaveFiles::LoadDramaSaveDataCreateIfMissing(LoadedDramaData->DramaId);
    if (story) {
        // A bare script gets only the text box and the fade screen.
        if (script) {
            story->LoadComponentsEditor();
        } else {
            story->LoadComponents();
        }
    }
    LoadComponents();
    // InitAllObjects emptied m_engine above, so the windows can be connected only after the
    // components have been loaded again.
    if (story && m_engine) {
        story->ConnectEngine(*m_engine);
    }
    if (story && story->Loading) {
        story->Loading->Open();
    }
    // A manifest takes precedence over a script if both are given; with neither, the play takes
    // the download route.
    if (manifest) {
        StartRoutine(StartInEditorMode(std::move(*manifest)));
    } else if (script) {
        if (!canvasURL.empty() && !canvas::CanvasManager::Load(canvasURL)) {
            Log::Warning("The canvas {} of the editor's script did not load", canvasURL);
        }
        // A bare script has no asset entry to take a hash from, so EDITOR_PACKAGE is passed in the
        // hash's place.
        StartRoutine(StartInEditorWithScript(std::move(*script), EDITOR_PACKAGE));
    } else {
        StartRoutine(DownloadAssetAndStart());
    }
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        SetAutoSpeed(user->UserLocal().AutoDialogSpeed);
        content::AudioManager::SetVolume(content::AudioManager::GroupType::SFX, user->UserLocal().SFXVolume);
    }
    content::AudioManager::SetVolume(content::AudioManager::GroupType::Master, data::UserLocalData::MainVolume());
    content::AudioManager::SetVolume(content::AudioManager::GroupType::BGM, data::UserLocalData::BGMVolume());
    content::AudioManager::SetVolume(content::AudioManager::GroupType::VOICE, data::UserLocalData::VoiceVolume());
    LoadedSaveData->EnableHistoryLog();
}

void GameManager::ResumeGame(int commandId) {
    if (m_activeThread) {
        StartRoutine(ResumeAt(commandId));
    }
}

// Restarts the current play at another command. The old thread must finish first, and the same
// save then goes through StartGame, which loads the story scene again.
Routine GameManager::ResumeAt(int commandId) {
    const Handle<engine::CommandThread> thread = m_activeThread;
    const std::uint64_t play = m_playSerial;
    thread->Terminate();
    co_await Until([thread] { return !thread || thread->IsTerminated(); });
    // Another play may have begun or this one ended during the wait. Without this check the
    // command id would be written into a save that this resume was not meant for.
    if (!IsSamePlay(play) || !LoadedSaveData) {
        co_return;
    }
    DestroyActiveThread();
    LoadedSaveData->CommandId = commandId;
    StartGame(LoadedDramaData, LoadedSaveData);
}

// Clears the stage both before a new play and after an old one. LoadedSaveData and LoadedDramaData
// are left alone on purpose of order: OnSavedGameAfterEnd still reads the drama id from the save
// afterwards.
void GameManager::InitAllObjects() {
    engine::SceneStateManager::ResetState();
    // The reset state is applied while m_engine still refers to the old engine; the handle is
    // emptied further down.
    engine::SceneStateManager::ApplyState(m_engine);
    engine::SceneStateManager::Init();
    content::AudioManager::StopAll(STOP_ALL_FADE);
    if (const Handle<Object> wrap = Wrap()) {
        for (const Handle<Object>& child : wrap->Children()) {
            Destroy(*child);
        }
    }
    m_activeThread = {};
    m_engine = {};
    m_manifest.reset();
    m_manifestFile.reset();
    if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
        story->Clear();
    }
    if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        lobby->ResumeActiveWindow();
    }
    content::SharedTextures::ClearAll();
    content::SharedSounds::ClearAll();
    // Unloading comes last, after the objects, the manifest and the shared caches have let go of
    // what they held.
    Resources::UnloadUnused();
}

// InitAllObjects merely empties the thread handle, so the thread is destroyed first, while the
// handle still refers to it. Unlike EndGame, this uploads nothing and leaves the play number
// unchanged.
void GameManager::Stop() {
    DestroyActiveThread();
    InitAllObjects();
}

// All routes out lead to OnSavedGameAfterEnd. It is called at once when no play is loaded, the
// save has no stored file or there is no request layer; otherwise it follows the answer to the
// upload.
void GameManager::EndGame(Action onFinish) {
    if (const Handle<content::SoundSystem> sounds = FindComponent<content::SoundSystem>()) {
        sounds->StopGroup(content::SoundSystem::MUSIC_GROUP, MUSIC_STOP_FADE);
    }
    if (!LoadedSaveData || !LoadedDramaData ||
        !SaveFiles::ExistsSaveData(LoadedDramaData->DramaId, LoadedSaveData->EpisodeId, LoadedSaveData->SaveSlot)) {
        OnSavedGameAfterEnd(std::move(onFinish));
        return;
    }
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        OnSavedGameAfterEnd(std::move(onFinish));
        return;
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
    LoadedSaveData->SetDirty(true);
    LoadedSaveData->PrepareUpload();
    const Handle<GameManager> self(*this);
    // Leaving never waits on the server: a failed upload ends the play like a good one, and the save stays marked.
    auto after = std::make_shared<Action>([self, loading, onFinish = std::move(onFinish)] {
        // The loading window is closed even if the manager has gone in the meantime.
        ui::HideLoading(loading);
        if (self) {
            self->OnSavedGameAfterEnd(onFinish);
        }
    });
    api->RequestSaveUserData(
        LoadedSaveData, LoadedDramaSaveData, [after] { (*after)(); }, [after] { (*after)(); });
}

// Raising the play number makes pending scene callbacks and waiting resumes of this play stale.
// The callback runs last, so whatever it opens is not hit by the teardown.
void GameManager::OnSavedGameAfterEnd(Action onFinish) {
    InitAllObjects();
    SetOutGameFlg();
    ++m_playSerial;
    if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
        story->Activate(false);
    }
    if (LoadedSaveData) {
        if (const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance()) {
            master->PutTopToQuillora(LoadedSaveData->DramaId);
        }
    }
    if (onFinish) {
        onFinish();
    }
}

// The main scene is loaded from the finishing callback, hence after the upload has been answered
// and the stage cleared.
void GameManager::BackToHome() {
    EndGame([] { ui::GlobalSceneManager::LoadMainScene([] {}); });
}

}  // namespace quillora::episode
