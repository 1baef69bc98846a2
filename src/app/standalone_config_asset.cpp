/*
 * Reads the app's configuration from JSON and holds it in two independent places: one that callers
 * may change, and a read-only one for the screens. Each is loaded when first asked for and then
 * handed out by reference. A change made through current() is therefore made to the held object
 * itself, with no write back to the file.
 */
#include "app/standalone_config_asset.h"

#include "foundation/formats/json_helper.h"
#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/device/json_file.h"
#include "platform/scene/resources.h"
#include "ui/templates/template_paths.h"

namespace quillora::app {
namespace {

struct Held {
    std::shared_ptr<StandaloneConfigAsset> asset;
};

struct HeldForScreens {
    std::shared_ptr<const StandaloneConfigAsset> asset;
};

}  // namespace

StandaloneConfigAsset& StandaloneConfigAsset::current() {
    // A failed load leaves the holder empty, so the next call tries again.
    if (!Shared<Held>().asset && !Load()) {
        throw Error("the configuration {} did not load", CONFIG_PATH);
    }
    return *Shared<Held>().asset;
}

const StandaloneConfigAsset& StandaloneConfigAsset::individual() {
    std::shared_ptr<const StandaloneConfigAsset>& held = Shared<HeldForScreens>().asset;
    if (!held) {
        const std::string path = ui::ENGINE_V1_COMPONENT::INDIVIDUAL_CNF_FILE();
        held = Resources::Load<StandaloneConfigAsset>(path);
        if (!held) {
            throw Error("the configuration {} did not load", path);
        }
    }
    return *held;
}

// This replaces the held asset even when the new load yields null, so do not rely on a reference
// from current() across it.
bool StandaloneConfigAsset::Load() {
    Shared<Held>().asset = Resources::Load<StandaloneConfigAsset>(CONFIG_PATH);
    return Shared<Held>().asset != nullptr;
}

std::shared_ptr<StandaloneConfigAsset> StandaloneConfigAsset::LoadResource(const std::string& path) {
    const std::optional<Path> file = Resources::Find(path, {".json"});
    if (!file) {
        return nullptr;
    }
    const Json json = ReadJsonObject(*file);
    auto asset = std::make_shared<StandaloneConfigAsset>();
    asset->applicationIdentifier = json.GetString("applicationIdentifier");
    asset->resourcesType = json.GetString("resourcesType");
    asset->firstEpisodeID = json.GetInt32("firstEpisodeID");
    asset->steamID = json.GetString("steamID");
    asset->isPortrait = json.GetBool("isPortrait");
    // Without this key the member initialiser's 1980 by 1020 stays.
    if (const Json* resolution = json.Find("defaultResolution")) {
        asset->defaultResolution = JsonHelper::FromTree<Vec2>(*resolution);
    }
    asset->engineAdsGameId = json.GetString("engineAdsGameId");
    asset->adMobRewVideoId = json.GetString("adMobRewVideoId");
    return asset;
}

}  // namespace quillora::app
