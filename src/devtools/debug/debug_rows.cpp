/*
 * Makes list rows from templates under a given container and records each one that was made. A
 * failed load records nothing and gives an empty handle, so ClearObjects meets just the rows and
 * lines that were really added.
 */
#include "devtools/debug/debug_rows.h"

#include "platform/widgets/toggle.h"
#include "ui/elements/ksui_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::devtools {

Handle<Object> DebugRows::AddSettingItem(const Handle<Object>& content, const std::string& title, Action cb) {
    const Handle<ui::KSUIBase> row =
        ui::KSUIManager::LoadUIBase(SETTING_ITEM, content, {{"title", title}, {"OnClick", std::move(cb)}});
    if (!row) {
        return {};
    }
    m_objects.emplace_back(row->Owner());
    return m_objects.back();
}

Handle<Object> DebugRows::AddLine(const Handle<Object>& content) {
    Handle<Object> line = ui::TemplateManager::LoadTemplate(LINE_ITEM, content);
    if (line) {
        m_objects.push_back(line);
    }
    return line;
}

Handle<Object> DebugRows::AddSettingItemToggle(const Handle<Object>& content, const std::string& title, bool initial,
                                               std::function<void(bool)> cb) {
    // The row reads its title and tap from these a frame after it was shown; they are filled in below.
    const ui::Params params;
    const Handle<ui::KSUIBase> row = ui::KSUIManager::LoadUIBase(SETTING_ITEM_TOGGLE, content, params);
    if (!row) {
        return {};
    }
    m_objects.emplace_back(row->Owner());
    const Handle<Toggle> toggle = row->Owner().GetComponentInChildren<Toggle>(Search::IncludeInactive);
    // Set before the listener below is connected, and without notice, so the starting state does
    // not reach cb.
    if (toggle) {
        toggle->SetIsOnWithoutNotify(initial);
    }
    params.Set("title", title);
    // If the row has no Toggle, the tap is still wired but does nothing. cb is copied here, not
    // moved, since the listener below needs it too.
    params.Set("OnClick", Action([toggle, cb] {
                   if (toggle) {
                       cb(toggle->IsOn());
                   }
               }));
    if (toggle) {
        toggle->onValueChanged.Connect(*row, [cb](bool on) { cb(on); });
    }
    return m_objects.back();
}

void DebugRows::ClearObjects() {
    for (const Handle<Object>& object : m_objects) {
        // Each handle is tested before it is dereferenced. Emptying the list afterwards makes a
        // second call do nothing.
        if (object) {
            Destroy(*object);
        }
    }
    m_objects.clear();
}

}  // namespace quillora::devtools
