#pragma once

#include <functional>
#include <string>

#include "devtools/debug/debug_rows.h"
#include "lobby/portal/pages.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::devtools {

/// The debug dialog: delete the content cache, reset the account's flags or assets on the server, and grant rubies
/// or tickets.
class ModalDebug : public ui::KSUIModal {
public:
    static void Describe(ComponentType<ModalDebug>& type);

    /// What the server grants for each kind, here.
    static constexpr int RUBY_ASSET_ID = 4;
    static constexpr int TICKET_ASSET_ID = 7;

    /// Opens the dialog in the story while one plays, else in the lobby.
    static Handle<ModalDebug> Show();

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void ClearObjects() { m_rows.ClearObjects(); }

    void AddSettingItem(const std::string& title, Action cb);
    void AddLine();
    void AddSettingItemToggle(const std::string& title, bool initial, std::function<void(bool)> cb);
    /// Runs on this dialog as a task: the overlay it shows covers the dialog, which stops the dialog's routines.
    Routine DeleteCache();

    Handle<Object> m_Content;
    const DebugRows& Rows() const { return m_rows; }

private:
    void LoadItems();

    DebugRows m_rows;
};

/// One row for each command of the running chapter, the current one in red; a tap resumes the story there.
class ModalCommandList : public ui::KSUIModal {
public:
    static void Describe(ComponentType<ModalCommandList>& type);

    static constexpr const char* CURRENT_COLOR = "<color=#FF1B00>";

    void Init() override;
    void ExecuteAfterOneFrame() override;
    /// Rebuilt when it is on top again, so that the red row follows the story.
    void Resume() override;
    void ClearObjects() { m_rows.ClearObjects(); }

    void AddSettingItem(const std::string& title, Action cb);
    void AddLine();
    void AddSettingItemToggle(const std::string& title, bool initial, std::function<void(bool)> cb);

    Handle<Object> m_Content;
    const DebugRows& Rows() const { return m_rows; }

private:
    void LoadItems();

    DebugRows m_rows;
};

/// The header of the developer's settings page: it makes its items once, and leads back to the settings.
class DebugSettingPageHeader : public lobby::PageHeader {
public:
    static void Describe(ComponentType<DebugSettingPageHeader>& type);

    void OnBack();
};

}  // namespace quillora::devtools
