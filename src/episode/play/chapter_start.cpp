// The start routine of a play: the manifest, the chapter's files, and the launch of its script behind a fade.

#include <chrono>

#include "api/api_manager.h"
#include "app/device_util.h"
#include "app/standalone_config_asset.h"
#include "canvas/runtime/canvas_manager.h"
#include "commerce/ads/ad_manager.h"
#include "content/download/download_manager.h"
#include "content/resources/asset_paths.h"
#include "content/resources/resources_provider.h"
#include "content/storage/file_util.h"
#include "data/analytics/analytics_data.h"
#include "data/analytics/analytics_helper.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/assets/asset_plan.h"
#include "episode/game_manager.h"
#include "episode/manifest/manifest_cache.h"
#include "gameui/game_ui_manager.h"
#include "gameui/screens/fade_screen_ui.h"
#include "gameui/screens/loading_ui.h"
#include "gameui/text/game_text_ui.h"
#include "platform/core/background.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::episode {
namespace {

constexpr int ASSET_RETRY = 3;
constexpr float FADE_SECONDS = 0.5f;
constexpr const char* DOWNLOAD_FAILED_MESSAGE = "DOWNLOAD_FAILED_MESSAGE";
constexpr const char* NOT_ENOUGH_AVAILABLE_SPACE = "NOT_ENOUGH_AVAILABLE_SPACE";

/// What a reply or a download callback leaves for the routine that polls it.
struct Outcome {
    bool done = false;
    bool ok = false;
};

/// The loading window of the story's interface, when there is one.
Handle<gameui::LoadingUI> StoryLoading() {
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    return story ? story->Loading : Handle<gameui::LoadingUI>();
}

Task<bool> Await(std::function<void(std::function<void()>, std::function<void()>)> send) {
    auto outcome = std::make_shared<Outcome>();
    send([outcome] { *outcome = {true, true}; }, [outcome] { *outcome = {true, false}; });
    co_await Until([outcome] { return outcome->done; });
    co_return outcome->ok;
}

}  // namespace

Routine GameManager::DownloadAssetAndStart() {
    const std::uint64_t play = m_playSerial;
    StartOutcome outcome = StartOutcome::CONTENT_FAILED;
    try {
        outcome = co_await PrepareAndLaunch(play);
    } catch (const std::exception& error) {
        // Whatever went wrong, and much comes from outside, the player gets the retry dialog, never a start that
        // stops half-way.
        Log::Error("The chapter could not start: {}", error.what());
    }
    if (outcome == StartOutcome::PLAYING || !IsSamePlay(play)) {
        co_return;
    }
    // Both buttons try the whole start again; each try fetches only what is still missing. What the cache holds and
    // the start failed on would fail the retry alike, even once the server is honest again, so it goes first.
    if (outcome == StartOutcome::CONTENT_FAILED) {
        co_await ForgetWhatFailed();
        if (!IsSamePlay(play)) {
            co_return;
        }
    }
    const Handle<GameManager> self(*this);
    const auto retry = [self, play] {
        if (self && self->IsSamePlay(play)) {
            self->StartRoutine(self->DownloadAssetAndStart());
        }
    };
    gameui::ShowMessageInStory(data::MasterDataManager::I18N(DOWNLOAD_FAILED_MESSAGE), "", retry, retry);
}

Task<> GameManager::ForgetWhatFailed() {
    if (m_manifestFile) {
        ManifestCache::Forget(*m_manifestFile);
    }
    const ChapterManifest* chapter = m_manifest ? GetChapterManifest() : nullptr;
    const std::optional<Path> folder = m_manifest ? content::PackageAssetFolder(m_manifest->PackageName) : std::nullopt;
    if (!chapter || !folder) {
        co_return;
    }
    // The manifest is shared with the worker, so the chapter stays while it is looked through.
    co_await OffMainThread<size_t>([manifest = m_manifest, chapter, folder = *folder](std::stop_token stop) {
        return AssetPlan::DropDamaged(chapter->Assets, folder, stop);
    });
}

Task<GameManager::StartOutcome> GameManager::PrepareAndLaunch(std::uint64_t play) {
    if (!co_await LoadManifest() || !IsSamePlay(play)) {
        // Nothing of the cache is to blame: a manifest that did not read has been deleted already.
        co_return StartOutcome::DOWNLOAD_FAILED;
    }
    const ChapterManifest* chapter = GetChapterManifest();
    if (!chapter) {
        Log::Error("the manifest has no chapter {} in episode {}", LoadedSaveData ? LoadedSaveData->ChapterId : 0,
                   LoadedSaveData ? LoadedSaveData->StoryId : 0);
        co_return StartOutcome::CONTENT_FAILED;
    }
    if (const std::optional<ResolutionManifest>& shape = m_manifest->Resolution) {
        if (shape->width < shape->height) {
            FixPortrait();
        } else {
            FixLandScape();
        }
    }

    // A chapter may name a great many files. They are looked up on another thread, with the folder read once, so
    // that the frames go on; the manifest that the pointers lead into is shared with it.
    const std::optional<Path> folder = content::PackageAssetFolder(m_manifest->PackageName);
    const EpisodeManifest* current = GetEpisodeManifest();
    if (!folder || !current) {
        co_return StartOutcome::CONTENT_FAILED;
    }
    std::optional<AssetPlan::Survey> surveyed = co_await OffMainThread<std::optional<AssetPlan::Survey>>(
        [manifest = m_manifest, current, chapter, folder = *folder](std::stop_token stop) {
            return AssetPlan::SurveyFiles(*current, *chapter, folder, stop);
        });
    if (!surveyed || !IsSamePlay(play)) {
        co_return StartOutcome::DOWNLOAD_FAILED;
    }
    // Shared, not copied: it may hold a million assets, and the matching with the server's records runs on a worker.
    const auto survey = std::make_shared<AssetPlan::Survey>(std::move(*surveyed));
    Log::Info(
        "The chapter needs {} of its {} files, and {} of later chapters may be fetched ahead: {} hashes to ask for "
        "({} duplicates dropped, {} bytes)",
        survey->needed.size(), chapter->Assets.size(), survey->ahead.size(), survey->hashes.size(), survey->duplicates,
        survey->hashBytes);

    if (!survey->needed.empty()) {
        const double started = Clock::UtcNow();
        const StartOutcome fetched = co_await DownloadAssetManifests(survey);
        if (fetched != StartOutcome::PLAYING || !IsSamePlay(play)) {
            co_return fetched;
        }
        auto record = std::make_shared<data::AssetDownloadAnalyticsData>();
        record->drama_id = LoadedSaveData->DramaId;
        record->episode_id = LoadedSaveData->EpisodeId;
        record->chapter_id = LoadedSaveData->ChapterId;
        record->asset_num = static_cast<std::int32_t>(survey->needed.size());
        record->ms = std::floor((Clock::UtcNow() - started) * 1000.0);
        data::AnalyticsHelper::PushData(record);
        const std::string& package = m_manifest->PackageName;
        for (const AssetManifest& asset : survey->needed) {
            const std::optional<AssetPlan::Files> files = AssetPlan::FilesOf(asset, package);
            if (!files || files->fetched == files->stored) {
                continue;
            }
            std::error_code error;
            if (std::filesystem::is_regular_file(files->fetched, error)) {
                std::filesystem::remove_all(files->stored, error);
                Log::Info("Moving: '{}' to '{}'", files->fetched.string(), files->stored.string());
                std::filesystem::rename(files->fetched, files->stored, error);
            }
        }
        chapter = GetChapterManifest();
        if (!chapter) {
            co_return StartOutcome::CONTENT_FAILED;
        }
    }

    if (!canvas::CanvasManager::Load(chapter->Canvas)) {
        Log::Error("{}: the chapter's canvas scene does not load", chapter->Canvas);
        co_return StartOutcome::CONTENT_FAILED;
    }
    const AssetManifest* script = m_manifest->GetAsset(chapter->Path);
    if (!script) {
        Log::Error("{}: the chapter's script is no asset of the manifest", chapter->Path);
        co_return StartOutcome::CONTENT_FAILED;
    }
    if (m_manifest->Engine.VersionNumber() != engine::EngineVersion::VERSION_1) {
        Log::Error("the manifest's engine version \"{}\" is not played here", m_manifest->Engine.Version);
        co_return StartOutcome::CONTENT_FAILED;
    }
    co_return co_await StartGameV1(*script) ? StartOutcome::PLAYING : StartOutcome::CONTENT_FAILED;
}

Task<bool> GameManager::LoadManifest() {
    m_manifestFile.reset();
    if (!LoadedDramaData || !LoadedSaveData) {
        co_return false;
    }
    const data::DramaMasterDataPtr drama = LoadedDramaData;
    const std::int32_t serial = LoadedSaveData->Serial;
    const data::ManifestData* found = drama->GetManifestData(serial);
    if (!found) {
        const Handle<api::ApiManager> api = api::ApiManager::Instance();
        if (!api || !co_await Await([&](auto ok, auto failed) {
                api->RequestArchivedManifest(drama->DramaId, serial, ok, failed);
            })) {
            co_return false;
        }
        found = drama->GetManifestData(serial);
        if (!found) {
            // The archived-manifest reply may still be without one.
            Log::Error("DOWNLOAD_FAILED_MESSAGE: no manifest of serial {} for drama {}", serial, drama->DramaId);
            co_return false;
        }
    }
    const data::ManifestData descriptor = *found;
    const std::optional<Path> file = ManifestCache::FileOf(*drama, descriptor);
    m_manifestFile = file;
    if (!file) {
        Log::Error("drama {}: the manifest's package or hash is no plain file name", drama->DramaId);
        co_return false;
    }
    try {
        m_manifest = co_await ManifestCache::Fetch(*file, descriptor);
    } catch (const std::exception&) {
        // The download or ManifestCache has said what was wrong; the player sees the retry dialog.
        co_return false;
    }
    if (m_engine) {
        m_engine->SetEngineVersionText(m_manifest->Engine.Version);
    }
    co_return true;
}

Task<std::shared_ptr<const QuilloraManifest>> GameManager::GetManifest() {
    Log::Info("GetManifest");
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const std::string package = app::StandaloneConfigAsset::ApplicationIdentifier();
    const data::DramaMasterDataPtr drama = master ? master->GetDramaMasterData(package) : nullptr;
    if (!drama) {
        throw Error("no drama of the package \"{}\"", package);
    }
    if (!drama->GetManifestData(drama->Serial)) {
        if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
            co_await api->RequestArchivedManifestAsync(drama->DramaId, drama->Serial);
        }
    }
    const data::ManifestData* found = drama->GetManifestData(drama->Serial);
    if (!found) {
        throw Error("drama {}: no manifest of serial {}", drama->DramaId, drama->Serial);
    }
    const data::ManifestData descriptor = *found;
    const std::optional<Path> file = ManifestCache::FileOf(*drama, descriptor);
    if (!file) {
        throw Error("drama {}: the manifest's package or hash is no plain file name", drama->DramaId);
    }
    co_return co_await ManifestCache::Fetch(*file, descriptor);
}

Task<GameManager::StartOutcome> GameManager::DownloadAssetManifests(std::shared_ptr<AssetPlan::Survey> survey) {
    if (const Handle<gameui::LoadingUI> loading = StoryLoading()) {
        loading->Progress(0.0f);
    }
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    if (!api || !master) {
        co_return StartOutcome::CONTENT_FAILED;
    }
    const data::DramaMasterDataPtr drama = LoadedDramaData;
    // A refusal may come of the manifest itself, as one that names more than a request may carry.
    if (!co_await Await([&](auto ok, auto failed) {
            api->RequestDramaResource(drama->DramaId, drama->PackageName, std::exchange(survey->hashes, {}), ok,
                                      failed);
        })) {
        co_return StartOutcome::CONTENT_FAILED;
    }
    const int limit = master->GetIntConstant("download_limit", 0);
    const int room = app::DeviceUtil::GetAvailableSpace() - master->GetIntConstant("required_free_buffer", 1);
    // Matching the records to what was asked for is linear in the manifest, which may name a million files.
    const std::shared_ptr<const data::DramaResourceResponse> reply = master->DramaResourceResponseData;
    const AssetPlan::Match match =
        co_await OffMainThread<AssetPlan::Match>([survey, reply, limit, room](std::stop_token) {
            return AssetPlan::MatchRecords(survey->needed, survey->ahead, reply.get(), limit, room);
        });
    Log::Info("resources.Count:{} hashList.Count:{}", match.resourceCount, match.askedCount);
    for (const std::string& hash : match.namedUnknown) {
        Log::Error("{} hash not found", hash);
    }
    if (match.unknown > match.namedUnknown.size()) {
        Log::Error("{} more hashes not found", match.unknown - match.namedUnknown.size());
    }
    // The chapter cannot play without its own files; fetching ahead is only a favour.
    if (match.missingNeeded) {
        Log::Error("{}: the server knows no file of the chapter's asset", *match.missingNeeded);
        co_return StartOutcome::CONTENT_FAILED;
    }
    const AssetPlan::Downloads& plan = match.plan;
    if (plan.lowSpace) {
        auto confirmed = std::make_shared<bool>(false);
        gameui::ShowMessageInStory(data::MasterDataManager::I18N(NOT_ENOUGH_AVAILABLE_SPACE), "",
                                   [confirmed] { *confirmed = true; });
        co_await Until([confirmed] { return *confirmed; });
    }

    struct Progress {
        size_t done = 0;
        std::int64_t doneKb = 0;
        bool failed = false;
    };
    auto progress = std::make_shared<Progress>();
    const Handle<content::DownloadManager> downloads = content::DownloadManager::Instance();
    if (!downloads) {
        co_return StartOutcome::CONTENT_FAILED;
    }
    std::int64_t totalKb = 0;
    for (const auto& record : plan.records) {
        totalKb += record->Kb;
    }
    for (const auto& record : plan.records) {
        const std::optional<Path> file = SaveFiles::ToDramaAssetPath(record->Hash, drama->PackageName);
        if (!file) {
            Log::Error("{}: the server's hash \"{}\" is no file name of the package", record->Path, record->Hash);
            progress->failed = true;
            continue;
        }
        const std::int32_t kb = record->Kb;
        downloads->DownloadAsset(
            record->Url, *file, {{"s3_encryption_key", record->EncryptionKey}, {"retry", ASSET_RETRY}},
            [progress, kb, totalKb] {
                ++progress->done;
                progress->doneKb += kb;
                if (const Handle<gameui::LoadingUI> loading = StoryLoading()) {
                    loading->DataProgress(static_cast<int>(progress->doneKb), static_cast<int>(totalKb));
                    if (totalKb > 0) {
                        loading->Progress(static_cast<float>(progress->doneKb) / static_cast<float>(totalKb));
                    }
                }
            },
            [progress] { progress->failed = true; });
    }
    const size_t count = plan.records.size();
    co_await Until([progress, count] { return progress->done == count || progress->failed; });
    if (progress->failed) {
        co_return StartOutcome::DOWNLOAD_FAILED;
    }
    // Full also when the sizes did not add up, as for files the server gave no size for.
    if (const Handle<gameui::LoadingUI> loading = StoryLoading()) {
        loading->Progress(1.0f);
    }
    co_return StartOutcome::PLAYING;
}

Task<bool> GameManager::StartGameV1(AssetManifest asset) {
    // A script cut short may still parse, and play a chapter that ends at once.
    const std::optional<Path> folder = m_manifest ? content::PackageAssetFolder(m_manifest->PackageName) : std::nullopt;
    if (folder && AssetPlan::DropIfDamaged(asset, *folder)) {
        co_return false;
    }
    std::optional<std::string> text;
    try {
        text = content::ResourcesProvider::LoadText(asset.Path);
    } catch (const std::exception& error) {
        Log::Error("{}: {}", asset.Path, error.what());
    }
    if (!text) {
        Log::Error("{}: the chapter's script cannot be read", asset.Path);
        co_return false;
    }
    co_return StartGameV1(*text, asset.Hash, asset.Path);
}

bool GameManager::StartGameV1(const std::string& text, const std::string& hash, std::string_view scriptName) {
    if (!m_engine) {
        return false;
    }
    const int commandId = LoadedSaveData ? LoadedSaveData->CommandId : 1;
    Object& child = Object::Create(hash, m_engine->Owner());
    m_activeThread = child.AddComponent<engine::CommandThread>();
    m_activeThread->Init(m_engine, text, commandId, scriptName);
    m_activeThread->Load(commandId);
    if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance(); story && story->GameText) {
        const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
        const std::vector<std::int32_t> noBestFit = data::Language::NoBestFitLangs();
        const bool asian = user && std::ranges::find(noBestFit, user->UserStatus().LanguageId) != noBestFit.end();
        story->GameText->SetUseAsianFont(asian);
        story->GameText->SetUseBestFit(!asian);
    }
    StartRoutine(FadeAnimation(m_activeThread));
    return true;
}

void GameManager::DestroyActiveThread() {
    if (m_activeThread) {
        Destroy(m_activeThread->Owner());
    }
    m_activeThread = {};
}

Routine GameManager::FadeAnimation(Handle<engine::CommandThread> thread) {
    using Fade = gameui::FadeScreenUI;
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    if (!story || !story->FadeScreen) {
        co_return;
    }
    // The loading window stays while the chapter gets ready and until the fade covers it, so that the player never
    // waits on a bare screen; the stage is set by then, and the fade in shows it.
    float waited = 0.0f;
    while (thread && !thread->IsReadyToPlay() && waited <= maxFadeDuration) {
        co_await NextFrame();
        waited += Clock::DeltaTime();
    }
    if (story && story->FadeScreen) {
        co_await story->FadeScreen->FadeTask(Fade::FADE_TYPE::OUT, FADE_SECONDS, Fade::FADE_COLOR::BLACK);
    }
    if (story && story->Loading) {
        story->Loading->Hide();
    }
    // A thread that is gone, with its play, still gets its fade in, then nothing more.
    if (story && story->FadeScreen) {
        co_await story->FadeScreen->FadeTask(Fade::FADE_TYPE::IN, FADE_SECONDS, Fade::FADE_COLOR::BLACK);
    }
    if (!thread) {
        co_return;
    }
    auto adClosed = std::make_shared<bool>(false);
    const auto showAd = [adClosed](const std::string& placement) {
        const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
        if (!ads) {
            *adClosed = true;
            return;
        }
        ads->ShowAdData(placement, [adClosed] { *adClosed = true; });
    };
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (!user) {
        *adClosed = true;
    } else if (data::UserLocalData& local = user->UserLocal(); local.IsPlayed) {
        showAd("start");
    } else {
        if (PlayerName().empty()) {
            *adClosed = true;
        } else {
            showAd("launch");
        }
        local.IsPlayed = true;
        user->SaveUserLocalData();
    }
    co_await Until([adClosed] { return *adClosed; });
    // A thread that became ready only after the wait above is run as soon as it is.
    co_await Until([thread] { return !thread || thread->IsReadyToPlay(); });
    if (thread) {
        Log::Info("The chapter plays from command {}", LoadedSaveData ? LoadedSaveData->CommandId : 1);
        thread->Run();
    }
}

}  // namespace quillora::episode
