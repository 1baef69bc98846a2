/*
 * Carries out the developer actions and answers whether the debug overlay may show. The work sits
 * in free functions, so that the debug dialog and the DebugManager methods run the same code; the
 * grant methods add just their message and asset id. Each server action puts up the loading
 * overlay first and hands its handle to both the success and the failure callback, which take it
 * down again. OnEnable and OnDisable pair the log subscription, and OnCreate reads the overlay
 * setting.
 */
#include "devtools/debug/debug_manager.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "api/api_manager.h"
#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "platform/core/runtime.h"
#include "platform/device/settings.h"
#include "platform/scene/component_type.h"
#include "ui/dialogs/modal_input.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::devtools {

void DebugManager::Describe(ComponentType<DebugManager>& type) {
    type.Field("usePlatformLogin", &DebugManager::usePlatformLogin)
        .Field("showDebugInfo", &DebugManager::showDebugInfo);
}
REGISTER_COMPONENT(DebugManager, Component);

bool IsStoryPlaying() {
    // False also when there is no game manager, so callers then take the lobby's path.
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    return game && game->IsInGame();
}

bool DebugManager::IsDebugBuild() {
    return Runtime::Options().developmentBuild;
}

std::string DebugManager::getOverridablePath(const std::optional<std::string>& packagename,
                                             const std::optional<std::string>& path) {
    return content::FileUtil::CombinePath({std::string(OverrideRoot), packagename, path});
}

bool DebugManager::validateInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign, and the test of stop against end refuses
    // trailing text. So "12" passes, while "12a", " 5", "+5" and the overflowing "2147483648"
    // fail; "0" and "-3" parse but fall to the last test.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value > 0;
}

void DebugManager::OnCreate() {
    // Comes first so that a duplicate stops here, before it reads the settings.
    if (RemoveIfDuplicate()) {
        return;
    }
    // The user's settings file may ask for the overlay; only a development build shows it.
    const Settings& settings = Shared<Settings>();
    // Without the setting, showDebugInfo keeps the value it already has.
    if (settings.Has(SHOW_DEBUG_INFO_SETTING)) {
        showDebugInfo = settings.GetBool(SHOW_DEBUG_INFO_SETTING);
    }
}

void DebugManager::OnEnable() {
    // The log of every thread passes by; nothing of it is kept.
    m_logSubscription = Log::Subscribe([](const LogEntry&) {});
}

void DebugManager::OnDisable() {
    m_logSubscription.reset();
}

Routine DeleteCacheFiles() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    const Path root = content::FileIOManager::TemporaryCachePath();
    // Only the app's own folder goes, and links in it are removed, never followed.
    if (root.filename() == "app") {
        // Given an error code, remove_all reports a file system failure there instead of throwing,
        // so the routine still reaches the line that closes the overlay.
        std::error_code error;
        std::filesystem::remove_all(root, error);
        if (error) {
            Log::Warning("The cache {} was not deleted: {}", root.string(), error.message());
        }
    }
    // The deletion above has already ended by now; the wait holds the overlay up for half a second
    // even when nothing was deleted.
    co_await Seconds(DebugManager::DELETE_CACHE_SECONDS);
    ui::HideLoading(loading);
}

void AskAndGrant(const std::string& message, int assetId) {
    // Runs once the dialog is confirmed, after this function has returned, hence the copy of
    // assetId. It parses the text again but does not test the sign; that the amount is above 0
    // rests on validateInt, which both dialogs receive.
    const auto confirm = [assetId](const std::string& text) {
        int amount = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, amount);
        if (error != std::errc() || stop != end) {
            return;
        }
        const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
        if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
            api->RequestDebugAssetGrant(
                assetId, amount, [loading] { ui::HideLoading(loading); }, [loading] { ui::HideLoading(loading); });
        }
    };
    if (IsStoryPlaying()) {
        // The story's own input dialog, which shows no message.
        if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
            story->ShowModal<ui::ModalInput>(
                ui::ModalName::MODAL_INPUT(),
                {{"cbOk", ui::TextCallback(confirm)}, {"validateFunc", ui::TextPredicate(&DebugManager::validateInt)}},
                {}, true);
        }
        return;
    }
    if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        lobby->ShowInputModal(message, confirm, &DebugManager::validateInt, "", "");
    }
}

void InitFlagOnServer() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestDebugInit(
            [loading] {
                // The overlay goes before the login scene is loaded again. A failed reset only
                // closes the overlay and stays in the current scene.
                ui::HideLoading(loading);
                ui::GlobalSceneManager::ReloadLoginScene();
            },
            [loading] { ui::HideLoading(loading); });
    }
}

void InitAssetsOnServer() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestDebugAssetInit([loading] { ui::HideLoading(loading); }, [loading] { ui::HideLoading(loading); });
    }
}

Routine DebugManager::DeleteCache() {
    return DeleteCacheFiles();
}

void DebugManager::AddRubies() {
    AskAndGrant("付与するRuby数", RUBY_ASSET_ID);
}

void DebugManager::AddTickets() {
    AskAndGrant("付与するTicket数", TICKET_ASSET_ID);
}

void DebugManager::AddPoint() {
    AskAndGrant("付与するPoint数", POINT_ASSET_ID);
}

void DebugManager::InitFlag() {
    InitFlagOnServer();
}

void DebugManager::InitAsset() {
    InitAssetsOnServer();
}

}  // namespace quillora::devtools
