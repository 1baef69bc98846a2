/*
 * Turns a title and an action into a tappable row, and remembers the rows and separators of a list
 * so that they can be removed together. SettingRows hands both values over as parameters, and
 * SettingItem picks them up a frame later, so the keys "title" and "OnClick" must match on both
 * sides.
 */
#include "lobby/settings/setting_item.h"

#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::lobby {

void SettingItem::Describe(ComponentType<SettingItem>& type) {
    type.Field("m_Title", &SettingItem::m_Title).Method("onClick", &SettingItem::onClick);
}
REGISTER_COMPONENT(SettingItem, ui::KSUIComponent);

void SettingItem::Init() {
    SetTitle("");
}

void SettingItem::ExecuteAfterOneFrame() {
    // Emptied first, so a row that lacks either parameter does nothing when tapped.
    m_OnClick = {};
    const ui::ParamView& data = Data();
    if (data.ContainsKey("OnClick") && data.ContainsKey("title")) {
        m_OnClick = data.Get<Action>("OnClick");
        SetTitle(data.Text("title"));
    }
}

void SettingItem::SetTitle(const std::string& title) {
    if (m_Title) {
        m_Title->SetText(title);
    }
}

void SettingItem::onClick() {
    CallIfSet(m_OnClick);
}

void SettingRows::AddSettingItem(const Handle<Object>& content, const std::string& title, const std::string& item,
                                 Action cb) {
    // A row that fails to load is not recorded, so the list holds only what was really made.
    if (const Handle<ui::KSUIBase> row =
            ui::KSUIManager::LoadUIBase(item, content, {{"title", title}, {"OnClick", std::move(cb)}})) {
        m_objects.emplace_back(row->Owner());
    }
}

void SettingRows::AddLine(const Handle<Object>& content) {
    if (const Handle<Object> line = ui::TemplateManager::LoadTemplate(LINE_ITEM, content)) {
        m_objects.push_back(line);
    }
}

void SettingRows::ClearObjects() {
    for (const Handle<Object>& object : m_objects) {
        // Handles that have become empty are skipped, and the list is emptied afterwards, so
        // calling this again does nothing.
        if (object) {
            Destroy(*object);
        }
    }
    m_objects.clear();
}

}  // namespace quillora::lobby
