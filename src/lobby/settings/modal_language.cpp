/*
 * Lets the player pick the app's language, from a list of rows or from a drop-down, and sends the
 * pick to the server. Both dialogs read the same language list and end in one helper, which puts
 * up a loading overlay, makes the request and reloads the login scene once the server accepts. The
 * row list is filled a frame after Init and rebuilt on Resume. The drop-down is filled in Init,
 * and its buttons find their action through their object names.
 */
#include "lobby/settings/modal_language.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "platform/animation/tween.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

/// A choice that the server takes starts the sign-in again; one that it refuses leaves the dialog open for another.
void SelectLanguage(std::int32_t languageId) {
    // Both callbacks hold a copy of this handle, so whichever of them runs takes down the overlay
    // that this call put up.
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api::ApiManager::Instance()->RequestLanguageSelect(
        languageId,
        [loading] {
            ui::HideLoading(loading);
            ui::GlobalSceneManager::ReloadLoginScene();
        },
        [loading] { ui::HideLoading(loading); });
}

const Vec3 PUNCH{0.8f, 0.5f, 0.0f};
constexpr float PUNCH_SECONDS = 0.4f;

}  // namespace

void ModalLanguage::Describe(ComponentType<ModalLanguage>& type) {
    type.Field("m_Content", &ModalLanguage::m_Content);
}
REGISTER_COMPONENT(ModalLanguage, ui::KSUIModal);

void ModalLanguage::Init() {
    KSUIModal::Init();
    ClearObjects();
}

void ModalLanguage::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems();
}

void ModalLanguage::Resume() {
    // LoadItems only appends, so without this the old rows would stay and every language would be
    // listed twice.
    ClearObjects();
    LoadItems();
}

void ModalLanguage::LoadItems() {
    bool first = true;
    for (const auto& language : MasterDataManager::Instance()->LanguageList()) {
        // std::exchange hands back the old value, so only the first pass skips the separator:
        // three languages give three rows with two lines between them.
        if (!std::exchange(first, false)) {
            m_rows.AddLine(m_Content);
        }
        const std::int32_t id = language->LanguageId;
        m_rows.AddSettingItem(m_Content, language->Title.value_or(""), SettingRows::SETTING_ITEM,
                              Guard([this, id] { RequestLanguageSelect(id); }));
    }
}

void ModalLanguage::RequestLanguageSelect(std::int32_t languageId) {
    SelectLanguage(languageId);
}

void ModalLanguageIndividual::Describe(ComponentType<ModalLanguageIndividual>& type) {
    type.Method("Select", &ModalLanguageIndividual::Select).Method("Close", &ModalLanguageIndividual::Close);
}
REGISTER_COMPONENT(ModalLanguageIndividual, ui::KSUIModal);

// Returns an empty handle when there is no host or the template does not load; onClose is then
// dropped without being called.
Handle<ModalLanguageIndividual> ModalLanguageIndividual::Show(Action onClose) {
    // In a story the dialog goes on the story's own modal layer, else on the lobby's.
    Handle<ui::ModalHost> host;
    Handle<Object> layer;
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    if (game && game->IsInGame() && story) {
        host = story;
        layer = story->ModalLayer();
    } else if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        host = lobby;
        layer = lobby->ModalLayer();
    }
    if (!host) {
        Log::Warning("There is no lobby or story to choose a language in");
        return {};
    }
    const Handle<Object> instance = ui::TemplateManager::LoadTemplate(TEMPLATE, layer);
    if (!instance) {
        return {};
    }
    ModalLanguageIndividual& dialog = instance->AddComponent<ModalLanguageIndividual>();
    // Stored before the host receives the dialog, so that Close already has it to pass on.
    dialog.onClose = std::move(onClose);
    host->ShowModal(dialog, {}, {});
    return dialog;
}

void ModalLanguageIndividual::Init() {
    KSUIModal::Init();
    LoadUI();
}

void ModalLanguageIndividual::LoadUI() {
    langsDropDown = Owner().GetComponentInChildren<Dropdown>(Search::IncludeInactive);
    if (langsDropDown) {
        std::vector<std::string> titles;
        // Stays 0 when the player's language is not in the list, which preselects the first entry.
        // With ids 1, 3 and 5, a current id of 3 gives index 1 and a current id of 9 gives index
        // 0.
        int chosen = 0;
        const std::int32_t current = data::UserDataManager::Instance()->UserStatus().LanguageId;
        const auto& languages = MasterDataManager::Instance()->LanguageList();
        for (size_t i = 0; i < languages.size(); ++i) {
            // A language without a title still adds an empty option, because Select uses the
            // option's position as an index into the same list.
            titles.push_back(languages[i]->Title.value_or(""));
            if (languages[i]->LanguageId == current) {
                chosen = static_cast<int>(i);
            }
        }
        langsDropDown->ClearOptions();
        langsDropDown->AddOptions(titles);
        // Preselecting is not a choice by the player, so the drop-down's change listeners are not
        // told.
        langsDropDown->SetValueWithoutNotify(chosen);
    }
    for (const Handle<Button>& button : Owner().GetComponentsInChildren<Button>(Search::IncludeInactive)) {
        button->onClick.Connect(*this, [this, button] {
            PunchScale(button->Owner(), PUNCH, {.seconds = PUNCH_SECONDS});
            const std::string_view name = button->Owner().Name();
            // What follows the prefix is the method to invoke: BtnSelect leads to Select and
            // BtnClose to Close, the names registered in Describe. A button without the prefix
            // only plays the punch.
            if (name.starts_with("Btn")) {
                Invoke(name.substr(3));
            }
        });
    }
}

void ModalLanguageIndividual::Select() {
    const auto& languages = MasterDataManager::Instance()->LanguageList();
    // A missing drop-down gives -1, which the range check below turns away together with an index
    // past the end or an empty list.
    const int index = langsDropDown ? langsDropDown->Value() : -1;
    if (index < 0 || index >= std::ssize(languages)) {
        Log::Warning("No language is chosen");
        return;
    }
    RequestLanguageSelect(languages[index]->LanguageId);
}

void ModalLanguageIndividual::RequestLanguageSelect(std::int32_t languageId) {
    SelectLanguage(languageId);
}

void ModalLanguageIndividual::Close() {
    Hide(onClose);
}

}  // namespace quillora::lobby
