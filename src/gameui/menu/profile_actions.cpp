/*
 * Lets the player change the character name or register an e-mail address through a text input
 * modal. Each opener fills the modal with the present value and a callback for OK, and the
 * callback checks the text before using it. A name goes to the user data manager, while an address
 * goes to the server with a loading screen up until the answer. Rejected input and the server's
 * answer are reported in a message modal.
 */
#include "gameui/menu/profile_actions.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/text/string_util.h"
#include "gameui/game_ui_manager.h"
#include "platform/core/text.h"
#include "ui/dialogs/modal_input.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;

constexpr int DEFAULT_MAX_NAME_SIZE = 10;

void ShowInput(const std::string& message, const std::string& defaultValue, ui::TextCallback onOk,
               bool hideOtherModals) {
    ShowInStory<ui::ModalInput>(ui::ModalName::MODAL_INPUT(),
                                {{"title", ""}, {"message", message}, {"defaultValue", defaultValue}, {"cbOk", onOk}},
                                {}, hideOtherModals);
}

void Message(const std::string& text) {
    ui::GlobalSceneManager::ShowMessageModal(text, "", {}, {}, true);
}

void RegisterEmail(const std::string& address) {
    // A bad address ends here with a message, before any loading screen or request.
    if (!StringUtil::EmailIsValid(address)) {
        Message(MasterDataManager::I18N("INVALID_EMAIL"));
        return;
    }
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        Log::Error("There is no server client to register an e-mail address with");
        return;
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api->RequestUpdateEmail(
        address,
        [loading] {
            ui::HideLoading(loading);
            Message(MasterDataManager::I18N("EMAIL_UPDATE_SUCCESS"));
        },
        [loading](const std::string& message) {
            // The server's own message, or the operation's failure text: both are looked up as keys.
            ui::HideLoading(loading);
            Message(MasterDataManager::I18N(message));
        });
}

}  // namespace

void OpenChangeName(const std::string& current, bool hideOtherModals) {
    ShowInput(
        MasterDataManager::I18N("SETTING_NAME"), current,
        [](const std::string& name) {
            Log::Info("ChangeUserName complete");
            // The limit is read when the player presses OK, not when the input opens.
            const Handle<MasterDataManager> master = MasterDataManager::Instance();
            const int max =
                master ? master->GetIntConstant("max_name_size", DEFAULT_MAX_NAME_SIZE) : DEFAULT_MAX_NAME_SIZE;
            if (StringUtil::NickNameValidae(name, max)) {
                if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
                    user->SetCharacterName(name);
                }
                // An accepted name ends here without a message; only a rejected one reaches the
                // text below.
                return;
            }
            std::string text = MasterDataManager::I18N("INVALID_NICKNAME");
            // With a limit of 10, a text such as "At most {0} letters" becomes "At most 10
            // letters"; a text without the mark is shown as it is.
            if (Contains(text, "{0}")) {
                text = ReplaceAll(text, "{0}", std::to_string(max));
            }
            Message(text);
        },
        hideOtherModals);
}

void OpenRegisterEmail(bool hideOtherModals) {
    // Without user data or a stored address the input starts empty.
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    ShowInput(MasterDataManager::I18N("INPUT_EMAIL"), user ? user->UserStatus().email.value_or("") : "", RegisterEmail,
              hideOtherModals);
}

}  // namespace quillora::gameui
