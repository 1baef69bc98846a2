/*
 * Feeds the debug overlay from the running story. Each update smooths the frame time, and the late
 * update then calls Refresh, which compares the stored episode and chapter ids with those of the
 * loaded save and writes the text. A difference starts CalcAssetsSize, a routine that stores the
 * new ids and fills chapterNum and size for later frames to show. The game manager, the save and
 * the text widget may each be absent, so each is tested before use.
 */
#include "devtools/debug/in_game_debug_ui.h"

#include "data/master/master_data_manager.h"
#include "devtools/debug/debug_manager.h"
#include "devtools/debug/debug_overlay.h"
#include "episode/game_manager.h"
#include "platform/core/clock.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"

namespace quillora::devtools {
namespace {

Handle<engine::CommandThread> StoryThread() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    return game ? game->ActiveThread() : Handle<engine::CommandThread>();
}

std::shared_ptr<episode::UserSaveData> LoadedSave() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    return game ? game->LoadedSaveData : nullptr;
}

}  // namespace

void InGameDebugUI::Describe(ComponentType<InGameDebugUI>& type) {
    type.Field("details", &InGameDebugUI::details);
}
REGISTER_COMPONENT(InGameDebugUI, ui::KSUIGameComponent);

// The result is a reference, so the case without a thread needs a vector that outlives the call,
// and the static empty one serves for that. The commands are held by unique_ptr and cannot be
// copied: read the list at once instead of keeping the reference beyond the thread it came from.
const std::vector<std::unique_ptr<engine::Command>>& InGameDebugUI::CMDS() {
    static const std::vector<std::unique_ptr<engine::Command>> none;
    const Handle<engine::CommandThread> thread = StoryThread();
    return thread ? thread->Commands().Commands() : none;
}

int InGameDebugUI::CCMDID() {
    const Handle<engine::CommandThread> thread = StoryThread();
    return thread ? thread->CommandId() : 1;
}

// Zeroed ids differ from those of a save with non-zero ids, so the first Refresh that finds such a
// save starts a measurement. Without a debug manager the overlay starts hidden.
void InGameDebugUI::Init() {
    KSUIGameComponent::Init();
    episodeId = 0;
    chapterId = 0;
    const Handle<DebugManager> debug = DebugManager::Instance();
    Owner().SetActive(debug && debug->ShowDebugInfo());
}

void InGameDebugUI::OnUpdate() {
    // Real time: the overlay reports the frames also while the story's time stands still.
    deltaTime = SmoothFrameTime(deltaTime, Clock::RealDeltaTime());
}

void InGameDebugUI::OnLateUpdate() {
    Refresh();
}

void InGameDebugUI::Refresh() {
    // Null until a save is loaded; the text is then still written, with "0" as the serial, and no
    // measurement starts.
    const std::shared_ptr<episode::UserSaveData> save = LoadedSave();
    // One measurement at a time: those that would start while one waits for the thread would find the same.
    if (save && (episodeId != save->EpisodeId || chapterId != save->ChapterId) && !m_sizing.IsRunning()) {
        m_sizing = StartRoutine(CalcAssetsSize());
    }
    if (!details) {
        return;
    }
    details->SetText(DebugOverlayText({.deltaTime = deltaTime,
                                       .commandId = CCMDID(),
                                       .commandCount = static_cast<int>(CMDS().size()),
                                       .serial = save ? std::to_string(save->Serial) : std::string("0"),
                                       .chapterId = chapterId,
                                       .chapterNum = chapterNum,
                                       .size = size}));
}

// Runs across frames until a thread exists, then finishes in one go. Game and save are fetched
// after the wait, since either may have changed during it.
Routine InGameDebugUI::CalcAssetsSize() {
    while (!StoryThread()) {
        co_await NextFrame();
    }
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const std::shared_ptr<episode::UserSaveData> save = LoadedSave();
    if (!game || !save) {
        co_return;
    }
    // Storing the ids is what ends the mismatch that Refresh looks for. It comes before the
    // manifest lookup, so a chapter the manifest lacks is tried once and not again every frame.
    // For example, stored chapter 2 against a save at chapter 3 starts the routine, and from here
    // on both are 3.
    episodeId = save->EpisodeId;
    chapterId = save->ChapterId;
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const data::EpisodeMasterDataPtr episodeRecord = master ? master->GetEpisodeMasterData(episodeId) : nullptr;
    chapterNum = episodeRecord ? episodeRecord->ChapterNum : 0;
    // These raw pointers point into the manifest. No co_await follows, so they are not held across
    // a frame; keep it so when adding steps.
    const episode::QuilloraManifest* manifest = game->Manifest();
    const episode::EpisodeManifest* episode = manifest ? manifest->FindEpisode(save->StoryId) : nullptr;
    const episode::ChapterManifest* chapter = episode ? episode->FindChapter(chapterId) : nullptr;
    if (!chapter) {
        co_return;
    }
    std::vector<LocalServerAsset> assets;
    assets.reserve(chapter->Assets.size());
    for (const episode::AssetManifest& asset : chapter->Assets) {
        assets.push_back({asset.Path, asset.Hash});
    }
    size = ChapterAssetsSize(manifest->PackageName, assets);
}

}  // namespace quillora::devtools
