/*
 * Offers debug actions that clear the local cache, grant assets and reset state on the server. The
 * server actions share one pattern: show the loading view, send the request, and hide the view
 * from both the success and the failure callback. The grants first go through an input dialog in
 * the lobby, whose text is checked by validateInt and then parsed again on confirmation.
 */
#include "devtools/debug_manager.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "api/api_manager.h"
#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "platform/core/runtime.h"
#include "platform/scene/component_type.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::devtools {

void DebugManager::Describe(ComponentType<DebugManager>& type) {
    type.Field("usePlatformLogin", &DebugManager::usePlatformLogin)
        .Field("showDebugInfo", &DebugManager::showDebugInfo);
}
REGISTER_COMPONENT(DebugManager, Component);

// Decided by a runtime option, not by a compile-time switch, so the debug code is part of the
// program either way.
bool DebugManager::IsDebugBuild() {
    return Runtime::Options().developmentBuild;
}

std::string DebugManager::getOverridablePath(const std::optional<std::string>& packagename,
                                             const std::optional<std::string>& path) {
    return content::FileUtil::CombinePath({std::string(OverrideRoot), packagename, path});
}

// Accepts a text that is entirely one positive int. "12" passes; "12a" fails because parsing stops
// before the end, "0" and "-3" fail the sign test, and "99999999999" fails as out of range for a
// 32-bit int. A leading space or plus sign is rejected too.
bool DebugManager::validateInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value > 0;
}

void DebugManager::OnEnable() {
    // The log of every thread passes by; nothing of it is kept.
    m_logSubscription = Log::Subscribe([](const LogEntry&) {});
}

// Dropping the subscription here pairs with OnEnable, so a disabled manager holds none.
void DebugManager::OnDisable() {
    m_logSubscription.reset();
}

// The deletion runs before the first wait, in one step, and removes the folder itself along with
// its contents. The loading view then stays for the fixed time, whether or not something was
// deleted.
Routine DebugManager::DeleteCache() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    const Path root = content::FileIOManager::TemporaryCachePath();
    // Only the app's own folder goes, and links in it are removed, never followed.
    if (root.filename() == "app") {
        std::error_code error;
        // The error_code overload reports a failure instead of throwing, so the routine still
        // reaches the end and hides the loading view.
        std::filesystem::remove_all(root, error);
        if (error) {
            Log::Warning("The cache {} was not deleted: {}", root.string(), error.message());
        }
    }
    co_await Seconds(DELETE_CACHE_SECONDS);
    ui::HideLoading(loading);
}

// Nothing is sent until the dialog is confirmed, which happens after this method has returned; the
// asset id is therefore captured by value. Without the lobby's UI manager no dialog opens.
void DebugManager::Grant(const char* message, int assetId) {
    const auto confirm = [assetId](const std::string& text) {
        int amount = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, amount);
        // Only a whole integer is required at this point. The rule that the amount is above zero
        // sits in validateInt, which is handed to the dialog, so keep the two together.
        if (error != std::errc() || stop != end) {
            return;
        }
        const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
        if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
            api->RequestDebugAssetGrant(
                assetId, amount, [loading] { ui::HideLoading(loading); }, [loading] { ui::HideLoading(loading); });
        }
    };
    // TODO(episode): while a story plays, GameUIManager's ModalInput with only "cbOk" and "validateFunc".
    if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        lobby->ShowInputModal(message, confirm, &DebugManager::validateInt, "", "");
    }
}

void DebugManager::AddRubies() {
    Grant("付与するRuby数", 5);
}

void DebugManager::AddTickets() {
    Grant("付与するTicket数", 7);
}

void DebugManager::AddPoint() {
    Grant("付与するPoint数", 9);
}

// A successful reset leads back to the login scene, with the loading view hidden first. After a
// failure the current scene stays.
void DebugManager::InitFlag() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestDebugInit(
            [loading] {
                ui::HideLoading(loading);
                ui::GlobalSceneManager::ReloadLoginScene();
            },
            [loading] { ui::HideLoading(loading); });
    }
}

// Unlike InitFlag, success reloads no scene; it only hides the loading view.
void DebugManager::InitAsset() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestDebugAssetInit([loading] { ui::HideLoading(loading); }, [loading] { ui::HideLoading(loading); });
    }
}

}  // namespace quillora::devtools
