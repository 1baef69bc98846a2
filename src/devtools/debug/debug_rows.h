#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "ui/params.h"

namespace quillora::devtools {

/// Builds the rows of a developer list into its container, and remembers what it made so that the list can be
/// rebuilt from nothing.
class DebugRows {
public:
    static constexpr const char* SETTING_ITEM = "Items/SettingItem";
    static constexpr const char* SETTING_ITEM_TOGGLE = "Items/SettingItemToggle";
    static constexpr const char* LINE_ITEM = "Items/LineItem";

    /// A row that shows the title and calls `cb` when tapped.
    Handle<Object> AddSettingItem(const Handle<Object>& content, const std::string& title, Action cb);
    /// The hairline between two rows.
    Handle<Object> AddLine(const Handle<Object>& content);
    /// A row with a toggle, set to `initial` without telling anyone. Then `cb` hears of every change of the toggle,
    /// and of every tap on it with its state of that moment, so a tap may tell it twice.
    Handle<Object> AddSettingItemToggle(const Handle<Object>& content, const std::string& title, bool initial,
                                        std::function<void(bool)> cb);
    /// Destroys every row and line made so far.
    void ClearObjects();
    const std::vector<Handle<Object>>& Objects() const { return m_objects; }

private:
    std::vector<Handle<Object>> m_objects;
};

}  // namespace quillora::devtools
