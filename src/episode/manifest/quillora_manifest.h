#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillora::inline platform {
struct XmlNode;
}

namespace quillora::episode {

/// One cached file of the drama: the logical name that scripts and scenes use, and the file name of its content.
struct AssetManifest {
    std::string Hash;
    std::string Path;
};

struct EngineManifest {
    std::string Version;

    /// The version as a plain decimal integer; 0 for anything else, "1.0" included.
    int VersionNumber() const;
};

struct ResolutionManifest {
    float width = 0.0f;
    float height = 0.0f;
    bool available = false;
};

struct ChapterManifest {
    std::int32_t ChapterId = 0;
    std::string Name;
    std::string Hash;
    /// The asset name of the chapter's script.
    std::string Path;
    /// The canvas scene loaded before the chapter starts.
    std::string Canvas;
    std::vector<AssetManifest> Assets;
};

struct EpisodeManifest {
    std::int32_t EpisodeId = 0;
    std::string Name;
    /// The asset name of the episode's picture.
    std::string Thumbnail;
    std::vector<AssetManifest> Assets;
    std::vector<ChapterManifest> Chapters;

    /// The first chapter of that id, or null.
    const ChapterManifest* FindChapter(std::int32_t chapterId) const;
};

/// What a drama's content is: its engine version, its screen shape, its episodes and chapters, and the file behind
/// every resource name. Read from the manifest document, which is strict: a number or flag that does not read fails the
/// whole document, and so does a package or an asset's hash that is no plain file name, as each becomes one.
class QuilloraManifest {
public:
    /// Raises an Error, naming `source` and the line, for a document that is malformed or whose root is no manifest, or
    /// when a stop is asked for through `stop` while it is read.
    static QuilloraManifest Parse(std::string_view xml, std::string_view source = "manifest",
                                  std::stop_token stop = {});
    static QuilloraManifest FromXml(const XmlNode& root);

    std::string Name;
    std::string PackageName;
    std::string Version;
    std::string Lang;
    EngineManifest Engine;
    ResolutionManifest Landscape;
    ResolutionManifest Portrait;
    /// The play's screen shape; a drama that gives none leaves the screen as it is.
    std::optional<ResolutionManifest> Resolution;
    std::vector<EpisodeManifest> Episodes;

    /// Every asset of the drama once by path, where a later declaration replaces an earlier one in its place. Built
    /// on the first call and kept, so later changes to the episodes are not seen.
    const std::vector<AssetManifest>& GetAssets() const;
    /// The asset of exactly that path, or null. Found by its path, not by a search, as a drama may have very many.
    const AssetManifest* GetAsset(std::string_view assetKey) const;
    /// Empty for an unknown path.
    std::string GetHash(std::string_view assetKey) const;

    /// The first episode of that id, or null.
    const EpisodeManifest* FindEpisode(std::int32_t episodeId) const;

private:
    /// The merged list, and where each path stands in it.
    struct MergedAssets {
        std::vector<AssetManifest> assets;
        std::unordered_map<std::string, size_t> byPath;
    };

    mutable std::optional<MergedAssets> m_assets;
};

}  // namespace quillora::episode
