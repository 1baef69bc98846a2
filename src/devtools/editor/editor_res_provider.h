#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/resources/asset_pack.h"
#include "content/resources/resource_meta.h"
#include "content/resources/resources_provider.h"
#include "platform/codec/zip.h"
#include "platform/core/files.h"

namespace quillora::devtools {

/// Reads each resource from where the story editor keeps it: an HTTP server or a local folder, named by a URL prefix
/// that all of these providers share. A resource stored as a Truv pack is handed on as the pack's data; a name not
/// found is tried again with the Truv extension.
class EditorResProvider : public content::ResourcesProvider, public content::ResourceMeta::Provider {
public:
    static constexpr std::string_view TRUV_EXTENSION = ".truv";

    static std::string GetURLPrefix();
    static void SetURLPrefix(std::string prefix);

    std::optional<Bytes> LoadDataImplementation(const std::string& name) override;
    std::optional<std::string> GetResourcePath(const std::string& resourceName) override;
    std::optional<std::string> ResolveURLImplementation(const std::string& name) override;
    /// The metadata of a pack that was loaded under this name; empty metadata for a loaded file that is no pack.
    std::optional<content::ResourceMeta> GetMeta(const std::string& name) override;

    /// Fetches the prefix followed by `url`; HTTP requests block until they have finished.
    static std::optional<Bytes> LoadAssetFromURL(const std::string& url,
                                                 std::optional<content::AssetPack::Header>* header = nullptr);
    /// Gives a path the Truv extension; false, with the path unchanged, when it has none or has that one.
    static bool FixAssetExtension(std::string& path);

private:
    std::map<std::string, std::optional<content::AssetPack::Header>> m_headers;
};

/// Reads resources from the entries of one ZIP archive, the editor's pack, by name whatever the case.
class ZipResProvider : public content::ResourcesProvider {
public:
    explicit ZipResProvider(const Path& path);
    explicit ZipResProvider(Bytes data);

    bool IsValid() const { return m_zip != nullptr; }
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override;

private:
    std::unique_ptr<ZipReader> m_zip;
};

}  // namespace quillora::devtools
