/*
 * Checks how installed assets are found, unpacked and decoded, and which paths a drama may read.
 * Tests put entries and files in place through the fixture's manifest, then load them by name
 * through ResourcesProvider. Clearing the manifest's package switches to reading a file by its own
 * path, which several tests use for contrast.
 */
#include "content/drama_fixture.h"
#include "content/storage/file_io_manager.h"
#include "platform/core/error.h"

namespace quillora::content {
namespace {

using namespace std::string_literals;
using Providers = DramaTest;

TEST_F(Providers, UnwrapsPacksAndKeepsTheirMetadata) {
    InstallPacked("text/one.txt", AsBytes("\xEF\xBB\xBFhello"), {{"fps", "30"}, {"loop", "TRUE"}, {"bad", "x"}});
    // Metadata becomes known only when the pack is loaded. The asset was installed with a forward
    // slash, so both spellings have to lead to the same entry.
    EXPECT_FALSE(ResourceMeta::GetMeta("text\\one.txt"));
    EXPECT_EQ(ResourcesProvider::LoadText("text\\one.txt"), "hello");
    const ResourceMeta meta = ResourceMeta::GetMeta("text\\one.txt").value();
    EXPECT_EQ(meta.GetInt("fps"), 30);
    EXPECT_TRUE(meta.GetBool("loop"));
    EXPECT_EQ(meta.GetFloat("absent", 2.0f), 2.0f);
    EXPECT_THROW(meta.GetInt("bad"), Error);
}

TEST_F(Providers, ADamagedDownloadedPackIsRemovedSoThatItIsFetchedAgain) {
    InstallPacked("text/one.txt", AsBytes("hello"));
    const Path stored = provider->GetResourcePath("text/one.txt").value();
    Bytes damaged = ReadFile(stored);
    damaged.back() ^= 0xFF;  // the zlib stream's checksum
    WriteFile(stored, damaged);
    EXPECT_FALSE(ResourcesProvider::LoadData("text/one.txt"));
    EXPECT_FALSE(std::filesystem::exists(stored));

    const Path own = options.dataFolder / "own.txt";
    WriteFile(own, damaged);
    manifest->package.reset();
    EXPECT_FALSE(ResourcesProvider::LoadData(own));
    EXPECT_TRUE(std::filesystem::exists(own)) << "a developer's own file stays";
}

TEST_F(Providers, TextHonoursOnlyTheBigEndianUtf16Mark) {
    Install("big", Bytes{0xFE, 0xFF, 0, 'A'});
    Install("little", Bytes{0xFF, 0xFE, 'A', 0});
    EXPECT_EQ(ResourcesProvider::LoadText("big"), "A");
    // The little-endian mark is not recognised: its two bytes each turn into a replacement
    // character, and the A and the zero byte stay. The s suffix keeps that zero in the expected
    // text.
    EXPECT_EQ(ResourcesProvider::LoadText("little"), "\uFFFD\uFFFDA\0"s);
    EXPECT_FALSE(ResourcesProvider::LoadData("big.png"));
    EXPECT_FALSE(ResourceMeta::GetMeta("big"));
}

TEST_F(Providers, AVideoHasAPathOnlyWhenItsFileExists) {
    const Path assets = FileIOManager::TemporaryCachePath() / "assets" / *manifest->package;
    manifest->hashes = {{"a.mp4", "h"}, {"a.MP4", "i"}};
    EXPECT_FALSE(provider->GetResourcePath("a.mp4"));
    // The upper-case extension is not treated as a video, so its path is given although no file
    // exists.
    EXPECT_EQ(provider->GetResourcePath("a.MP4"), assets / "i");
    WriteFile(assets / "h$.mp4", "");
    EXPECT_EQ(provider->GetResourcePath("a.mp4"), assets / "h$.mp4");
    manifest->remote = true;
    WriteFile(assets / "h", "");
    // In remote play the plain hash is the file name, even though h$.mp4 is still there.
    EXPECT_EQ(provider->GetResourcePath("a.mp4"), assets / "h");
}

TEST_F(Providers, ADramaCannotReadOutsideTheCache) {
    const Path cache = FileIOManager::TemporaryCachePath();
    const std::string secret = options.cacheFolder / "secret";
    WriteFile(secret, "secret");
    WriteFile(cache / "cache/image", "image");
    Install("real", AsBytes("real"));
    manifest->hashes.insert({{"absolute", secret}, {"climbing", "../../../secret"}});

    EXPECT_EQ(ResourcesProvider::LoadText(cache / "cache/image"), "image");
    for (const std::string& name :
         {secret, (cache / "../secret").string(), "absolute"s, "climbing"s, secret + "\0/../app/cache/image"s}) {
        EXPECT_FALSE(ResourcesProvider::LoadData(name)) << name;
    }
    // Two steps up from the assets folder lead to the folder above the cache, where the secret
    // lies.
    manifest->package = "../..";
    manifest->hashes["plain"] = "secret";
    EXPECT_FALSE(ResourcesProvider::LoadData("plain"));

    manifest->package.reset();
    EXPECT_EQ(ResourcesProvider::LoadText(secret), "secret");
}

}  // namespace
}  // namespace quillora::content
