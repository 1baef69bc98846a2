#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/standalone_config_asset.h"
#include "data/master/master_records.h"
#include "engine/command_engine.h"
#include "engine/command_thread.h"
#include "episode/assets/asset_plan.h"
#include "episode/manifest/quillora_manifest.h"
#include "episode/saves/save_files.h"
#include "episode/saves/save_records.h"
#include "foundation/scene_singleton.h"
#include "platform/device/window.h"
#include "platform/scene/component_type.h"

namespace quillora::episode {

/// The one way into a running chapter: it holds the records of the current play (drama, episode save, drama save),
/// the manifest and the script thread, and is the point through which the stage, the in-game interface and the
/// chapter-flow dialogs steer the play. Saves are named and merged by SaveFiles; this class decides when.
class GameManager : public SceneSingleton<GameManager> {
public:
    using Action = std::function<void()>;

    static constexpr std::int32_t DEFAULT_SAVE_SLOT = SaveFiles::DEFAULT_SAVE_SLOT;
    static constexpr std::int32_t TEMPORARY_SLOT = SaveFiles::TEMPORARY_SLOT;
    static constexpr int targetFrameRate = 60;
    /// The package, and the script's hash, of a play that the story editor hands over.
    static constexpr const char* EDITOR_PACKAGE = "Editor";
    /// The longest the screen stays black while a chapter is rebuilt.
    static constexpr float maxFadeDuration = 5.0f;

    /// The preference that holds the id of the prologue that the player has read to its end.
    static constexpr const char* PROLOGUE_READ_KEY = "prologueReadId";

    /// Where a player who asks to play goes on: the first of the drama's episodes, in order, not yet read to its end.
    /// The prologue counts as read once it has ended, although its save is then gone. The first episode when all are.
    static std::int32_t FirstUnreadEpisode(const data::DramaMasterData& drama);
    /// Whether the player has read the drama's prologue to its end.
    static bool IsPrologueRead(const data::DramaMasterData& drama);

    /// What templates may call: the tap, pause, the auto toggles and the way home.
    static void Describe(ComponentType<GameManager>& type);

    // The records of the current play; null outside one.
    data::DramaMasterDataPtr LoadedDramaData;
    std::shared_ptr<UserSaveData> LoadedSaveData;
    std::shared_ptr<UserDramaSaveData> LoadedDramaSaveData;

    float AutoModeWaitMin = 2.0f;
    float AutoModeWaitPerChar = 0.03f;

    bool IsInGame() const { return m_isInGame; }
    /// Whether a play has begun in this run of the app.
    bool HasPlayed() const { return m_playSerial > 0; }
    std::int32_t CurrentEpisodeId() const { return LoadedSaveData ? LoadedSaveData->EpisodeId : 0; }
    std::int32_t CurrentDramaId() const { return LoadedDramaData ? LoadedDramaData->DramaId : 0; }
    /// The nickname of this drama; empty until the player has chosen one.
    std::string PlayerName() const { return LoadedDramaSaveData ? LoadedDramaSaveData->NickName : std::string(); }
    std::string InGameName() const { return PlayerName(); }
    Handle<engine::CommandEngine> Engine() const { return m_engine; }
    Handle<engine::CommandThread> ActiveThread() const { return m_activeThread; }
    /// The manifest of the current play, once it has been read.
    const QuilloraManifest* Manifest() const { return m_manifest.get(); }
    void SetManifest(std::optional<QuilloraManifest> manifest) {
        m_manifest = manifest ? std::make_shared<const QuilloraManifest>(std::move(*manifest)) : nullptr;
    }

    /// The configuration of this build of the app that the screens are shaped by, loaded on first use.
    static const app::StandaloneConfigAsset& individualConfig() { return app::StandaloneConfigAsset::individual(); }

    // Set-up.
    void Init();
    /// Points the templates at the drama's own looks and the current language.
    static void ConfigureTemplates();
    /// Finds or makes the engine object under the play root.
    void LoadComponents();
    /// The play root of the story scene: the object "Wrap".
    Handle<Object> Wrap() const;

    // Starting and ending a play.
    /// Asks the server for the episode and, when it agrees, plays the save it leaves. When the server refuses or its
    /// reply leaves nothing to play, once the error dialog has been confirmed, a start from the login screen is tried
    /// again, and any other runs `onFailure`.
    void RequestGameStart(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot, Action onFailure = {});
    /// Plays a save that the server has agreed to: the story scene, then the start routine.
    void StartGame(data::DramaMasterDataPtr dmd, std::shared_ptr<UserSaveData> save) {
        StartGame(std::move(dmd), std::move(save), std::nullopt, std::nullopt);
    }
    /// The same for a manifest or a script handed over whole, which then start in place of the downloads.
    void StartGame(data::DramaMasterDataPtr dmd, std::shared_ptr<UserSaveData> save,
                   std::optional<std::string> manifest, std::optional<std::string> script, std::string canvasURL = {});
    /// Rebuilds the current chapter up to a command, once its thread has stopped.
    void ResumeGame(int commandId);
    /// Clears what a chapter left on the stage, in the caches and under the play root.
    void InitAllObjects();
    void Stop();
    /// Uploads the save when there is one, tears the play down and then calls `onFinish`.
    void EndGame(Action onFinish);
    void OnSavedGameAfterEnd(Action onFinish);
    void BackToHome();
    void SetInGameFlg(const UserSaveData& save);
    void SetOutGameFlg();

    // Saves.
    /// The autosave at each wait for a tap: position and time, written but not marked for upload.
    void SaveGame(int commandId);
    void AppendHistory(int commandId);
    void ReachChapterEnd();
    /// Closes the chapter: marks it reached, tells the server, and opens the dialog that leads on. `forEpisodeEnd`
    /// ends the episode even when the manifest has later chapters.
    void EndChapter(bool forEpisodeEnd);
    void EndEpisode() { EndChapter(true); }
    /// Ends the story on the server, moves the save to the named chapter and plays it.
    void JumpToChapter(const std::string& episodeName, const std::string& chapterName);
    /// Whether the manifest has no chapter after the save's in its episode.
    bool IsEndEpisode() const;
    /// Uploads what is marked dirty, without callbacks.
    void UpdateRemoteUserData();
    /// Uploads the saves; the loaded episode save is marked first when its file exists, so that the autosaved
    /// position goes up too.
    void RequestSaveData(Action cbSuccess, Action cbFailed);
    void ResponseSaveData(const MsgPack& reply);

    // The chapter in the manifest.
    const EpisodeManifest* GetEpisodeManifest() const;
    const ChapterManifest* GetChapterManifest() const;
    std::vector<AssetManifest> GetAllOtherAssets() const;

    // Automatic advance and the player's taps.
    void Auto();
    void AutoNormal();
    void AutoStop();
    bool isOnAuto() const;
    void SetAutoSpeed(float percent);
    float GetAutoModeSpeed() const;
    void Pause();
    void Next();
    void JumpCommand(int commandId);

    // Texts.
    /// Every "[name]" becomes "[namae]", then every "[namae]" the nickname, so a nickname holding "[name]" keeps it.
    static std::optional<std::string> ReplacePlayerName(const std::optional<std::string>& text,
                                                        const std::string& playerName);
    /// The story log: each line as `StoryLogLine` writes it. None without a save, history or thread.
    std::optional<std::vector<std::string>> GetHistoryLog() const;
    /// One entry of the story log: the speaker, the separator of the player's language ("Mio: ", "ミラ："), then the
    /// line; the line alone for narration.
    static std::string StoryLogLine(const std::string& speaker, const std::string& text);

    // Orientation.
    /// Unknown and lying flat count as upright on a screen narrower than high, else as landscape.
    static Orientation ResolveOrientation(Orientation device, int width, int height);
    Orientation getOrientation() const;
    bool IsPortrait() const;
    static void FixPortrait();
    static void FixLandScape();

    // Preparing and launching the chapter.
    /// The start routine of a play: manifest, assets and launch, with a dialog that retries the whole of it.
    Routine DownloadAssetAndStart();
    /// Puts the save's manifest into the play; false when it cannot.
    Task<bool> LoadManifest();
    /// The drama's current manifest, for the season picker: downloaded when it is not cached. Raises what went wrong;
    /// a cached file that does not read is deleted first, so that the next try fetches it again.
    Task<std::shared_ptr<const QuilloraManifest>> GetManifest();
    /// Creates the chapter's thread over the script, rebuilds the scene up to the saved command and starts the fade.
    /// False when there is no engine object to hold the thread. Warnings about the script call it `scriptName`.
    bool StartGameV1(const std::string& text, const std::string& hash, std::string_view scriptName = {});
    /// Ends the chapter's thread, when there is one.
    void DestroyActiveThread();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void EndPrologue();
    void OpenEpisodeSelectionOrLeave();
    void OpenChapterDialog();
    void OpenGameEnd();
    void OnGameSceneLoaded(data::DramaMasterDataPtr dmd, std::shared_ptr<UserSaveData> save,
                           std::optional<std::string> manifest, std::optional<std::string> script,
                           std::string canvasURL);
    Routine ResumeAt(int commandId);
    /// How a try at starting the chapter ended: it plays; a request or download did not go through, which a retry
    /// may get past as things are; or what the cache holds stopped it, which would stop every retry alike.
    enum class StartOutcome { PLAYING, DOWNLOAD_FAILED, CONTENT_FAILED };
    Task<StartOutcome> PrepareAndLaunch(std::uint64_t play);
    /// Asks the server where the surveyed files are and fetches the chapter's, and those ahead that fit.
    Task<StartOutcome> DownloadAssetManifests(std::shared_ptr<AssetPlan::Survey> survey);
    /// Deletes the cached manifest of the failed start and the chapter's stored files that lost their hash.
    Task<> ForgetWhatFailed();
    Task<bool> StartGameV1(AssetManifest asset);
    Routine FadeAnimation(Handle<engine::CommandThread> thread);
    /// Whether the play that a routine began for is still the one running.
    bool IsSamePlay(std::uint64_t play) const { return play == m_playSerial && m_isInGame; }

    bool m_isInGame = false;
    /// Counts the starts, so that a routine of an earlier start can tell that its play is gone.
    std::uint64_t m_playSerial = 0;
    Handle<engine::CommandEngine> m_engine;
    Handle<engine::CommandThread> m_activeThread;
    /// Shared, so that preparing the chapter on another thread may go on reading it after the play has moved on.
    std::shared_ptr<const QuilloraManifest> m_manifest;
    /// Where the play's manifest is cached; nothing before it is known, and for plays handed a manifest whole.
    std::optional<Path> m_manifestFile;
    Orientation m_orientation = Orientation::Portrait;
    Action m_deviceRotateCB;

    // Plays that begin outside the server's episode road: from the story editor, and from a local content server.
    // They play under drama 0. Written in play/editor_starts.cpp.
public:
    /// The remote-play start; it does nothing in this app.
    Routine StartOnLocalServer(std::string ipaddress, std::string langCode, int episode, int chapter, int commandID,
                               int slot);
    /// Fetches the chapter's assets from the local server and plays the manifest; false when a download failed.
    /// Raises an Error for a manifest that does not parse.
    Task<bool> DownloadFromLocalServer(std::string ipaddress, int episode, int chapter, int commandID,
                                       std::string manifest, int slot);
    /// Stores each asset in the package's folder under the name that the play reads; false when any failed.
    Task<bool> DownloadAssetsFromLocalServer(std::string ipaddress, std::string packageName,
                                             std::vector<AssetManifest> assets);
    /// Plays a manifest text through the current resource provider. Raises an Error when it does not parse.
    void StartWithManifest(const std::string& manifest, int episode, int chapter, int commandID, int slot);
    /// Plays a bare script on the canvas of that name, or on the stage's canvas when the name is empty. Nothing
    /// starts for an empty script or a canvas that does not read.
    void StartWithScript(const std::string& script, const std::string& canvasURL, int commandID, int slot);
    Routine StartInEditorMode(std::string manifest);
    Routine StartInEditorWithScript(std::string script, std::string hash);
};

}  // namespace quillora::episode
