#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devtools/debug/debug_rows.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::devtools {

/// The developer's menu over a story: jump to a command, show or hide the overlay, fast automatic play, another
/// chapter, and the debug dialog. Only its opener leads here.
class InGameSettingsDebugUI : public ui::KSUIModal {
public:
    static constexpr const char* CONTENT = "Content";
    static constexpr const char* BTN_CLOSE = "BtnClose";

    /// Opens the menu in the story while one plays, else in the lobby.
    static Handle<InGameSettingsDebugUI> Show();

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;
    /// Rebuilt when it is on top again, so that the toggle shows the flag as it is now.
    void Resume() override;

    void AddSettingItem(const std::string& title, Action cb);
    void AddLine();
    void AddSettingItemToggle(const std::string& title, bool initial, std::function<void(bool)> cb);
    /// The rows, inactive ones included.
    std::vector<Handle<Object>> ItemObjList() const;

    Handle<Object> m_Content;
    Handle<Button> m_BtnClose;

private:
    void LoadItems();
    void ShowDebugInfo(bool shown);

    DebugRows m_rows;
};

}  // namespace quillora::devtools
