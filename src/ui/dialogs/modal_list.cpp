/*
 * Offers a drop-down list and reports the index of the choice. Show only stores the parameters;
 * ExecuteAfterOneFrame finds the widgets, fills them and connects the backdrop. Select and
 * OnCancel are registered by name, and both do nothing once the dialog is closing. Only Select
 * calls onSelect.
 */
#include "ui/dialogs/modal_list.h"

#include "foundation/extensions/objects.h"
#include "foundation/extensions/widgets.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::ui {

void ModalList::Describe(ComponentType<ModalList>& type) {
    type.Method("Select", &ModalList::Select).Method("OnCancel", &ModalList::OnCancel);
}
REGISTER_COMPONENT(ModalList, KSUIModal);

Handle<ModalList> ModalList::Show(Params paramList, ResultCallback callback, bool hideOthers) {
    return GlobalSceneManager::ShowInStoryOrLobby<ModalList>(ModalName::MODAL_LIST(), paramList, std::move(callback),
                                                             hideOthers);
}

Handle<ModalList> ModalList::Show(const std::string& message, std::vector<std::string> options,
                                  const std::string& title, const std::string& defaultValue, IndexCallback onSelect,
                                  bool allowHide, bool hideOthers) {
    return Show({{"title", title},
                 {"message", message},
                 {"defaultValue", defaultValue},
                 {"onSelect", onSelect},
                 {"options", std::move(options)},
                 {"allowHide", allowHide}},
                {}, hideOthers);
}

void ModalList::Remap() {
    GenericBtnsMap();
    title = Child<Text>(Owner(), "m_title");
    message = Child<Text>(Owner(), "m_message");
    dropdownField = Child<Dropdown>(Owner(), "m_dropdown");
}

void ModalList::ExecuteAfterOneFrame() {
    // Has to come first, since the lines below use the handles that it finds.
    Remap();
    const ParamView& data = Data();
    SetText(title, data.Text("title"));
    SetText(message, data.Text("message"));
    onSelect = data.Get<IndexCallback>("onSelect");
    if (const Handle<Object> hide = Child(Owner(), "BtnHide")) {
        // OnCancel asks the same parameter again, so a press on the backdrop is ignored whenever
        // this button is hidden.
        hide->SetActive(data.Get<bool>("allowHide"));
    }
    const auto options = data.Get<std::vector<std::string>>("options");
    if (dropdownField) {
        // Clears the list first, so that the indices reported later match the caller's options.
        dropdownField->ClearOptions();
        dropdownField->AddOptions(options);
        const std::string wanted = data.Text("defaultValue");
        // Without a match the first entry is chosen. The loop runs to the end, so the last of
        // equal entries wins: "a" in {"a", "b", "a"} gives 2.
        int chosen = 0;
        for (int i = 0; i < std::ssize(options); ++i) {
            if (options[i] == wanted) {
                chosen = i;
            }
        }
        // Silent, so that showing the default does not count as a choice by the user.
        dropdownField->SetValueWithoutNotify(chosen);
    }
    if (const Handle<Button> block = Child<Button>(Owner(), BTN_BLOCK)) {
        block->onClick.Connect(*this, [this] { OnCancel(); });
    }
    if (title) {
        title->Owner().SetActive(!title->GetText().empty());
    }
}

void ModalList::Select() {
    if (IsClosing()) {
        return;
    }
    // Answers 0 when the template has no drop-down. The callback runs before Hide, and the check
    // above keeps a second press from reporting again.
    CallIfSet(onSelect, dropdownField ? dropdownField->Value() : 0);
    Hide();
}

void ModalList::OnCancel() {
    if (!IsClosing() && Data().Get<bool>("allowHide")) {
        Hide();
    }
}

}  // namespace quillora::ui
