#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/elements/ksui_modal.h"

namespace quillora::gameui {

/// The older settings list of the story: a row to change the player's name and, in development builds, rows for fast
/// play, the chapter list, a jump to a command and the debug overlay. The rows are built a frame after it opens, and
/// again each time it comes back to the top.
class GameSettingUI : public ui::KSUIModal {
public:
    static constexpr const char* RENAME_ITEM = "Items/SettingItems/RenameItem";
    static constexpr const char* SETTING_ITEM = "Items/SettingItem";
    static constexpr const char* SETTING_ITEM_TOGGLE = "Items/SettingItemToggle";
    static constexpr const char* LINE_ITEM = "Items/LineItem";

    static void Describe(ComponentType<GameSettingUI>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void Resume() override;

    Handle<Object> m_Content;
    /// Every row and separator made, in order.
    std::vector<Handle<Object>> m_SettingObjList;

private:
    void BuildList();
    void ClearList();
    void AddItem(const char* item, const std::string& title, Action onClick);
    void AddToggle(const std::string& title, bool on, std::function<void(bool)> onChange);
    void AddLine();
};

}  // namespace quillora::gameui
