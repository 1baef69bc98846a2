#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace quillora::app {

/// What makes one build of the app carry one drama: its identifier, the shape of its screens and its ad ids.
struct StandaloneConfigAsset {
    static constexpr const char* CONFIG_PATH = "Individual/config";
    static constexpr const char* bgmMenu = "Custom/bgmMainMenu";
    static constexpr const char* introMovie = "Custom/introMovie";

    /// Loaded on first use. Throws when the build has none.
    static StandaloneConfigAsset& current();
    /// Answers whether an asset is now held.
    static bool Load();
    static std::shared_ptr<StandaloneConfigAsset> LoadResource(const std::string& path);
    /// The configuration that the screens take their orientation and size from: loaded once, from the path that the
    /// first generation's table gives, which a customised build may redirect. Throws when nothing is there.
    static const StandaloneConfigAsset& individual();

    /// Of the current asset. A change lasts for this run only.
    static std::string& ApplicationIdentifier() { return current().applicationIdentifier; }

    /// The package name of this app's drama.
    std::string applicationIdentifier;
    std::string resourcesType;
    int firstEpisodeID = 0;
    std::string steamID;
    bool isPortrait = false;
    /// The size that the interface is laid out for.
    Vec2 defaultResolution{1980.0f, 1020.0f};
    std::string engineAdsGameId;
    std::string adMobRewVideoId;
};

/// The codes by which the app describes itself to the server.
struct OSType {
    static constexpr const char* IOS = "1";
    static constexpr const char* ANDROID = "2";
};

struct AppType {
    static constexpr const char* UNKNOWN = "0";
    static constexpr const char* MOBILE_INDIVIDUAL = "1";
    static constexpr const char* MOBILE_PLATFORM = "2";
    static constexpr const char* STEAM_INDIVIDUAL = "3";
};

}  // namespace quillora::app
