/*
 * Builds, once at construction, everything that can be downloaded for a drama. For each language
 * and release it lays folders over one another into a map from resource name to file, then writes
 * an XML manifest from that map. Writing the manifest is also what registers files: each name it
 * lists is hashed and added to the store, and the finished manifest follows under its own hash.
 * Lookups afterwards only read the maps, and file bodies are read from disk when asked for.
 */
#include "server/drama/content.h"

#include <functional>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "server/drama/asset_pattern.h"
#include "server/fingerprint.h"

namespace quillora::server {

namespace {

namespace fs = std::filesystem;
using Resources = std::map<std::string, fs::path>;

// Adds a folder's files under their relative names, replacing entries already there. The order of
// calls thus decides which layer wins, and a folder that does not exist adds nothing.
void AddFolder(const fs::path& folder, Resources& resources) {
    if (!fs::is_directory(folder)) {
        return;
    }
    for (fs::recursive_directory_iterator entry(folder), end; entry != end; ++entry) {
        if (entry->path().filename().string().starts_with('.')) {
            // Skipping the entry alone would still let the walk go down into a hidden folder.
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && entry->path().extension() != ".svg") {
            // The key uses forward slashes on every platform: "assets/bg/a.png" is stored as
            // "bg/a.png", the form that patterns and manifests use.
            resources[entry->path().lexically_relative(folder).generic_string()] = entry->path();
        }
    }
}

// The localized folder comes second so that a translated file replaces the shared one of the same
// name.
void AddLayers(const fs::path& root, const std::string& iso, Resources& resources) {
    AddFolder(root / "assets", resources);
    AddFolder(root / "localized" / iso, resources);
}

std::map<int, fs::path> FindArchives(const Drama& drama) {
    std::map<int, fs::path> archives;
    const fs::path root = drama.folder / "archive";
    if (!fs::is_directory(root)) {
        return archives;
    }
    // With the drama at serial 5, only 1 to 4 are accepted. Any other entry, a stray file
    // included, stops the loading.
    for (const auto& entry : fs::directory_iterator(root)) {
        const auto serial = ParseInt(entry.path().filename().string());
        if (!serial || *serial < 1 || *serial >= drama.serial) {
            throw Error("{}: an archive is named after a serial below {}", entry.path().string(), drama.serial);
        }
        archives[*serial] = entry.path();
    }
    return archives;
}

/// Writes the manifest of one release in one language.
class ManifestWriter {
public:
    using HashOf = std::function<std::string(const std::string& resourceName)>;

    // The writer keeps references to the drama, the language and the resources, so all three must
    // outlive it. Only the hash function is its own.
    ManifestWriter(const Drama& drama, const std::string& iso, const Resources& resources, HashOf hashOf)
        : m_drama(drama), m_iso(iso), m_resources(resources), m_hashOf(std::move(hashOf)) {}

    [[nodiscard]] std::string Write(int serial) const {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("manifest");
        root.append_attribute("name") = m_drama.title.In(m_iso).c_str();
        root.append_attribute("package") = m_drama.package.c_str();
        root.append_attribute("version") = serial;
        root.append_attribute("lang") = m_iso.c_str();
        root.append_child("engine").append_attribute("version") = m_drama.engine.c_str();
        pugi::xml_node resolution = root.append_child("resolution");
        resolution.append_attribute("width") = m_drama.width;
        resolution.append_attribute("height") = m_drama.height;
        resolution.append_attribute("available") = true;
        pugi::xml_node episodes = root.append_child("episodes");
        for (const Episode& episode : m_drama.episodes) {
            WriteEpisode(episodes.append_child("episode"), episode);
        }
        std::ostringstream text;
        document.save(text, "  ");
        return text.str();
    }

private:
    void WriteEpisode(pugi::xml_node node, const Episode& episode) const {
        node.append_attribute("id") = episode.storyId;
        node.append_attribute("name") = episode.title.In(m_iso).c_str();
        if (!episode.thumbnail.empty()) {
            node.append_attribute("thumbnail") = episode.thumbnail.c_str();
            WriteAssets(node, {Existing(episode.thumbnail)});
        }
        pugi::xml_node chapters = node.append_child("chapters");
        // A chapter's id is its position counted from 1, the same numbering that ChapterOf expects
        // in calls. Reordering the chapters therefore changes their ids.
        int number = 0;
        for (const Chapter& chapter : episode.chapters) {
            WriteChapter(chapters.append_child("chapter"), ++number, episode, chapter);
        }
    }

    void WriteChapter(pugi::xml_node node, int number, const Episode& episode, const Chapter& chapter) const {
        // The app fetches only a chapter's own list, so the shared assets are repeated in each.
        std::set<std::string> names{Existing(chapter.script), Existing(chapter.canvas)};
        // Patterns may overlap, but the set lists each file once and in sorted order, so the
        // manifest text, and with it the hash, does not depend on the order of the patterns.
        for (const auto* patterns : {&m_drama.commonAssets, &episode.assets, &chapter.assets}) {
            for (const std::string& pattern : *patterns) {
                names.merge(Matching(pattern));
            }
        }
        node.append_attribute("id") = number;
        node.append_attribute("name") = chapter.name.In(m_iso).c_str();
        node.append_attribute("hash") = m_hashOf(chapter.script).c_str();
        node.append_attribute("path") = chapter.script.c_str();
        node.append_attribute("canvas") = chapter.canvas.c_str();
        WriteAssets(node, names);
    }

    void WriteAssets(pugi::xml_node parent, const std::set<std::string>& names) const {
        pugi::xml_node list = parent.append_child("assets");
        for (const std::string& name : names) {
            pugi::xml_node asset = list.append_child("asset");
            // This call does more than look up a hash: the function passed by AddRelease also puts
            // the file into the store. A file that no manifest lists, and that is no ad image, is
            // never served.
            asset.append_attribute("hash") = m_hashOf(name).c_str();
            asset.append_attribute("path") = name.c_str();
        }
    }

    // Hands the name back so that the check can wrap it in place. The name must be in the merged
    // layers, so a file found only in the localized folder passes too.
    [[nodiscard]] std::string Existing(const std::string& name) const {
        if (!m_resources.contains(name)) {
            throw Error("{}: the file is missing (language {})", (m_drama.folder / "assets" / name).string(), m_iso);
        }
        return name;
    }

    [[nodiscard]] std::set<std::string> Matching(const std::string& pattern) const {
        std::set<std::string> names;
        for (const auto& [name, file] : m_resources) {
            if (MatchesAssetPattern(pattern, name)) {
                names.insert(name);
            }
        }
        // A pattern without a match is an error, so a misspelt one stops the loading instead of
        // leaving assets out.
        if (names.empty()) {
            throw Error("{}: no file matches (language {})", (m_drama.folder / "assets" / pattern).string(), m_iso);
        }
        return names;
    }

    const Drama& m_drama;
    const std::string& m_iso;
    const Resources& m_resources;
    HashOf m_hashOf;
};

}  // namespace

// An empty file path marks a body made in memory. Other bodies are read anew on each call.
std::string StoredObject::ReadBody() const {
    return file.empty() ? madeBody : ReadTextFile(file);
}

Content::Content(const Drama& drama) : m_serial(drama.serial), m_folder(drama.folder) {
    const auto archives = FindArchives(drama);
    for (const Language& language : drama.languages) {
        Resources current;
        AddLayers(drama.folder, language.iso, current);
        AddRelease(drama, drama.serial, language.iso, current);
        for (const auto& [serial, folder] : archives) {
            // Today's translation must still win over an archived file that was never translated.
            Resources archived = current;
            // Later layers win. If "a.png" is in the archive's assets and in today's translation,
            // the translation is used, unless the archive has its own translation, which comes
            // last. Names the archive lacks fall through to today's files.
            AddFolder(folder / "assets", archived);
            AddFolder(drama.folder / "localized" / language.iso, archived);
            AddFolder(folder / "localized" / language.iso, archived);
            AddRelease(drama, serial, language.iso, archived);
        }
    }
    for (const Ad& ad : drama.ads) {
        if (!ad.image.empty()) {
            // Ad images are given relative to the drama folder, not to its assets, and no manifest
            // needs to list them, so they are added here. AddFile must run first, as it creates
            // the object that is then marked.
            m_objects.at(AddFile(m_folder / ad.image, ad.image)).isPublic = true;
        }
    }
}

// An archived release is written from today's description, with the same episodes, titles and
// patterns. Only the serial and the files behind the names differ.
void Content::AddRelease(const Drama& drama, int serial, const std::string& iso, const Resources& resources) {
    const ManifestWriter writer(drama, iso, resources,
                                [&](const std::string& name) { return AddFile(resources.at(name), name); });
    StoredObject manifest;
    // Writing comes before hashing because the hash is taken from the finished text.
    manifest.madeBody = writer.Write(serial);
    manifest.hash = Fingerprint(manifest.madeBody);
    manifest.resourceName = "manifest.xml";
    manifest.size = manifest.madeBody.size();
    m_hashOfManifest[{serial, iso}] = manifest.hash;
    m_objects.try_emplace(manifest.hash, manifest);
}

const std::string& Content::AddFile(const fs::path& file, const std::string& resourceName) {
    // A file is read and hashed once, however many chapters, languages and releases list it.
    if (const auto known = m_hashOfFile.find(file); known != m_hashOfFile.end()) {
        return known->second;
    }
    // Links and ".." are resolved before the comparison, so a link that leads out of the drama
    // folder is refused too.
    if (!IsInside(fs::weakly_canonical(file), fs::canonical(m_folder))) {
        throw Error("{}: the file lies outside the drama folder", file.string());
    }
    const std::string body = ReadTextFile(file);
    StoredObject object;
    object.hash = Fingerprint(body);
    object.resourceName = resourceName;
    object.file = file;
    object.size = body.size();
    // Files with equal bytes have equal hashes and share one object, which keeps the name and path
    // of the first.
    m_objects.try_emplace(object.hash, object);
    // The reference points into the map, whose entries stay in place when others are added.
    return m_hashOfFile[file] = object.hash;
}

const StoredObject* Content::Find(const std::string& hash) const {
    const auto found = m_objects.find(hash);
    return found == m_objects.end() ? nullptr : &found->second;
}

// If the drama is at serial 5 and only 3 has an archive, asking for 4 gives the manifest of 5. The
// language must be one the drama lists, or the lookup throws.
const StoredObject& Content::Manifest(int serial, const std::string& iso) const {
    const bool archived = m_hashOfManifest.contains({serial, iso});
    return m_objects.at(m_hashOfManifest.at({archived ? serial : m_serial, iso}));
}

// Throws for an image that the constructor did not add.
const StoredObject& Content::AdImage(const std::string& image) const {
    return m_objects.at(m_hashOfFile.at(m_folder / image));
}

}  // namespace quillora::server
