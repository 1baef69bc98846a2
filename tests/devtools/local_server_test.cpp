/*
 * Checks devtools::DownloadAssetsFromLocalServer from the request to the stored file. The fixture
 * sets up a DownloadManager and an HTTP server, and its Download helper runs the coroutine inside
 * a component's routine until a result is there. One test reads the stored files back through a
 * GameResProvider, which finds them by the hashes of a manifest; the other gives names that lead
 * out of the package folder and expects neither a request nor a file.
 */
#include "devtools/remote/local_server.h"

#include <set>

#include <gtest/gtest.h>

#include "content/download/download_manager.h"
#include "content/resources/game_res_provider.h"
#include "content/storage/file_io_manager.h"
#include "support/http_server.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using devtools::LocalServerAsset;

/// The drama manifest as the play reads it: a package and the hashes of its assets.
struct ManifestIndex : content::DramaAssetIndex {
    std::optional<std::string> PackageName() const override { return package; }
    std::optional<std::string> FindHash(const std::string& assetPath) const override {
        return hashes.contains(assetPath) ? std::optional(hashes.at(assetPath)) : std::nullopt;
    }
    bool IsRemotePlay() const override { return false; }

    std::string package = "com.example.drama";
    std::map<std::string, std::string> hashes;
};

class LocalServer : public RuntimeTest {
protected:
    LocalServer() { Object::Create("DownloadManager").AddComponent<content::DownloadManager>(); }

    /// Runs the download to its end, as the play's start routine awaits it.
    bool Download(const std::string& package, std::vector<LocalServerAsset> assets) {
        // Stays empty until the coroutine ends, so that a download still running is told apart
        // from one that failed.
        std::optional<bool> result;
        Object::Create("Start").AddComponent<Component>().StartRoutine([&, package, assets]() -> Routine {
            result = co_await devtools::DownloadAssetsFromLocalServer(server.Url(""), package, assets);
        });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        // A run that ends without a result has already failed the expectation above, and counts as
        // a failed download here.
        return result.value_or(false);
    }

    HttpServer server{[](const HttpServer::Request& request) {
        if (request.path == "/missing.txt") {
            return HttpServer::Reply{.status = 404};
        }
        // The body names its path, so a stored file shows which request it came from.
        return HttpServer::Reply{.body = "body of " + request.path};
    }};
};

TEST_F(LocalServer, StoresEachAssetWhereThePlayLooksForIt) {
    const std::vector<LocalServerAsset> assets = {
        {"Scripts/one.txt", "aa11"}, {"missing.txt", "bb22"}, {"Video/intro.mp4", "cc33"}};
    // One failure fails the start, yet every asset is still tried.
    EXPECT_FALSE(Download("com.example.drama", assets));
    // A set, because neither the order of the requests nor a repeated one matters here.
    std::set<std::string> asked;
    for (const HttpServer::Request& request : server.Requests()) {
        asked.insert(request.path);
    }
    EXPECT_EQ(asked, (std::set<std::string>{"/Scripts/one.txt", "/missing.txt", "/Video/intro.mp4"}));
    EXPECT_TRUE(Download("com.example.drama", {assets[0], assets[2]}));

    // The play's provider finds them by their paths, through the manifest's hashes.
    auto index = std::make_shared<ManifestIndex>();
    // These must be the hashes that the assets were downloaded with, since the provider gets from
    // a path to its stored file through them.
    index->hashes = {{"Scripts/one.txt", "aa11"}, {"Video/intro.mp4", "cc33"}};
    content::ResourcesProvider::SetProvider(std::make_shared<content::GameResProvider>(index));
    const std::optional<Bytes> script = content::ResourcesProvider::LoadData("Scripts/one.txt");
    ASSERT_TRUE(script);
    EXPECT_EQ(std::string(script->begin(), script->end()), "body of /Scripts/one.txt");
    EXPECT_TRUE(content::ResourcesProvider::Provider()->GetResourcePath("Video/intro.mp4"));
    // The provider is static state and would otherwise stay installed after this test.
    content::ResourcesProvider::SetProvider(nullptr);
}

TEST_F(LocalServer, WritesNothingOutsideThePackageFolder) {
    const Path cache = content::FileIOManager::TemporaryCachePath();
    struct Case {
        std::string package;
        LocalServerAsset asset;
    };
    // The first three packages climb out, are absolute or are empty. The last two keep a good
    // package and a harmless path, and only the hash climbs or is absolute, so the hash has to be
    // checked as well.
    const std::vector<Case> cases = {
        {"../escape", {"a.txt", "a.txt"}},
        {"/tmp", {"b.txt", "b.txt"}},
        {"", {"c.txt", "c.txt"}},
        {"com.example.drama", {"d.txt", "../../d.txt"}},
        {"com.example.drama", {"e.txt", "/e.txt"}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Download(c.package, {c.asset})) << c.package << " " << c.asset.Hash;
    }
    // Each test has a fixture and server of its own, so this covers all five cases: they are
    // refused before a request goes out.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(cache / "escape"));
    EXPECT_FALSE(std::filesystem::exists(cache / "d.txt"));
    // Two steps up may end in the cache folder or in its parent, depending on how deep the files
    // are stored, so both places are checked.
    EXPECT_FALSE(std::filesystem::exists(cache.parent_path() / "d.txt"));
    // No assets at all are a success.
    EXPECT_TRUE(Download("com.example.drama", {}));
}

}  // namespace
}  // namespace quillora::test
