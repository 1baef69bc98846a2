/*
 * Gives tests a resource provider that reads from an in-memory manifest instead of a real drama.
 * The provider is built on the same Manifest object that the fixture keeps, so a test can change
 * the package, hashes or remote flag at any time and the next lookup sees it. Install and
 * InstallPacked keep the manifest and the stored files in step.
 */
#pragma once

#include <map>

#include "content/resources/asset_paths.h"
#include "content/resources/game_res_provider.h"
#include "content/storage/file_util.h"
#include "support/runtime_test.h"

namespace quillora::content {

/// A running platform whose resources come from an installed drama.
class DramaTest : public test::RuntimeTest {
protected:
    struct Manifest : DramaAssetIndex {
        std::optional<std::string> PackageName() const override { return package; }
        std::optional<std::string> FindHash(const std::string& assetPath) const override {
            return hashes.contains(assetPath) ? std::optional(hashes.at(assetPath)) : std::nullopt;
        }
        bool IsRemotePlay() const override { return remote; }

        std::optional<std::string> package = "com.example.drama";
        std::map<std::string, std::string> hashes;
        bool remote = false;
    };

    // A test that restarts the platform has to call InstallProvider again.
    DramaTest() { InstallProvider(); }

    void InstallProvider() const {
        ResourcesProvider::SetProvider(provider);
        ResourceMeta::SetProvider(provider);
    }

    /// Lists an asset in the manifest and stores it as its download would.
    void Install(const std::string& name, ByteView bytes) const {
        // The hash is made from the name, not the content, so installing a name again overwrites
        // the same file. A package must be set, because its value is read without a check.
        const std::string& hash = manifest->hashes[name] = FileUtil::GetHashString(name);
        WriteFile(*PackageAssetPath(*manifest->package, StoredAssetName(name, hash)), bytes, {.sync = false});
    }

    void InstallPacked(const std::string& name, ByteView bytes, MetaTable meta = {}) const {
        ByteWriter pack;
        AssetPack::Write(pack, name, bytes,
                         {.meta = std::move(meta),
                          .compressionType = AssetPack::CompressionType::DEFLATE,
                          .headerEncryptionType = AssetPack::EncryptionType::SIMPLE_XOR});
        Install(name, pack.Data());
    }

    // Declared before the provider, which is constructed from it.
    std::shared_ptr<Manifest> manifest = std::make_shared<Manifest>();
    std::shared_ptr<GameResProvider> provider = std::make_shared<GameResProvider>(manifest);
};

}  // namespace quillora::content
