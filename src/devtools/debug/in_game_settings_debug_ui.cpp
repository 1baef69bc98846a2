/*
 * Builds the in-story debug menu and carries out its entries. Show picks the host, Init binds the
 * objects and empties the content, and ExecuteAfterOneFrame fills in the rows through LoadItems.
 * Resume clears and refills them, so the rows are rebuilt rather than updated in place. The
 * entries look up the game, the story UI or the debug manager when they are pressed, and do
 * nothing with one that is gone.
 */
#include "devtools/debug/in_game_settings_debug_ui.h"

#include "devtools/debug/debug_dialogs.h"
#include "devtools/debug/debug_manager.h"
#include "devtools/debug/in_game_debug_ui.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::devtools {

REGISTER_COMPONENT(InGameSettingsDebugUI, ui::KSUIModal);

// The same template name serves both hosts. The result is null when the chosen host does not
// exist; a missing story UI does not fall back to the lobby.
Handle<InGameSettingsDebugUI> InGameSettingsDebugUI::Show() {
    const std::string name = ui::ENGINE_V1_COMPONENT::IN_GAME_SETTINGS_DEBUG_UI();
    if (IsStoryPlaying()) {
        const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
        return story ? story->ShowModal<InGameSettingsDebugUI>(name, {}, {}, true) : nullptr;
    }
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    return lobby ? lobby->ShowModal<InGameSettingsDebugUI>(name, {}, {}, true) : nullptr;
}

// Remap has to run before the content and the button are used, since it finds both. The rows are
// left to ExecuteAfterOneFrame; here the content is only emptied of what it already holds.
void InGameSettingsDebugUI::Init() {
    KSUIModal::Init();
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->AutoStop();
    }
    Remap();
    if (m_Content) {
        DestroyChildren(*m_Content);
    }
    if (m_BtnClose) {
        // Dropping earlier handlers first keeps a repeated Init from hiding the menu several times
        // on one click.
        m_BtnClose->onClick.DisconnectAll();
        m_BtnClose->onClick.Connect(*this, Guard([this] { Hide(); }));
    }
}

// Finds the objects by name below the owner, so renaming "Content" or "BtnClose" in the template
// unbinds them. Either handle may end up null, and the users of both test for that.
void InGameSettingsDebugUI::Remap() {
    m_Content = Owner().FindByName(CONTENT);
    const Handle<Object> close = Owner().FindByName(BTN_CLOSE);
    m_BtnClose = close ? close->GetComponent<Button>() : nullptr;
}

void InGameSettingsDebugUI::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems();
}

void InGameSettingsDebugUI::Resume() {
    KSUIModal::Resume();
    // The row records are cleared before their objects are destroyed and before LoadItems adds new
    // ones. Without the clearing, each return to the menu would add a second set of rows below the
    // first.
    m_rows.ClearObjects();
    if (m_Content) {
        DestroyChildren(*m_Content);
    }
    LoadItems();
}

void InGameSettingsDebugUI::AddSettingItem(const std::string& title, Action cb) {
    m_rows.AddSettingItem(m_Content, title, std::move(cb));
}

void InGameSettingsDebugUI::AddLine() {
    m_rows.AddLine(m_Content);
}

void InGameSettingsDebugUI::AddSettingItemToggle(const std::string& title, bool initial, std::function<void(bool)> cb) {
    m_rows.AddSettingItemToggle(m_Content, title, initial, std::move(cb));
}

// Reads the children of the content object at the time of the call, not the records in m_rows, and
// gives an empty list when there is no content object.
std::vector<Handle<Object>> InGameSettingsDebugUI::ItemObjList() const {
    return m_Content ? m_Content->Children() : std::vector<Handle<Object>>{};
}

// Appends the rows in the order shown and clears nothing itself, so a caller must start from an
// empty content.
void InGameSettingsDebugUI::LoadItems() {
    AddSettingItem("JUMP TO", Guard([this] {
                       // A task, since the input dialog covers this menu and a covered menu stops its routines.
                       if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
                           StartTask(story->OpenInputJumpCommand());
                       }
                   }));
    AddLine();
    // The toggle takes its starting position from the flag once, when the row is built, and is off
    // without a debug manager. Later changes of the flag show up after the next rebuild.
    const Handle<DebugManager> debug = DebugManager::Instance();
    AddSettingItemToggle("SHOW DEBUG INFO", debug && debug->ShowDebugInfo(),
                         Guard([this](bool shown) { ShowDebugInfo(shown); }));
    AddLine();
    AddSettingItem("AUTO", Guard([this] {
                       if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
                           game->Auto();
                       }
                       Hide();
                   }));
    AddLine();
    // This entry and the next capture nothing of the menu, so unlike the others they need no
    // Guard.
    AddSettingItem("CHAPTER CHANGE", [] {
        if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
            story->ShowModal(ui::ModalName::MODAL_CHAPTER_LIST(), {}, {}, true);
        }
    });
    AddLine();
    AddSettingItem("MORE OPTIONS", [] {
        if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
            story->ShowModal<ModalDebug>(ui::ModalName::MODAL_DEBUG(), {}, {}, true);
        }
    });
}

// Changes the stored flag and the live overlay together. The flag is what InGameDebugUI::Init
// reads, so an overlay made later starts out right; one that already exists has to be switched
// here.
void InGameSettingsDebugUI::ShowDebugInfo(bool shown) {
    if (const Handle<DebugManager> debug = DebugManager::Instance()) {
        debug->SetShowDebugInfo(shown);
    }
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    if (!story) {
        return;
    }
    // A hidden overlay is an inactive object, so a search without IncludeInactive would miss it
    // and it could never be switched on again from here.
    if (const Handle<InGameDebugUI> overlay =
            story->Owner().GetComponentInChildren<InGameDebugUI>(Search::IncludeInactive)) {
        overlay->Owner().SetActive(shown);
    }
}

}  // namespace quillora::devtools
