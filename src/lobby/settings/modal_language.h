#pragma once

#include "lobby/settings/setting_item.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Dropdown;
}

namespace quillora::lobby {

/// A row for each language of the app. A choice that the server takes signs the player in again, in that language.
class ModalLanguage : public ui::KSUIModal {
public:
    static void Describe(ComponentType<ModalLanguage>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void Resume() override;
    void LoadItems();
    void ClearObjects() { m_rows.ClearObjects(); }
    void RequestLanguageSelect(std::int32_t languageId);
    const std::vector<Handle<Object>>& Rows() const { return m_rows.Objects(); }

    Handle<Object> m_Content;

private:
    SettingRows m_rows;
};

/// The same choice from a drop-down, with select and close buttons, for a dialog that carries no code of its own: Show
/// adds this behaviour to it.
class ModalLanguageIndividual : public ui::KSUIModal {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Modals/ModalLanguageIndividual";

    static void Describe(ComponentType<ModalLanguageIndividual>& type);

    /// In the lobby; `onClose` runs once the dialog has closed.
    static Handle<ModalLanguageIndividual> Show(Action onClose = {});

    void Init() override;
    void LoadUI();
    void Select();
    void RequestLanguageSelect(std::int32_t languageId);
    void Close();

    Handle<Dropdown> langsDropDown;
    Action onClose;
};

}  // namespace quillora::lobby
