#include <gmock/gmock.h>

#include "content/storage/file_util.h"
#include "data/master/master_data_manager.h"
#include "episode/saves/save_files.h"
#include "lobby/sign_in_test.h"
#include "server/drama/content.h"

namespace quillora::test {
namespace {

constexpr std::int32_t SAMPLE_DRAMA = 1;
constexpr const char* DOWNLOAD_FAILED = "The story could not be downloaded. Check your connection and try again.";

/// A new player against a server that names files it has no business naming, and on a disk where something else lies
/// in the place of a cached file.
class HostileServer : public SignInTest {
protected:
    /// The sample's manifest as its server makes it, with these assets added to its first chapter.
    std::string ManifestWith(const std::string& assets) const {
        const server::Drama drama = server::LoadDrama(app.options.dramaFolder);
        std::string xml = server::Content(drama).Manifest(drama.serial, "en").madeBody;
        const size_t list = xml.find("<assets>", xml.find("<chapter "));
        EXPECT_NE(list, std::string::npos);
        return xml.insert(list + std::string_view("<assets>").size(), assets);
    }

    /// Every download of the manifest brings this one, under its own digest so that it is taken for whole.
    void ServeManifest(const std::string& xml) {
        app.Server().Inject({.target = "manifest.xml",
                             .times = server::Fault::ALWAYS,
                             .headers = {{"x-amz-meta-customhash", content::FileUtil::CalcMd5(AsBytes(xml))}},
                             .body = xml});
    }

    static Path CachedManifest() {
        const data::DramaMasterDataPtr drama = data::MasterDataManager::Instance()->GetDramaMasterData(SAMPLE_DRAMA);
        return *episode::SaveFiles::GetDramaManifestPath(drama->PackageName,
                                                         drama->GetManifestData(drama->Serial)->hash);
    }

    bool ShowsDownloadFailed() const { return app.TextOf("message") == DOWNLOAD_FAILED; }
};

TEST_F(HostileServer, NamesThatAreNoPlainFileNamesGetTheRetryDialogOnEveryStartUntilTheServerIsHonest) {
    // As a video too, which is moved to a name of its own once fetched; the resource reply knows none of them.
    std::string assets;
    for (const std::string& hash : {std::string(".."), std::string("."), std::string("a/b"), std::string(5000, 'f')}) {
        assets +=
            fmt::format(R"(<asset hash="{0}" path="movies/evil.mp4"/><asset hash="{0}" path="bg/evil.png"/>)", hash);
    }
    ServeManifest(ManifestWith(assets));
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    app.RunSeconds(0.5);
    app.Click("BtnSelect");
    ASSERT_TRUE(app.RunUntil([&] { return ShowsDownloadFailed(); }));
    EXPECT_FALSE(std::filesystem::exists(CachedManifest()));
    app.RunSeconds(0.5);
    app.Screenshot("hostile_manifest_refused");

    // The manifest was not kept, so a new start is no worse off: the same dialog, no crash.
    app.Restart();
    ASSERT_TRUE(app.RunUntil([&] { return ShowsDownloadFailed(); }, 30.0));
    EXPECT_EQ(Sent("020002"), 0u) << "nothing is asked for on the word of that manifest";

    // Once the server is honest, OK leads on to the story.
    app.Server().ClearFaults();
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }, 30.0));
    app.RunSeconds(0.5);
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("The season picker could not load"));
}

TEST_F(HostileServer, AFolderInThePlaceOfTheCachedManifestIsRemovedAndTheStoryGoesOn) {
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    app.RunSeconds(0.5);
    app.Click("BtnSelect");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }));
    app.RunSeconds(0.5);
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    const Path manifest = CachedManifest();

    app.Stop();
    std::filesystem::remove(manifest);
    WriteFile(manifest / "inside", "x");
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    EXPECT_TRUE(std::filesystem::is_regular_file(manifest));
}

}  // namespace
}  // namespace quillora::test
