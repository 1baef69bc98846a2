#include "content/storage/zip_util.h"

#include <algorithm>
#include <optional>

#include "content/storage/file_util.h"
#include "platform/codec/zip.h"

namespace quillora::content::ZipUtil {
namespace {

namespace fs = std::filesystem;

/// The folder's files and sub-folders under `prefix`, in name order, links not followed.
void AddFolder(std::vector<ZipEntry>& entries, const Path& folder, const std::string& prefix) {
    std::vector<fs::directory_entry> children{fs::directory_iterator(folder), fs::directory_iterator()};
    std::ranges::sort(children);
    for (const fs::directory_entry& child : children) {
        const std::string name = prefix + child.path().filename().string();
        if (child.is_directory() && !child.is_symlink()) {
            entries.push_back({.name = name + "/"});
            AddFolder(entries, child.path(), name + "/");
        } else if (child.is_regular_file()) {
            entries.push_back({.name = name, .source = child.path()});
        }
    }
}

}  // namespace

void zip(const std::vector<Path>& pathList, const Path& output) {
    std::vector<ZipEntry> entries;
    for (const Path& path : pathList) {
        if (fs::is_regular_file(path)) {
            entries.push_back({.name = path.filename().string(), .source = path});
        } else if (fs::is_directory(path)) {
            Path normal = path.lexically_normal();
            if (normal.filename().empty()) {
                normal = normal.parent_path();
            }
            const std::string folder = normal.filename().string();
            entries.push_back({.name = folder + "/"});
            AddFolder(entries, path, folder + "/");
        }
    }
    WriteZip(output, entries);
}

void zip(const Path& sourceDirectory, const Path& output, const std::vector<std::string>& extFilter,
         bool excludeFilter) {
    std::vector<ZipEntry> entries;
    AddFolder(entries, sourceDirectory, "");
    std::erase_if(entries, [&](const ZipEntry& entry) {
        if (entry.name.ends_with('/')) {
            return false;
        }
        const bool listed = std::ranges::find(extFilter, FileUtil::GetExtension(entry.name)) != extFilter.end();
        return excludeFilter ? listed : !listed;
    });
    WriteZip(output, entries);
}

void zip(const Path& sourceDirectory, const Path& output) {
    std::vector<ZipEntry> entries;
    AddFolder(entries, sourceDirectory, "");
    WriteZip(output, entries);
}

}  // namespace quillora::content::ZipUtil
