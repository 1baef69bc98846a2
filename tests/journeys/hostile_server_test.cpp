// A server that means harm, and the links and disks that come with it: what it names is never the player's files and
// never a path outside the app's folders, what it sends is bounded, and the player always gets on.

#include <regex>

#include <gmock/gmock.h>

#include "content/resources/asset_paths.h"
#include "content/storage/file_util.h"
#include "data/master/master_data_manager.h"
#include "driver/story_steps.h"
#include "episode/saves/save_files.h"
#include "lobby/sign_in_test.h"
#include "platform/core/files.h"
#include "server/drama/content.h"

namespace quillora::test {
namespace {

constexpr std::int32_t SAMPLE_DRAMA = 1;
constexpr const char* DOWNLOAD_FAILED = "The story could not be downloaded. Check your connection and try again.";
constexpr const char* OBJECT_URL = R"(http://127\.0\.0\.1:\d+/objects/[0-9a-f]+)";
constexpr std::string_view LETTERS = "the player's own letters";

/// A new player against a server that names files it has no business naming, on a disk where something else may lie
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

    /// The sample's manifest as its server makes it.
    std::string HonestManifest() const {
        const server::Drama drama = server::LoadDrama(app.options.dramaFolder);
        return server::Content(drama).Manifest(drama.serial, "en").madeBody;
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

    /// The files below the app's folders that hold `text`, and those that others than the player could read.
    struct Stored {
        std::vector<std::string> holding;
        std::vector<std::string> open;
    };

    Stored LookThroughStoredFiles(std::string_view text) const {
        Stored found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(app.Folder())) {
            if (!entry.is_regular_file() || entry.path() == Secret()) {
                continue;
            }
            const std::string name = std::filesystem::relative(entry.path(), app.Folder()).string();
            if (std::string(AsText(ReadFile(entry.path()))).find(text) != std::string::npos) {
                found.holding.push_back(name);
            }
            using enum std::filesystem::perms;
            if ((entry.status().permissions() & (group_all | others_all)) != none) {
                found.open.push_back(name);
            }
        }
        return found;
    }

    Path Secret() const { return app.Folder() / "home" / "letters.txt"; }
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

TEST_F(HostileServer, AManifestWhoseScriptsTheServerDoesNotKnowIsNotKeptSoTheFirstStartOnceItIsHonestPlays) {
    // Every script's hash is cut by a NUL, where the reader ends it: the manifest reads, but names files that no
    // server has. An older build kept it under the honest manifest's name and failed on it at every start after.
    const std::regex script(R"re(hash="([0-9a-f]{8})([0-9a-f]{24})"( path="scripts/))re");
    const std::string tampered = std::regex_replace(HonestManifest(), script, R"(hash="$1&#0;$2"$3)");
    ASSERT_NE(tampered, HonestManifest());
    ServeManifest(tampered);
    PickTheFirstEpisode();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(app.RunUntil([&] { return ShowsDownloadFailed(); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("hash not found"));
    EXPECT_FALSE(std::filesystem::exists(CachedManifest()));
    app.RunSeconds(0.5);

    app.Server().ClearFaults();
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0)) << testing::PrintToString(app.Texts());
}

TEST_F(HostileServer, AFolderInThePlaceOfTheCachedManifestIsRemovedAndTheStoryGoesOn) {
    PickTheFirstEpisode();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    const Path manifest = CachedManifest();

    app.Stop();
    std::filesystem::remove(manifest);
    WriteFile(manifest / "inside", "x");
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    EXPECT_TRUE(std::filesystem::is_regular_file(manifest));
}

/// The folders below the app's data and cache folders that others than the player may enter, and any links there.
std::vector<std::string> OpenFoldersAndLinks(const AppDriver& app) {
    std::vector<std::string> found;
    for (const Path& root : {app.options.runtime.dataFolder, app.options.runtime.cacheFolder}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::filesystem::file_status status = entry.symlink_status();
            if (std::filesystem::is_symlink(status) ||
                (std::filesystem::is_directory(status) && status.permissions() != std::filesystem::perms(0700))) {
                found.push_back(std::filesystem::relative(entry.path(), app.Folder()).string());
            }
        }
    }
    return found;
}

TEST_F(HostileServer, ALinkPlantedForThePackagesAssetFolderLeadsNoDownloadOutOfTheAppsFolders) {
    PickTheFirstEpisode();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    EXPECT_THAT(OpenFoldersAndLinks(app), testing::IsEmpty()) << "after a play";
    const data::DramaMasterDataPtr drama = data::MasterDataManager::Instance()->GetDramaMasterData(SAMPLE_DRAMA);
    const Path assets = *content::PackageAssetFolder(drama->PackageName);

    // The folders as an older build left them, and a link where the chapter's assets belong.
    app.Stop();
    for (const Path& root : {app.options.runtime.dataFolder, app.options.runtime.cacheFolder}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_directory()) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms(0755));
            }
        }
    }
    const Path outside = app.Folder() / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::remove_all(assets);
    std::filesystem::create_directory_symlink(outside, assets);

    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_FALSE(std::filesystem::is_empty(assets));
    EXPECT_THAT(OpenFoldersAndLinks(app), testing::IsEmpty()) << "after a start over folders open to all";
}

TEST_F(HostileServer, AddressesOfThePlayersFilesReadNothingAndThePlayGoesOnOnceTheyAreHonest) {
    WriteFile(Secret(), LETTERS);
    const std::string file = "file://" + Secret().string();
    // Every picture and every asset that the server names is the player's file: the advertisements always, the
    // thumbnails of the season picker and then the chapter's assets once.
    app.Server().Inject({.target = "010004", .times = server::Fault::ALWAYS, .rewrite = {{OBJECT_URL, file}}});
    app.Server().Inject({.target = "020002", .rewrite = {{OBJECT_URL, file}}});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("The season picker could not load"));
    app.RunSeconds(0.4);
    app.Click("ok");

    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }, 30.0)) << testing::PrintToString(app.Texts());
    app.Server().Inject({.target = "020002", .rewrite = {{OBJECT_URL, file}}});
    app.RunSeconds(0.5);
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    app.RunSeconds(0.4);  // the dialog opens
    app.Screenshot("hostile_asset_addresses");
    app.Click("ok");
    // The story starts: it asks the player's name first.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_okButton"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_EQ(Sent("020002"), 4u);

    const Stored stored = LookThroughStoredFiles(LETTERS);
    EXPECT_THAT(stored.holding, testing::IsEmpty());
    EXPECT_THAT(stored.open, testing::IsEmpty());
}

TEST_F(HostileServer, AnOverlongLinkAndAnOversizedReplyLockNobodyOut) {
    // An older build stored what such a link brought and sent it with every sign-in.
    app.options.deepLink = "quillora://referrer?referrer=utm_source%3D" + std::string(8300, 'a');
    app.Server().Inject({.target = "010001", .body = std::string(40 << 20, 'x')});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");

    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    EXPECT_EQ(FirstSceneOpenings(), 0);
    // The reply was refused at its announced length, before any of its body was held.
    const auto held = std::ranges::find_if(log.Entries(), [](const LogEntry& entry) {
        return entry.message.starts_with("API reply:") &&
               entry.message.find("announces more than") != std::string::npos;
    });
    ASSERT_NE(held, log.Entries().end());
    app.RunSeconds(0.4);
    app.Screenshot("hostile_oversized_reply");
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }, 30.0)) << testing::PrintToString(app.Texts());

    app.Restart();
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 2; }, 30.0)) << testing::PrintToString(app.Texts());
    for (const server::Request& request : app.Server().Requests("010001")) {
        EXPECT_EQ(request.Header("X-referrer"), "");
    }
}

TEST_F(HostileServer, AStalledApiReplyEndsInTheRetryDialogAndTheStartPlaysOnceTheServerAnswers) {
    // The sign-in's reply never comes: the request gives up after its patience, as on a link that died.
    app.Server().Inject({.target = "010001", .stall = true});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 60.0)) << testing::PrintToString(app.Texts());
    EXPECT_EQ(FirstSceneOpenings(), 0);
    app.RunSeconds(0.4);
    app.Screenshot("hostile_stalled_reply");

    app.Server().Release();
    app.Server().ClearFaults();
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }, 30.0)) << testing::PrintToString(app.Texts());
}

}  // namespace
}  // namespace quillora::test
