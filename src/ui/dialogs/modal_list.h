#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Dropdown;
class Text;
}  // namespace quillora::inline platform

namespace quillora::ui {

/// A choice from a drop-down list: "options" in order, "defaultValue" chosen at first, "onSelect" told the index of the
/// choice. With "allowHide" it also has a hide button, and the backdrop closes it.
class ModalList : public KSUIModal {
public:
    static constexpr const char* BTN_BLOCK = "block";

    static void Describe(ComponentType<ModalList>& type);

    /// In the story while one is played, else in the lobby.
    static Handle<ModalList> Show(Params paramList, ResultCallback callback = {}, bool hideOthers = true);
    static Handle<ModalList> Show(const std::string& message, std::vector<std::string> options,
                                  const std::string& title, const std::string& defaultValue, IndexCallback onSelect,
                                  bool allowHide, bool hideOthers);

    void ExecuteAfterOneFrame() override;
    void Remap() override;
    /// Tells the chosen index, and closes.
    void Select();
    void OnCancel();

    Handle<Text> title;
    Handle<Text> message;
    Handle<Dropdown> dropdownField;
    IndexCallback onSelect;
};

}  // namespace quillora::ui
