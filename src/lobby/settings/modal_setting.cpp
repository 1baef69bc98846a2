/*
 * Builds the rows of the settings menu and of the account dialog, and carries out their taps. The
 * menu leads to further dialogs, social pages and web pages, with the language and debug rows
 * added only when they apply. The account dialog copies the player's id or takes an e-mail
 * address, which passes a validity check, goes to the server under a loading overlay and ends in a
 * message. Both dialogs clear their rows in Init and fill them a frame later; the account dialog
 * also rebuilds them on Resume.
 */
#include "lobby/settings/modal_setting.h"

#include "api/api_manager.h"
#include "app/device_util.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "devtools/debug/debug_manager.h"
#include "foundation/text/string_util.h"
#include "platform/device/link_opener.h"
#include "platform/device/settings.h"
#include "platform/device/window.h"
#include "platform/scene/component_type.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

/// Opens a dialog of the lobby over this one, which it hides.
Action OpenInLobby(std::string (*path)()) {
    // The function is kept, not its result, so the dialog's path is asked for at the tap and not
    // when the row is built.
    return [path] { ui::UIManager::Instance()->ShowModal(path(), {}, {}, true); };
}

std::string Website(std::string_view page) {
    std::string root = Shared<Settings>().GetString("root_host");
    // The slash is added only when the setting lacks one, so a root written with or without it
    // gives the same address: "host" and "host/" both become "host/ja/terms".
    if (!root.ends_with('/')) {
        root += '/';
    }
    return root + std::string(page);
}

}  // namespace

void ModalSetting::Describe(ComponentType<ModalSetting>& type) {
    type.Field("m_Content", &ModalSetting::m_Content);
}
REGISTER_COMPONENT(ModalSetting, ui::KSUIModal);

void ModalSetting::Init() {
    KSUIModal::Init();
    ClearObjects();
}

void ModalSetting::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems(false);
}

// Every row brings its own line, the last one too, so a conditional row can be left out without
// leaving a stray separator.
void ModalSetting::AddRow(const std::string& title, const std::string& item, Action cb) {
    m_rows.AddSettingItem(m_Content, title, item, std::move(cb));
    m_rows.AddLine(m_Content);
}

void ModalSetting::LoadItems(bool /*debugOpts*/) {
    AddRow(MasterDataManager::I18N("USER_SETTING_TITLE"), "Items/SettingItems/UserSettingItem",
           OpenInLobby(&ui::ModalName::MODAL_USER_SETTING));
    // With one language or none there is nothing to choose, so the row is left out.
    if (MasterDataManager::Instance()->LanguageList().size() > 1) {
        AddRow(MasterDataManager::I18N("SETTING_LANGUAGE"), "Items/SettingItems/LanguageItem",
               OpenInLobby(&ui::ModalName::MODAL_LANGUAGE));
    }
    AddRow(FACEBOOK, "Items/SettingItems/FacebookItem", [] { app::DeviceUtil::OpenFacebookUrl(); });
    AddRow(INSTAGRAM, "Items/SettingItems/InstagramItem", [] { app::DeviceUtil::OpenInstagramUrl(); });
    // Website runs inside the callback, so root_host is read at each tap.
    AddRow(MasterDataManager::I18N("TERMS_TITLE"), "Items/SettingItems/TermsItem",
           [] { Shared<LinkOpener>().Open(Website(TERMS_PATH)); });
    AddRow(MasterDataManager::I18N("PRIVACY_POLICY_TITLE"), "Items/SettingItems/PrivacyPolicyItem",
           [] { Shared<LinkOpener>().Open(Website(PRIVACY_POLICY_PATH)); });
    AddRow(MasterDataManager::I18N("CONTACT_TITLE"), "Items/SettingItems/ContactItem", [] {
        // The id goes in as it is stored.
        Shared<LinkOpener>().Open(Shared<Settings>().GetString("contact_url") + "?user_id=" +
                                  data::UserDataManager::Instance()->UserStatus().identifier.value_or(""));
    });
    // The run decides, as for every other developer tool, not the build alone.
    if (devtools::DebugManager::IsDebugBuild()) {
        // This comes last, so the rows above keep their places whether or not the debug row is
        // there.
        AddRow(DEBUG_OPTIONS, SettingRows::SETTING_ITEM, OpenInLobby(&ui::ModalName::MODAL_DEBUG));
    }
}

void ModalUserSetting::Describe(ComponentType<ModalUserSetting>& type) {
    type.Field("m_Content", &ModalUserSetting::m_Content);
}
REGISTER_COMPONENT(ModalUserSetting, ui::KSUIModal);

void ModalUserSetting::Init() {
    KSUIModal::Init();
    ClearObjects();
}

void ModalUserSetting::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems();
}

void ModalUserSetting::Resume() {
    // LoadItems appends two rows and two lines each time; without clearing first, a return to this
    // dialog would show them twice.
    ClearObjects();
    LoadItems();
}

void ModalUserSetting::LoadItems() {
    const std::string identifier = data::UserDataManager::Instance()->UserStatus().identifier.value_or("");
    m_rows.AddSettingItem(m_Content, ID_PREFIX + identifier, SettingRows::SETTING_ITEM,
                          Guard([this] { CopyIdentifier(); }));
    m_rows.AddLine(m_Content);
    m_rows.AddSettingItem(m_Content, MasterDataManager::I18N("SETUP_EMAIL"), SettingRows::SETTING_ITEM,
                          Guard([this] { AskForEmail(); }));
    m_rows.AddLine(m_Content);
}

void ModalUserSetting::CopyIdentifier() const {
    // Copies the bare id, without the prefix shown in the row: a row reading "ID : abc" puts "abc"
    // on the clipboard.
    Shared<Window>().SetClipboard(data::UserDataManager::Instance()->UserStatus().identifier.value_or(""));
    ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N("USER_ID_COPY_COMPLETE"));
}

void ModalUserSetting::AskForEmail() const {
    // The first callback receives the address, the second judges whether it is valid. Neither
    // captures this dialog, and SendEmail is static, so they do not depend on it still being
    // there. The address on record is passed last, or an empty text when there is none.
    ui::UIManager::Instance()->ShowInputModal(
        MasterDataManager::I18N("INPUT_EMAIL"), [](const std::string& address) { SendEmail(address); },
        [](const std::string& address) { return StringUtil::EmailIsValid(address); }, MasterDataManager::I18N("EMAIL"),
        data::UserDataManager::Instance()->UserStatus().email.value_or(""));
}

void ModalUserSetting::SendEmail(const std::string& address) {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api::ApiManager::Instance()->RequestUpdateEmail(
        address,
        [loading] {
            ui::HideLoading(loading);
            ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N("EMAIL_UPDATE_SUCCESS"));
        },
        [loading](const std::string& message) {
            // The overlay is taken down before the message opens, as on success, so the two do not
            // overlap. The failure text is looked up as a translation key, not shown as received.
            ui::HideLoading(loading);
            ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N(message));
        });
}

}  // namespace quillora::lobby
