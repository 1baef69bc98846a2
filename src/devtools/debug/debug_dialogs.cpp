/*
 * Fills two modal lists with tappable rows and gives a page header its way back to the settings.
 * Both modals follow the same path: Init clears the rows, ExecuteAfterOneFrame builds the list,
 * and the rows go through a DebugRows that remembers them for the next clearing. The work behind
 * the rows lies elsewhere: the debug dialog calls free functions that DebugManager uses too, and
 * the command list calls the running game.
 */
#include "devtools/debug/debug_dialogs.h"

#include "devtools/debug/debug_manager.h"
#include "devtools/debug/in_game_debug_ui.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::devtools {

void ModalDebug::Describe(ComponentType<ModalDebug>& type) {
    type.Field("m_Content", &ModalDebug::m_Content);
}
REGISTER_COMPONENT(ModalDebug, ui::KSUIModal);

// Gives null when the chosen host has no instance. A playing story does not fall back to the
// lobby: without a GameUIManager the call opens nothing.
Handle<ModalDebug> ModalDebug::Show() {
    if (IsStoryPlaying()) {
        const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
        return story ? story->ShowModal<ModalDebug>(ui::ModalName::MODAL_DEBUG(), {}, {}, true) : nullptr;
    }
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    return lobby ? lobby->ShowModal<ModalDebug>(ui::ModalName::MODAL_DEBUG(), {}, {}, true) : nullptr;
}

void ModalDebug::Init() {
    KSUIModal::Init();
    ClearObjects();
}

void ModalDebug::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems();
}

void ModalDebug::AddSettingItem(const std::string& title, Action cb) {
    m_rows.AddSettingItem(m_Content, title, std::move(cb));
}

void ModalDebug::AddLine() {
    m_rows.AddLine(m_Content);
}

void ModalDebug::AddSettingItemToggle(const std::string& title, bool initial, std::function<void(bool)> cb) {
    m_rows.AddSettingItemToggle(m_Content, title, initial, std::move(cb));
}

Routine ModalDebug::DeleteCache() {
    return DeleteCacheFiles();
}

void ModalDebug::LoadItems() {
    // The deletion is a routine that goes on after the tap, so this row needs the dialog as the
    // owner of the task; the other rows capture nothing.
    AddSettingItem("Delete Cache Files", Guard([this] { StartTask(DeleteCache()); }));
    AddLine();
    AddSettingItem("Open Web View", [] {});
    AddLine();
    AddSettingItem("Init Flag", [] { InitFlagOnServer(); });
    AddLine();
    AddSettingItem("Init Assets", [] { InitAssetsOnServer(); });
    AddLine();
    AddSettingItem("Ruby付与", [] { AskAndGrant("付与するRuby数", RUBY_ASSET_ID); });
    AddLine();
    AddSettingItem("Ticket付与", [] { AskAndGrant("付与するTicket数", TICKET_ASSET_ID); });
}

void ModalCommandList::Describe(ComponentType<ModalCommandList>& type) {
    type.Field("m_Content", &ModalCommandList::m_Content);
}
REGISTER_COMPONENT(ModalCommandList, ui::KSUIModal);

void ModalCommandList::Init() {
    KSUIModal::Init();
    ClearObjects();
}

void ModalCommandList::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems();
}

void ModalCommandList::Resume() {
    KSUIModal::Resume();
    // LoadItems only appends, so without this clearing each return to the list would add another
    // copy of its rows.
    ClearObjects();
    LoadItems();
}

void ModalCommandList::AddSettingItem(const std::string& title, Action cb) {
    m_rows.AddSettingItem(m_Content, title, std::move(cb));
}

void ModalCommandList::AddLine() {
    m_rows.AddLine(m_Content);
}

void ModalCommandList::AddSettingItemToggle(const std::string& title, bool initial, std::function<void(bool)> cb) {
    m_rows.AddSettingItemToggle(m_Content, title, initial, std::move(cb));
}

void ModalCommandList::LoadItems() {
    const int current = InGameDebugUI::CCMDID();
    for (const std::unique_ptr<engine::Command>& command : InGameDebugUI::CMDS()) {
        // The id is copied out because the tap comes later, when the number alone is enough to
        // resume.
        const int id = command->Id;
        std::string title = command->ToString();
        if (id == current) {
            // The opening tag goes in front and the closing tag behind, so the colour covers the
            // whole title.
            title.insert(0, CURRENT_COLOR).append("</color>");
        }
        AddSettingItem(title, [id] {
            // Looked up at the tap, not when the row is built, so the tap does nothing if there is
            // no game by then.
            if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
                game->ResumeGame(id);
            }
        });
    }
}

void DebugSettingPageHeader::Describe(ComponentType<DebugSettingPageHeader>& type) {
    type.Method("OnBack", &DebugSettingPageHeader::OnBack);
}
REGISTER_COMPONENT(DebugSettingPageHeader, lobby::PageHeader);

void DebugSettingPageHeader::OnBack() {
    if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        lobby->ChangeScreen(ui::ScreenName::SETTING_SCREEN);
    }
}

}  // namespace quillora::devtools
