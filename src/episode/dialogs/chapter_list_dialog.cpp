/*
 * Builds a list with a row for each chapter of the running episode and jumps to the chapter whose
 * row is clicked. The rows come from the game's manifest and its loaded save; a click sends the
 * debug story-open request, and the reply's callback starts the game from the stored save.
 * Everything placed in the container is also recorded in one list, which ClearObjects uses to
 * empty the dialog before Resume builds it again.
 */
#include "episode/dialogs/chapter_list_dialog.h"

#include <algorithm>

#include "api/api_manager.h"
#include "episode/game_manager.h"
#include "platform/core/log.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/toggle.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::episode {

void ModalChapterList::Describe(ComponentType<ModalChapterList>& type) {
    type.Field("m_Content", &ModalChapterList::m_Content);
}
REGISTER_COMPONENT(ModalChapterList, ui::KSUIModal);

void ModalChapterList::Init() {
    KSUIModal::Init();
    ClearObjects();
}

// The first build happens here rather than in Init, which only clears what an earlier use left.
void ModalChapterList::ExecuteAfterOneFrame() {
    LoadItems();
}

// Clears before loading, because LoadItems only appends and would otherwise show each chapter
// twice.
void ModalChapterList::Resume() {
    KSUIModal::Resume();
    ClearObjects();
    LoadItems();
}

void ModalChapterList::ClearObjects() {
    for (const Handle<Object>& object : m_SettingObjList) {
        // A recorded object may already be gone, so each handle is tested before it is destroyed.
        if (object) {
            Destroy(*object);
        }
    }
    m_SettingObjList.clear();
}

// Leaves the list empty when there is no loaded save, no manifest or no manifest entry for the
// save's StoryId.
void ModalChapterList::LoadItems() {
    const Handle<GameManager> manager = GameManager::Instance();
    const std::shared_ptr<UserSaveData> save = manager ? manager->LoadedSaveData : nullptr;
    const QuilloraManifest* manifest = manager ? manager->Manifest() : nullptr;
    if (!save || !manifest) {
        return;
    }
    const auto episode = std::ranges::find(manifest->Episodes, save->StoryId, &EpisodeManifest::EpisodeId);
    if (episode == manifest->Episodes.end()) {
        return;
    }
    const Handle<ModalChapterList> self(*this);
    for (const ChapterManifest& chapter : episode->Chapters) {
        // Each row keeps its own copies of the save and the chapter, so a click does not depend on
        // the manifest or on the loaded save staying in place. The ids sent are those from when
        // the list was built.
        AddSettingItem(chapter.Name, [self, saved = *save, chapter] {
            if (self) {
                self->ChangeChapter(saved, chapter);
            }
        });
        AddLine();
    }
}

// Works only for plays with a positive DramaId. The ids are copied to locals because the reply
// arrives after this call, when the references may no longer hold.
void ModalChapterList::ChangeChapter(const UserSaveData& saveData, const ChapterManifest& chap) {
    if (saveData.DramaId <= 0) {
        // Plays that the editor link or a local server started have no drama on the server to move.
        Log::Warning("chapter {} of a play without a drama on the server cannot be opened here", chap.ChapterId);
        return;
    }
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        return;
    }
    const std::int32_t dramaId = saveData.DramaId;
    const std::int32_t episodeId = saveData.EpisodeId;
    const std::int32_t slot = saveData.SaveSlot;
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api->RequestDummyUserStoryOpen(
        dramaId, episodeId, chap.ChapterId, slot,
        [loading, dramaId, episodeId, slot] {
            ui::HideLoading(loading);
            const Handle<GameManager> manager = GameManager::Instance();
            const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(dramaId, episodeId, slot);
            if (manager && save) {
                manager->StartGame(manager->LoadedDramaData, save);
            }
        },
        [loading] { ui::HideLoading(loading); });
}

// The row is recorded only if its template could be loaded; a failed load adds nothing.
void ModalChapterList::AddSettingItem(const std::string& title, std::function<void()> cb) {
    if (const Handle<ui::KSUIBase> row =
            ui::KSUIManager::LoadUIBase(SETTING_ITEM, m_Content, {{"title", title}, {"OnClick", std::move(cb)}})) {
        m_SettingObjList.emplace_back(row->Owner());
    }
}

void ModalChapterList::AddLine() {
    if (const Handle<Object> line = ui::TemplateManager::LoadTemplate(LINE_ITEM, m_Content)) {
        m_SettingObjList.push_back(line);
    }
}

// Adds a row with a switch that starts at `toggleVar` and reports changes to `cb`, which may be
// empty.
void ModalChapterList::AddSettingItemToggle(const std::string& title, bool toggleVar, std::function<void(bool)> cb) {
    const ui::Params data;
    const Handle<ui::KSUIBase> row = ui::KSUIManager::LoadUIBase(SETTING_ITEM_TOGGLE, m_Content, data);
    if (!row) {
        return;
    }
    const Handle<Toggle> toggle = row->Owner().GetComponentInChildren<Toggle>(Search::IncludeInactive);
    if (toggle) {
        // Set without notifying, and before the listener is connected, so building the row does
        // not call `cb` as if the player had switched it.
        toggle->SetIsOnWithoutNotify(toggleVar);
        data.Set("title", title);
        data.Set("OnClick", [toggle, cb] {
            if (toggle && cb) {
                cb(toggle->IsOn());
            }
        });
        toggle->onValueChanged.Connect(*this, [cb](bool isOn) {
            if (cb) {
                cb(isOn);
            }
        });
    }
    // Recorded even when the row holds no Toggle, since it is in the container either way and
    // ClearObjects must be able to remove it.
    m_SettingObjList.emplace_back(row->Owner());
}

}  // namespace quillora::episode
