#pragma once

#include <array>
#include <unordered_map>

#include "content/resources/resource_meta.h"
#include "content/resources/resources_provider.h"

namespace quillora::content {

/// What GameResProvider must know of the drama that is being played. The episode play implements it over its manifest.
class DramaAssetIndex {
public:
    virtual ~DramaAssetIndex() = default;

    /// The loaded manifest's package name; nothing while no manifest is loaded.
    virtual std::optional<std::string> PackageName() const = 0;
    /// The hash of the asset whose path is exactly this.
    virtual std::optional<std::string> FindHash(const std::string& assetPath) const = 0;
    /// A play from a development server keeps its videos under their bare hashes.
    virtual bool IsRemotePlay() const { return false; }
    /// The developer's file that stands in for an asset.
    virtual std::optional<std::string> OverridePath(const std::string& /*assetPath*/) const { return std::nullopt; }
};

/// The resource source of an installed drama: it finds a name's downloaded file through the manifest, and unwraps
/// packs.
///
/// A name that the manifest does not know is taken as a file path. While a manifest is loaded that path must lie in the
/// temporary cache, since the name may come from a downloaded script.
class GameResProvider : public ResourcesProvider, public ResourceMeta::Provider {
public:
    static constexpr std::array<std::string_view, 2> movFormats{".mp4", ".webm"};

    /// Without an index, no manifest is ever loaded.
    explicit GameResProvider(std::shared_ptr<const DramaAssetIndex> index = nullptr) : m_index(std::move(index)) {}

    std::optional<Bytes> LoadDataImplementation(const std::string& resourceName) override;
    /// A video's path is given only when its file exists.
    std::optional<std::string> GetResourcePath(const std::string& resourceName) override;
    /// The metadata of a pack that was loaded under this name.
    std::optional<ResourceMeta> GetMeta(const std::string& name) override;

private:
    std::optional<std::string> AssetFile(const std::string& package, const std::string& key,
                                         const std::string& hash) const;

    std::shared_ptr<const DramaAssetIndex> m_index;
    std::unordered_map<std::string, std::optional<AssetPack::Header>> m_headers;
};

}  // namespace quillora::content
