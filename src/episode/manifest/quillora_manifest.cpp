/*
 * Turns a manifest's XML into records of episodes, chapters and assets, and answers lookups by id
 * or by asset path. Parse builds the node tree and FromXml walks it from the root down, so one bad
 * flag, asset name or package name throws and no partial manifest comes out. The first GetAssets
 * call merges the assets of all episodes and chapters into a list with an index by path, which
 * GetAsset and GetHash then search. That merge fills a cache from a const method, so it must be
 * finished before several threads share the manifest, and later changes to Episodes do not reach
 * it.
 */
#include "episode/manifest/quillora_manifest.h"

#include "content/resources/asset_paths.h"
#include "platform/codec/xml.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::episode {
namespace {

constexpr size_t QUOTED_NAME = 64;

std::string Text(const XmlNode& node, std::string_view key) {
    return node.GetString(key);
}

/// The schema's boolean is exactly one of four words, unlike the looser template flags.
bool Flag(const XmlNode& node, std::string_view key) {
    const std::optional<std::string> text = node.Attribute(key);
    // An absent attribute is false, but a present one must match exactly: "True" or "yes" ends in
    // the throw below.
    if (!text || *text == "false" || *text == "0") {
        return false;
    }
    if (*text == "true" || *text == "1") {
        return true;
    }
    throw Error("line {}: {}=\"{}\" is not a boolean", node.line, key, *text);
}

ResolutionManifest ReadResolution(const XmlNode* node) {
    // A missing element leaves the record as constructed, so callers may pass what Child returns
    // without testing it.
    ResolutionManifest resolution;
    if (node) {
        resolution.width = node->GetFloat("width");
        resolution.height = node->GetFloat("height");
        resolution.available = Flag(*node, "available");
    }
    return resolution;
}

/// The items of a list element; an absent list is an empty one, and other children are passed over.
std::vector<const XmlNode*> Items(const XmlNode& parent, std::string_view listName, std::string_view itemName) {
    // The pointers lead into the parsed tree and hold only as long as its root, which Parse keeps
    // until FromXml has returned.
    const XmlNode* list = parent.Child(listName);
    return list ? list->Elements(itemName) : std::vector<const XmlNode*>{};
}

/// A name that becomes a file must be one plain file name, or the whole document is refused before anything is made
/// of it. Only the start of a name is quoted: it may be of any length.
void ExpectFileName(const XmlNode& node, std::string_view key, std::string_view name) {
    if (content::IsPlainFileName(name)) {
        return;
    }
    // A name of 64 bytes is still quoted whole; one of 65 shows its first 64 and the size.
    if (name.size() > QUOTED_NAME) {
        throw Error("line {}: {}=\"{}...\" ({} bytes) is no plain file name", node.line, key,
                    name.substr(0, QUOTED_NAME), name.size());
    }
    throw Error("line {}: {}=\"{}\" is no plain file name", node.line, key, name);
}

std::vector<AssetManifest> ReadAssets(const XmlNode& parent) {
    const std::vector<const XmlNode*> items = Items(parent, "assets", "asset");
    std::vector<AssetManifest> assets;
    assets.reserve(items.size());
    for (const XmlNode* node : items) {
        const AssetManifest& asset = assets.emplace_back(Text(*node, "hash"), Text(*node, "path"));
        ExpectFileName(*node, "hash", asset.Hash);
        // The stored name is built from path and hash together, so it is checked as well: a hash
        // that passes alone may still give a bad name with its path. Both errors are reported
        // under "hash".
        ExpectFileName(*node, "hash", content::StoredAssetName(asset.Path, asset.Hash));
    }
    return assets;
}

ChapterManifest ReadChapter(const XmlNode& node) {
    ChapterManifest chapter;
    chapter.ChapterId = node.GetInt("id");
    chapter.Name = Text(node, "name");
    chapter.Hash = Text(node, "hash");
    chapter.Path = Text(node, "path");
    chapter.Canvas = Text(node, "canvas");
    chapter.Assets = ReadAssets(node);
    return chapter;
}

EpisodeManifest ReadEpisode(const XmlNode& node) {
    EpisodeManifest episode;
    episode.EpisodeId = node.GetInt("id");
    episode.Name = Text(node, "name");
    episode.Thumbnail = Text(node, "thumbnail");
    episode.Assets = ReadAssets(node);
    // Chapter assets stay with their chapter, apart from the episode's own, and come together only
    // in GetAssets.
    for (const XmlNode* chapter : Items(node, "chapters", "chapter")) {
        episode.Chapters.push_back(ReadChapter(*chapter));
    }
    return episode;
}

}  // namespace

int EngineManifest::VersionNumber() const {
    // Only plain digits count: "12" gives 12, while "1.2", "-1" and an empty version give 0, as do
    // digits that ParseInt cannot turn into a number.
    const bool digits = !Version.empty() && Version.find_first_not_of("0123456789") == std::string::npos;
    return digits ? ParseInt(Version).value_or(0) : 0;
}

// The first match wins when an id occurs twice. The pointer leads into Chapters, so it holds only
// while that list is unchanged.
const ChapterManifest* EpisodeManifest::FindChapter(std::int32_t chapterId) const {
    for (const ChapterManifest& chapter : Chapters) {
        if (chapter.ChapterId == chapterId) {
            return &chapter;
        }
    }
    return nullptr;
}

QuilloraManifest QuilloraManifest::Parse(std::string_view xml, std::string_view source, std::stop_token stop) {
    // Outside the try, so errors from reading the XML pass on as they are; only those of FromXml
    // get the source put in front. The stop token is used up here, and FromXml runs to its end
    // once begun.
    const XmlNode root = XmlNode::Parse(xml, source, std::move(stop));
    try {
        return FromXml(root);
    } catch (const std::exception& error) {
        throw Error("{}: {}", source, error.what());
    }
}

QuilloraManifest QuilloraManifest::FromXml(const XmlNode& root) {
    if (root.name != "manifest") {
        throw Error("line {}: the root is <{}>, not <manifest>", root.line, root.name);
    }
    QuilloraManifest manifest;
    manifest.Name = Text(root, "name");
    manifest.PackageName = Text(root, "package");
    // A manifest may leave the package out; only a name that is given has to be a plain file name.
    if (!manifest.PackageName.empty()) {
        ExpectFileName(root, "package", manifest.PackageName);
    }
    manifest.Version = Text(root, "version");
    manifest.Lang = Text(root, "lang");
    if (const XmlNode* engine = root.Child("engine")) {
        manifest.Engine.Version = Text(*engine, "version");
    }
    manifest.Landscape = ReadResolution(root.Child("landscape"));
    manifest.Portrait = ReadResolution(root.Child("portrait"));
    // Without this element Resolution keeps its initial value, whereas Landscape and Portrait are
    // assigned either way.
    if (const XmlNode* resolution = root.Child("resolution")) {
        manifest.Resolution = ReadResolution(resolution);
    }
    for (const XmlNode* episode : Items(root, "episodes", "episode")) {
        manifest.Episodes.push_back(ReadEpisode(*episode));
    }
    return manifest;
}

const std::vector<AssetManifest>& QuilloraManifest::GetAssets() const {
    if (!m_assets) {
        MergedAssets& merged = m_assets.emplace();
        // An upper bound, since assets with an empty path are skipped and repeated paths share one
        // entry.
        size_t count = 0;
        for (const EpisodeManifest& episode : Episodes) {
            count += episode.Assets.size();
            for (const ChapterManifest& chapter : episode.Chapters) {
                count += chapter.Assets.size();
            }
        }
        // Sized once: a manifest may name a million files.
        merged.byPath.reserve(count);
        merged.assets.reserve(count);
        const auto put = [&merged](const std::vector<AssetManifest>& assets) {
            for (const AssetManifest& asset : assets) {
                if (asset.Path.empty()) {
                    continue;
                }
                // The index offered is the place that push_back fills next, so both must stay in
                // step. If a.png is at 0 and b.png at 1, a second a.png is not added: it
                // overwrites entry 0, and the list keeps two entries in their first order.
                const auto [at, added] = merged.byPath.try_emplace(asset.Path, merged.assets.size());
                if (added) {
                    merged.assets.push_back(asset);
                } else {
                    merged.assets[at->second] = asset;
                }
            }
        };
        // The order decides which hash wins for a repeated path: a chapter's over its episode's,
        // and a later episode's over both.
        for (const EpisodeManifest& episode : Episodes) {
            put(episode.Assets);
            for (const ChapterManifest& chapter : episode.Chapters) {
                put(chapter.Assets);
            }
        }
    }
    return m_assets->assets;
}

const AssetManifest* QuilloraManifest::GetAsset(std::string_view assetKey) const {
    // Called for its effect: it makes sure that m_assets is filled before the lines below
    // dereference it.
    GetAssets();
    const auto found = m_assets->byPath.find(std::string(assetKey));
    return found == m_assets->byPath.end() ? nullptr : &m_assets->assets[found->second];
}

std::string QuilloraManifest::GetHash(std::string_view assetKey) const {
    const AssetManifest* asset = GetAsset(assetKey);
    // An unknown path gives an empty string, not an error.
    return asset ? asset->Hash : std::string();
}

// Goes by EpisodeId, not by place in the list: with ids 10 and 20, asking for 2 gives null, though
// GameManager::GetEpisodeManifest would take 2 as the second episode.
const EpisodeManifest* QuilloraManifest::FindEpisode(std::int32_t episodeId) const {
    for (const EpisodeManifest& episode : Episodes) {
        if (episode.EpisodeId == episodeId) {
            return &episode;
        }
    }
    return nullptr;
}

}  // namespace quillora::episode
