#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "server/drama/drama.h"

namespace quillora::server {

/// One downloadable thing: a file of the drama folder, or a manifest made in memory.
struct StoredObject {
    /// The MD5 of the body, under which it is served.
    std::string hash;
    std::string resourceName;
    std::filesystem::path file;
    std::string madeBody;
    uintmax_t size = 0;
    /// Served without a customer key.
    bool isPublic = false;

    [[nodiscard]] std::string ReadBody() const;
};

/// Everything the object store serves for a drama, indexed by hash when the server starts. Requests name only
/// hashes, never paths, so none can reach a file that is not in here.
class Content {
public:
    /// Raises an `Error` that names a file which the description asks for and the folder lacks.
    explicit Content(const Drama& drama);

    [[nodiscard]] const StoredObject* Find(const std::string& hash) const;
    /// A release without an archive has today's manifest.
    [[nodiscard]] const StoredObject& Manifest(int serial, const std::string& iso) const;
    [[nodiscard]] const StoredObject& AdImage(const std::string& image) const;

private:
    using Resources = std::map<std::string, std::filesystem::path>;

    void AddRelease(const Drama& drama, int serial, const std::string& iso, const Resources& resources);
    const std::string& AddFile(const std::filesystem::path& file, const std::string& resourceName);

    int m_serial;
    std::filesystem::path m_folder;
    std::map<std::string, StoredObject> m_objects;
    std::map<std::filesystem::path, std::string> m_hashOfFile;
    std::map<std::pair<int, std::string>, std::string> m_hashOfManifest;
};

}  // namespace quillora::server
