/*
 * Locates resource files and keeps one shared copy of each loaded resource, keyed by type and
 * path. A load looks in the cache first, then takes a result that was read ahead, waiting if it is
 * not ready, and only then calls the loader. Null results are not stored, so a missing or bad
 * resource is tried again on the next load.
 */
#include "platform/scene/resources.h"

#include <future>
#include <set>

#include "platform/core/runtime.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

/// A system, so that textures and sounds are let go while their devices still exist.
struct ResourceCache : System {
    void OnShutdown() override {
        loaded.clear();
        // Destroying a future from std::async waits for its thread, so no reading outlives this
        // call.
        reading.clear();
    }

    using Key = std::pair<std::type_index, std::string>;
    std::map<Key, std::shared_ptr<void>> loaded;
    /// Resources read ahead on threads of their own, until their first Load.
    std::map<Key, std::future<std::shared_ptr<void>>> reading;
};

}  // namespace

std::optional<Path> Resources::Find(std::string_view path, std::initializer_list<std::string_view> extensions) {
    // Folder order outranks extension order: a ".json" in the first folder wins over a ".txt" in
    // the second.
    for (const Path& folder : Runtime::Options().resourceFolders) {
        for (const std::string_view extension : extensions) {
            const Path file = folder / fmt::format("{}{}", path, extension);
            std::error_code ignored;
            if (IsInside(file, folder) && std::filesystem::is_regular_file(file, ignored)) {
                return file;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
    // The set sorts the paths and merges a name that occurs in several folders. A folder that
    // cannot be opened adds nothing, because the error code replaces the exception.
    std::set<std::string> paths;
    for (const Path& root : Runtime::Options().resourceFolders) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder, ignored)) {
            if (entry.path().extension() == extension) {
                paths.insert(folder / entry.path().stem());
            }
        }
    }
    return {paths.begin(), paths.end()};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::optional<Path> file = Find(path, {".txt", ".xml", ".json"});
    const std::optional<Bytes> data = file ? TryReadFile(*file) : std::nullopt;
    return data ? std::optional<std::string>(SkipByteOrderMark(AsText(*data))) : std::nullopt;
}

void Resources::StartReading(std::type_index kind, const std::string& path,
                             std::function<std::shared_ptr<void>()> read) {
    // The async policy starts a thread at once instead of deferring the work to the first get. For
    // a key already present, the earlier future stays.
    Shared<ResourceCache>().reading.try_emplace({kind, path}, std::async(std::launch::async, std::move(read)));
}

void Resources::UnloadUnused() {
    // Letting go of one resource can leave those that it held unused.
    while (std::erase_if(Shared<ResourceCache>().loaded,
                         [](const auto& entry) { return entry.second.use_count() == 1; }) > 0) {
    }
}

std::shared_ptr<void> Resources::LoadShared(std::type_index kind, const std::string& path, Loader load) {
    auto& loaded = Shared<ResourceCache>().loaded;
    if (const auto known = loaded.find({kind, path}); known != loaded.end()) {
        return known->second;
    }
    try {
        // A future gives its result once, so it is taken out of the map. An exception from the
        // reading thread is rethrown by get and handled below like one from the loader.
        auto ahead = Shared<ResourceCache>().reading.extract({kind, path});
        std::shared_ptr<void> resource = ahead ? ahead.mapped().get() : load(path);
        if (resource) {
            loaded[{kind, path}] = resource;
        }
        return resource;
    } catch (const std::exception& error) {
        Log::Error("The resource {} is bad: {}", path, error.what());
        return nullptr;
    }
}

}  // namespace quillora::inline platform
