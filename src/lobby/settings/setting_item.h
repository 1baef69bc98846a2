#pragma once

#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Text;
}

namespace quillora::lobby {

/// One row of a settings list: a title and what a tap does. It reads both from its parameters a frame after it was
/// shown, so that whoever builds the row may still fill them in.
class SettingItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<SettingItem>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void SetTitle(const std::string& title);
    /// The row's tap.
    void onClick();

    Handle<Text> m_Title;
    Action m_OnClick;
};

/// The rows and separators that one list has made, in its container.
class SettingRows {
public:
    static constexpr const char* LINE_ITEM = "Items/LineItem";
    static constexpr const char* SETTING_ITEM = "Items/SettingItem";

    void AddSettingItem(const Handle<Object>& content, const std::string& title, const std::string& item, Action cb);
    void AddLine(const Handle<Object>& content);
    void ClearObjects();
    const std::vector<Handle<Object>>& Objects() const { return m_objects; }

private:
    std::vector<Handle<Object>> m_objects;
};

}  // namespace quillora::lobby
