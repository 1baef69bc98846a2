#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/files.h"

namespace quillora::inline platform {

/// The app's built-in files, by path without extension: "Prefabs/Modals/ModalMessage".
///
/// A kind of resource is a class with `static std::shared_ptr<T> LoadResource(const std::string& path)`, which answers
/// null when there is no such file and throws when the file is bad.
class Resources {
public:
    /// The first file with one of these extensions in the resource folders. A path cannot leave them.
    static std::optional<Path> Find(std::string_view path, std::initializer_list<std::string_view> extensions);
    /// The paths of a folder's resources with that extension, sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);
    /// A ".txt", ".xml" or ".json" resource.
    static std::optional<std::string> LoadText(std::string_view path);

    /// Loaded once and then shared. Null when it is missing, and also when it is bad, which is logged.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        using Kind = std::remove_const_t<T>;
        const auto load = [](const std::string& name) -> std::shared_ptr<void> { return Kind::LoadResource(name); };
        return std::static_pointer_cast<T>(LoadShared(typeid(Kind), path, load));
    }

    /// Lets go of what nothing else holds.
    static void UnloadUnused();
    /// Runs `read` on a thread of its own, and lets the Load of that kind and path that comes later take what it gives
    /// (or throws) instead of loading. `read` must touch nothing that the app shares.
    template <class T>
    static void Prefetch(const std::string& path, std::function<std::shared_ptr<T>()> read) {
        StartReading(typeid(std::remove_const_t<T>), path,
                     [read = std::move(read)]() -> std::shared_ptr<void> { return read(); });
    }

private:
    using Loader = std::shared_ptr<void> (*)(const std::string&);
    static std::shared_ptr<void> LoadShared(std::type_index kind, const std::string& path, Loader load);
    static void StartReading(std::type_index kind, const std::string& path,
                             std::function<std::shared_ptr<void>()> read);
};

}  // namespace quillora::inline platform
