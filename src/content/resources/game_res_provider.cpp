#include "content/resources/game_res_provider.h"

#include "content/resources/asset_paths.h"
#include "content/storage/file_io_manager.h"
#include "platform/core/log.h"
#include "platform/core/stop_signals.h"
#include "platform/core/text.h"

namespace quillora::content {

std::optional<std::string> GameResProvider::GetResourcePath(const std::string& resourceName) {
    // The system would end the path at a NUL, after it had been checked in full.
    if (resourceName.empty() || resourceName.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    Log::Info("GetResourcePath:{}", resourceName);
    const std::string key = ReplaceAll(resourceName, "\\", "/");
    const std::optional<std::string> package = m_index ? m_index->PackageName() : std::nullopt;
    const std::optional<std::string> hash = package ? m_index->FindHash(key) : std::nullopt;
    Log::Info("GetResourcePath.asset:{}", hash.value_or(""));
    if (hash) {
        return AssetFile(*package, key, *hash);
    }
    return !package || IsInside(key, FileIOManager::TemporaryCachePath()) ? std::optional(key) : std::nullopt;
}

std::optional<std::string> GameResProvider::AssetFile(const std::string& package, const std::string& key,
                                                      const std::string& hash) const {
    const std::optional<Path> path =
        PackageAssetPath(package, m_index->IsRemotePlay() ? hash : StoredAssetName(key, hash));
    Log::Info("GetResourcePath.path:{}", path.value_or("").string());
    if (!path) {
        return std::nullopt;
    }
    if (IsVideoAsset(key)) {
        return FileIOManager::Exists(*path) ? std::optional(path->string()) : std::nullopt;
    }
    return m_index->OverridePath(key).value_or(*path);
}

std::optional<Bytes> GameResProvider::LoadDataImplementation(const std::string& resourceName) {
    const std::optional<std::string> path = GetResourcePath(resourceName);
    std::optional<Bytes> bytes = path ? TryReadFile(*path) : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    std::string damage;
    std::optional<Bytes> data = AssetPack::Unwrap(std::move(*bytes), &m_headers[resourceName], &damage);
    // A pack cut short by a stop signal is whole. A damaged one would fail alike at every start, so a downloaded copy
    // goes, and the next start fetches it again; a developer's own file stays where it is.
    if (!data && !StopSignalled()) {
        std::error_code ignored;
        if (IsInside(*path, FileIOManager::TemporaryCachePath()) && std::filesystem::remove(*path, ignored)) {
            Log::Warning("{}: the downloaded pack is damaged ({}), and is fetched again", resourceName, damage);
        } else {
            Log::Warning("{}: the pack is damaged: {}", resourceName, damage);
        }
    }
    return data;
}

std::optional<ResourceMeta> GameResProvider::GetMeta(const std::string& name) {
    const auto* header = FindValue(m_headers, name);
    return header && *header ? std::optional(ResourceMeta((*header)->meta())) : std::nullopt;
}

}  // namespace quillora::content
