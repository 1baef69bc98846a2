// The end of a chapter, of an episode and of the prologue, and the script's jump to another chapter.

#include "api/api_manager.h"
#include "content/audio/audio_manager.h"
#include "data/master/constants.h"
#include "data/master/master_data_manager.h"
#include "episode/dialogs/game_end_dialog.h"
#include "episode/dialogs/review_dialog.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode {
namespace {

// Used only when the episode goes on to another chapter; the episode's end and the prologue's do
// not stop the audio here.
constexpr float STOP_ALL_FADE = 0.5f;

}  // namespace

// Ends the running script first, then reports the end to the server, and opens what comes next
// only from the reply. A retry enters here again from the top, so the steps before the request are
// repeated on each try and must bear that.
void GameManager::EndChapter(bool forEpisodeEnd) {
    DestroyActiveThread();
    ReachChapterEnd();
    Log::Info("forEpisodeEnd:{}", forEpisodeEnd);
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!LoadedSaveData || !LoadedDramaData || !api) {
        Log::Error("a chapter ended without a play to end");
        return;
    }
    const Handle<GameManager> self(*this);
    // Ties the retry to this play: if the error dialog is confirmed after another play has changed
    // the serial, the retry does nothing instead of ending the wrong chapter.
    const std::uint64_t play = m_playSerial;
    // A failed end is tried again, for as long as it fails, once its error dialog has been confirmed.
    const auto retry = [self, play, forEpisodeEnd] {
        if (self && self->m_playSerial == play) {
            self->EndChapter(forEpisodeEnd);
        }
    };
    if (forEpisodeEnd || IsEndEpisode()) {
        // A prologue is treated as one only if another episode can follow it. In a drama of a
        // single episode, even the prologue ends through OpenGameEnd. FirstUnreadEpisode draws the
        // same line.
        if (LoadedDramaData->PrologueEpisodeId() == LoadedSaveData->EpisodeId &&
            LoadedDramaData->EpisodeList.size() >= 2) {
            api->RequestStoryEnd(
                *LoadedSaveData,
                [self] {
                    if (self) {
                        self->EndPrologue();
                    }
                },
                retry);
            return;
        }
        // Both callbacks hold the window, so whichever reply comes closes it. The failure path
        // closes it before the retry, which opens a new one.
        const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
        api->RequestStoryEnd(
            *LoadedSaveData,
            [self, loading] {
                ui::HideLoading(loading);
                if (self) {
                    self->OpenGameEnd();
                }
            },
            [loading, retry] {
                ui::HideLoading(loading);
                retry();
            });
        return;
    }
    content::AudioManager::StopAll(STOP_ALL_FADE);
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
    api->RequestStoryEnd(
        *LoadedSaveData,
        [self, loading] {
            ui::HideLoading(loading);
            if (self) {
                self->OpenChapterDialog();
            }
        },
        [loading, retry] {
            ui::HideLoading(loading);
            retry();
        });
}

// The preference holds the id of the prologue that was read, not a flag. With 12 stored, a drama
// whose prologue is 12 counts as read and one whose prologue is 15 does not. An id of 0 never
// counts as read.
bool GameManager::IsPrologueRead(const data::DramaMasterData& drama) {
    const Preferences& preferences = Shared<Preferences>();
    const std::int32_t prologue = drama.PrologueEpisodeId();
    return prologue != 0 && preferences.HasKey(PROLOGUE_READ_KEY) && preferences.GetInt(PROLOGUE_READ_KEY) == prologue;
}

// Goes through the episodes in list order. The prologue is judged by the preference that
// EndPrologue writes, the others by the save in the default slot.
std::int32_t GameManager::FirstUnreadEpisode(const data::DramaMasterData& drama) {
    const std::int32_t prologue = drama.PrologueEpisodeId();
    const bool prologueRead = IsPrologueRead(drama);
    const auto read = [&](const data::EpisodeMasterData& episode) {
        if (episode.EpisodeId == prologue && drama.EpisodeList.size() > 1) {
            return prologueRead;
        }
        // Without the check for 0, a save at point 0 would pass for having read an episode that
        // has no chapters.
        if (episode.ChapterNum <= 0 ||
            !SaveFiles::ExistsSaveData(drama.DramaId, episode.EpisodeId, DEFAULT_SAVE_SLOT)) {
            return false;
        }
        const std::shared_ptr<UserSaveData> save =
            SaveFiles::LoadSaveData(drama.DramaId, episode.EpisodeId, DEFAULT_SAVE_SLOT);
        // With 5 chapters, a save at point 4 leaves the episode unread and one at point 5 makes it
        // read. A save that does not load counts as unread.
        return save && save->Point >= episode.ChapterNum;
    };
    for (const data::EpisodeMasterDataPtr& episode : drama.EpisodeList) {
        if (episode && !read(*episode)) {
            return episode->EpisodeId;
        }
    }
    // Reached when everything is read: the answer is then the first episode again, or 0 if the
    // list is empty or its first entry is null.
    return drama.EpisodeList.empty() || !drama.EpisodeList.front() ? 0 : drama.EpisodeList.front()->EpisodeId;
}

void GameManager::EndPrologue() {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api || !LoadedSaveData) {
        return;
    }
    // Read to its end whatever the server says next, so that Play goes on past it.
    Shared<Preferences>().SetInt(PROLOGUE_READ_KEY, LoadedSaveData->EpisodeId);
    Shared<Preferences>().Save();
    const Handle<GameManager> self(*this);
    // The episode list says that the prologue is over itself: no message comes before it.
    const auto next = [self] {
        if (self) {
            self->OpenEpisodeSelectionOrLeave();
        }
    };
    // Success and failure lead to the same step, so a failed reset does not hold the player back.
    api->RequestUserStoryReset(*LoadedSaveData, next, next);
}

void GameManager::OpenEpisodeSelectionOrLeave() {
    // Without drama data, or with no episode of the normal type, there is nothing to choose from
    // and the player goes home.
    const bool hasNormal =
        LoadedDramaData && std::ranges::any_of(LoadedDramaData->EpisodeList, [](const data::EpisodeMasterDataPtr& e) {
            return e && e->EpisodeTypeId == data::EpisodeType::EPISODE_TYPE_NORMAL;
        });
    if (hasNormal) {
        const ui::Params data{
            {"canClose", false}, {"currentSeason", -1}, {"autoLoadLastEp", false}, {"afterPrologue", true}};
        ui::GlobalSceneManager::ShowModal<ModalSeason>(ui::ModalName::MODAL_EPISODE_SELECT(), data);
    } else {
        BackToHome();
    }
}

void GameManager::OpenChapterDialog() {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    if (!master || !LoadedSaveData) {
        return;
    }
    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(LoadedSaveData->DramaId);
    const data::EpisodeMasterDataPtr episode = master->GetEpisodeMasterData(LoadedSaveData->EpisodeId);
    const ui::Params params{{"DramaMasterData", drama}, {"EpisodeMasterData", episode}};
    // At chapter 3 of 5 this is true and MODAL_CHAPTER_END opens; at chapter 5 of 5, or when the
    // episode is unknown, MODAL_CHAPTER_START does.
    const bool moreReleased = episode && LoadedSaveData->ChapterId < episode->ChapterNum;
    ui::GlobalSceneManager::ShowModal(
        moreReleased ? ui::ModalName::MODAL_CHAPTER_END() : ui::ModalName::MODAL_CHAPTER_START(), params);
}

void GameManager::OpenGameEnd() {
    // The review prompt comes first when it is due, and its closing leads on; a prompt that cannot open must not
    // keep the player from the episode's end.
    if (ModalReview::IsOpenPopup() &&
        ui::GlobalSceneManager::ShowModal(ui::ModalName::MODAL_REVIEW(), {},
                                          [](const ui::Params&) { ModalGameEnd::Show(); })) {
        return;
    }
    ModalGameEnd::Show();
}

// Runs as a chain: the current story is ended on the server, the names are resolved to ids, the
// jump is requested, and only its success starts the new play.
void GameManager::JumpToChapter(const std::string& episodeName, const std::string& chapterName) {
    DestroyActiveThread();
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api || !LoadedSaveData) {
        return;
    }
    const Handle<GameManager> self(*this);
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading();
    api->RequestStoryEnd(
        *LoadedSaveData,
        [self, loading, episodeName, chapterName] {
            ui::HideLoading(loading);
            const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
            const Handle<api::ApiManager> api = api::ApiManager::Instance();
            // The reply comes later, when the manager, its save or its manifest may be gone, so
            // all of them are checked again before use.
            if (!self || !master || !api || !self->LoadedSaveData || !self->m_manifest) {
                return;
            }
            const data::DramaMasterDataPtr drama = master->GetDramaMasterData(self->LoadedSaveData->DramaId);
            const data::EpisodeMasterDataPtr episode = master->GetEpisodeMasterDataByTitle(episodeName);
            if (!drama || !episode) {
                return;
            }
            const std::shared_ptr<UserSaveData> target =
                SaveFiles::LoadSaveData(episode->DramaId, episode->EpisodeId, DEFAULT_SAVE_SLOT);
            // The episode has to be found under the same name in the master data and in the
            // manifest, since only the manifest gives the chapter's id. Of several equal names the
            // first is taken.
            const auto inManifest = std::ranges::find(self->m_manifest->Episodes, episodeName, &EpisodeManifest::Name);
            if (inManifest == self->m_manifest->Episodes.end()) {
                return;
            }
            const auto chapter = std::ranges::find(inManifest->Chapters, chapterName, &ChapterManifest::Name);
            if (chapter == inManifest->Chapters.end()) {
                return;
            }
            // The existing save serves only to pick the slot; an episode without one uses the
            // default slot.
            const std::int32_t slot = target ? target->SaveSlot : DEFAULT_SAVE_SLOT;
            const Handle<ui::KSUIBase> jumping = ui::GlobalSceneManager::ShowLoading();
            api->RequestUserStoryJump(
                episode->DramaId, episode->EpisodeId, chapter->ChapterId, slot,
                [self, jumping, drama, episode, slot] {
                    ui::HideLoading(jumping);
                    // The save is read again after the jump's reply, because `target` was loaded
                    // before the request and may be null or out of date.
                    if (const auto save = SaveFiles::LoadSaveData(episode->DramaId, episode->EpisodeId, slot);
                        save && self) {
                        self->StartGame(drama, save);
                    }
                },
                [jumping] { ui::HideLoading(jumping); });
        },
        [loading] { ui::HideLoading(loading); });
}

}  // namespace quillora::episode
