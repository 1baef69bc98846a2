#pragma once

#include <optional>
#include <string>

#include "foundation/scene_singleton.h"
#include "platform/core/log.h"
#include "platform/core/task.h"

namespace quillora::devtools {

/// Whether a story plays now, so that a developer dialog opens in the story's own host.
bool IsStoryPlaying();
/// Shows the loading overlay, deletes the app's temporary cache and closes the overlay half a second later. Its
/// owner must stay active meanwhile, though the overlay covers it: start it as a task.
Routine DeleteCacheFiles();
/// Asks an amount and grants it on the server with that asset id. While a story plays the story's input dialog asks,
/// without a message.
void AskAndGrant(const std::string& message, int assetId);
/// Resets the account's flags on the server, then signs in again.
void InitFlagOnServer();
/// Resets the account's assets on the server.
void InitAssetsOnServer();

/// Answers whether this is a development build and whether the debug overlay is wanted, and offers the developer
/// actions: delete the content cache, reset the account's flags or assets on the server, and grant rubies, tickets or
/// points. The local-override hooks always answer that there is no override. A scene object; code never makes one.
class DebugManager : public SceneSingleton<DebugManager> {
public:
    static void Describe(ComponentType<DebugManager>& type);

    static constexpr const char* OverrideRoot = "LocalOverload";
    /// The setting that switches the overlay on.
    static constexpr const char* SHOW_DEBUG_INFO_SETTING = "show_debug_info";
    /// How long the cache deletion keeps its overlay up, in game time.
    static constexpr double DELETE_CACHE_SECONDS = 0.5;
    // What the server grants for each kind.
    static constexpr int RUBY_ASSET_ID = 5;
    static constexpr int TICKET_ASSET_ID = 7;
    static constexpr int POINT_ASSET_ID = 9;

    static bool IsDebugBuild();
    /// The overlay flag, honoured only in a development build.
    bool ShowDebugInfo() const { return showDebugInfo && IsDebugBuild(); }
    void SetShowDebugInfo(bool value) { showDebugInfo = value; }
    bool ExportCurrentDrama() const { return false; }
    void SetExportCurrentDrama(bool value) { exportCurrentDrama = value; }
    bool ResourcesOverride() const { return false; }
    void SetResourcesOverride(bool value) { resourcesOverride = value; }

    void InitOverride(const std::string& /*packagename*/) {}
    void RefreshOverride(const std::string& /*packagename*/) {}
    static std::string getOverridablePath(const std::optional<std::string>& packagename,
                                          const std::optional<std::string>& path);
    bool IsOverridable(const std::string& /*packagename*/, const std::string& /*path*/) const { return false; }
    void RunOnLocalServer() {}

    /// DeleteCacheFiles.
    Routine DeleteCache();
    void AddRubies();
    void AddTickets();
    void AddPoint();
    /// Resets the account's flags on the server, then signs in again.
    void InitFlag();
    void InitAsset();

    /// The amount check of the grant dialogs: a 32-bit decimal integer above 0.
    static bool validateInt(const std::string& text);

    bool usePlatformLogin = false;
    bool showDebugInfo = false;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool exportCurrentDrama = false;
    bool resourcesOverride = false;
    Log::Subscription m_logSubscription;
};

}  // namespace quillora::devtools
