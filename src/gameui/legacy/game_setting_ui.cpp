/*
 * Builds a settings list at run time from row templates placed under m_Content, and remembers what
 * it made so that it can be torn down and rebuilt. Init empties the list and stops automatic play,
 * ExecuteAfterOneFrame fills it, and Resume replaces it with fresh rows. The rows act on the story
 * through GameUIManager, GameManager and DebugManager, looked up when a row is tapped.
 */
#include "gameui/legacy/game_setting_ui.h"

#include "data/master/master_data_manager.h"
#include "devtools/debug/debug_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/toggle.h"
#include "ui/elements/ksui_manager.h"
#include "ui/templates/template_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {

void GameSettingUI::Describe(ComponentType<GameSettingUI>& type) {
    type.Field("m_Content", &GameSettingUI::m_Content);
}
REGISTER_COMPONENT(GameSettingUI, ui::KSUIModal);

void GameSettingUI::Init() {
    KSUIModal::Init();
    ClearList();
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->AutoStop();
    }
}

void GameSettingUI::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    BuildList();
}

// Clearing first keeps the rows from doubling, and rebuilding reads the debug switch afresh.
void GameSettingUI::Resume() {
    KSUIModal::Resume();
    ClearList();
    BuildList();
}

void GameSettingUI::BuildList() {
    AddItem(RENAME_ITEM, data::MasterDataManager::I18N("SETTING_NAME"), [] {
        if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
            // The routine is started on the manager, not on this dialog, so it is the manager that
            // runs it while the name dialog is open.
            manager->StartTask(manager->OpenInputNickName(true));
        }
    });
    AddLine();
    // Everything below is for development builds; others end with the rename row and its
    // separator.
    if (!devtools::DebugManager::IsDebugBuild()) {
        return;
    }
    // The row holds a handle to the dialog instead of a bare pointer, so it can check that the
    // dialog still exists before hiding it. Init stopped play, and this starts it again.
    AddItem(SETTING_ITEM, "AUTO", [self = Handle<GameSettingUI>(*this)] {
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
            game->Auto();
        }
        if (self) {
            self->Hide();
        }
    });
    AddLine();
    AddItem(SETTING_ITEM, "CHAPTER CHANGE", [] {
        if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
            manager->ShowModal(ui::ModalName::MODAL_CHAPTER_LIST());
        }
    });
    AddLine();
    AddItem(SETTING_ITEM, "JUMP TO", [] {
        if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
            manager->StartTask(manager->OpenInputJumpCommand());
        }
    });
    AddLine();
    const Handle<devtools::DebugManager> debug = devtools::DebugManager::Instance();
    // Without a debug manager the toggle starts off. A change is stored in the manager and also
    // applied at once to an overlay that already exists.
    AddToggle("SHOW DEBUG INFO", debug && debug->ShowDebugInfo(), [](bool on) {
        if (const Handle<devtools::DebugManager> manager = devtools::DebugManager::Instance()) {
            manager->SetShowDebugInfo(on);
        }
        if (const Handle<GameUIManager> story = GameUIManager::Instance(); story && story->DebugOverlay) {
            story->DebugOverlay->Owner().SetActive(on);
        }
    });
    AddLine();
}

// Destroys only what this class recorded; other children of m_Content stay. An entry whose object
// is already gone is skipped.
void GameSettingUI::ClearList() {
    for (const Handle<Object>& made : m_SettingObjList) {
        if (made) {
            Destroy(*made);
        }
    }
    m_SettingObjList.clear();
}

// A row whose template fails to load is left out of the list, without an error.
void GameSettingUI::AddItem(const char* item, const std::string& title, Action onClick) {
    if (const Handle<ui::KSUIBase> row =
            ui::KSUIManager::LoadUIBase(item, m_Content, {{"title", title}, {"OnClick", std::move(onClick)}})) {
        m_SettingObjList.emplace_back(row->Owner());
    }
}

void GameSettingUI::AddToggle(const std::string& title, bool on, std::function<void(bool)> onChange) {
    // Loaded without parameters, because the tap handler needs the toggle, which can be found only
    // once the row exists. InitialiseUI supplies the title and handler at the end.
    const Handle<ui::KSUIBase> row = ui::KSUIManager::LoadUIBase(SETTING_ITEM_TOGGLE, m_Content, {}, false);
    if (!row) {
        return;
    }
    m_SettingObjList.emplace_back(row->Owner());
    const Handle<Toggle> toggle = row->Owner().GetComponentInChildren<Toggle>(Search::IncludeInactive);
    if (toggle) {
        // Sets the starting state silently and before connecting, so that building the list does
        // not call onChange.
        toggle->SetIsOnWithoutNotify(on);
        toggle->onValueChanged.Connect(*row, onChange);
    }
    // The row's own tap passes the toggle's state too.
    ui::KSUIManager::InitialiseUI(*row, {{"title", title}, {"OnClick", Action([toggle, onChange] {
                                                                if (toggle) {
                                                                    onChange(toggle->IsOn());
                                                                }
                                                            })}});
}

// Separators join the same list as the rows, so ClearList removes them too.
void GameSettingUI::AddLine() {
    if (const Handle<Object> line = ui::TemplateManager::LoadTemplate(LINE_ITEM, m_Content)) {
        m_SettingObjList.push_back(line);
    }
}

}  // namespace quillora::gameui
