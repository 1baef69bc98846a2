/*
 * Runs the download manager, its WWW2 requests and the picture downloaders against an HTTP server
 * on a loopback port. The server hands its requests to ObjectStore, which picks the outcome from
 * the path and from the bodies and hash sets that a test filled beforehand. A test starts
 * downloads, runs frames until a callback has set a counter or flag, then checks the files on disk
 * and the requests that the server recorded. Those request counts are the proof of retries, cache
 * hits and cancellations, because the callbacks report only the final outcome.
 */
#include <mutex>

#include <gmock/gmock.h>

#include "content/download/download_manager.h"
#include "content/download/image_downloaders.h"
#include "content/drama_fixture.h"
#include "content/storage/file_io_manager.h"
#include "platform/codec/base64.h"
#include "platform/core/clock.h"
#include "platform/device/settings.h"
#include "platform/device/window.h"
#include "platform/scene/object.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"
#include "support/http_server.h"
#include "support/pixels.h"

namespace quillora::content {
namespace {

using namespace std::string_literals;
using quillora::test::HttpServer;
using quillora::test::RunFrames;
using quillora::test::RunUntil;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

// In seconds, the unit in which the tests read and advance Clock.
constexpr double HOUR = 3600;

/// An object store on a loopback port. Paths under /stall/ are held back until released; /fail/ always fails.
class ObjectStore {
public:
    // The checks run in order, so a path under /fail/ or /endless/ never reaches the hash and
    // stall steps. Other paths get the body that Set stored or else a text naming the path: "/c"
    // answers "body of /c". The lock keeps a reply from reading the bodies while Set changes them.
    HttpServer::Reply Answer(const HttpServer::Request& request) {
        const std::scoped_lock lock(m_mutex);
        if (request.path.starts_with("/fail/")) {
            return {.status = 500, .body = "broken"};
        }
        if (request.path.starts_with("/endless/")) {
            return {.body = std::string(1 << 20, 'x'), .endless = true};
        }
        HttpServer::Reply reply{.body = "body of " + request.path};
        if (const auto found = bodies.find(request.path); found != bodies.end()) {
            reply.body = found->second;
        }
        if (!noHash.contains(request.path)) {
            // The hash is taken from the body chosen above, so a body replaced through Set still
            // matches. The fixed value for wrongHash has four digits where an MD5 has 32, so it
            // can match no body.
            reply.headers.Set("x-amz-meta-customhash",
                              wrongHash.contains(request.path) ? "0123" : FileUtil::CalcMd5(AsBytes(reply.body)));
        }
        reply.stall = request.path.starts_with("/stall/");
        return reply;
    }

    void Set(std::string path, std::string body) {
        const std::scoped_lock lock(m_mutex);
        bodies[std::move(path)] = std::move(body);
    }

    std::map<std::string, std::string> bodies;
    std::set<std::string> wrongHash;
    std::set<std::string> noHash;

private:
    std::mutex m_mutex;
};

class Downloads : public DramaTest {
protected:
    // Members are initialised before this body runs, so the store and the server exist by the time
    // the manager is created.
    Downloads() { AddManager(); }

    // A test that restarts the platform calls this again, which points the handle at the new
    // manager.
    void AddManager() { manager = Object::Create("DownloadManager").AddComponent<DownloadManager>(); }

    /// The paths that the server was asked for, in order.
    std::vector<std::string> Asked() const {
        std::vector<std::string> paths;
        // Each attempt adds an entry, so a path that is retried appears several times.
        for (const auto& request : server->Requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    /// An asset download whose outcome is counted.
    void Fetch(const std::string& path, const Path& file, DownloadParams param = {}) {
        // The callbacks count on the fixture, so the totals add up over all the downloads of a
        // test and a wait has to name the running total.
        manager->DownloadAsset(
            server->Url(path), file, std::move(param), [this] { ++succeeded; }, [this] { ++failed; });
    }

    Path File(const std::string& name) const { return FileIOManager::TemporaryCachePath() / "assets" / name; }

    // Must stay declared before the server, whose handler calls into it. Members are destroyed in
    // reverse order, so the server goes first and cannot ask a store that is already gone.
    ObjectStore store;
    std::unique_ptr<HttpServer> server =
        std::make_unique<HttpServer>([this](const HttpServer::Request& request) { return store.Answer(request); });
    Handle<DownloadManager> manager;
    int succeeded = 0;
    int failed = 0;
};

// Eight remote requests meet a limit of five: after one frame 0 to 4 run and 5 to 7 wait. The
// /stall/ paths keep the slots occupied until the test releases them, so the counts do not depend
// on how fast replies arrive.
TEST_F(Downloads, AtMostFiveRemoteAndThreeLocalRequestsRunAtOnceInOrder) {
    std::vector<std::shared_ptr<WWW2>> remote;
    for (int index = 0; index < 8; ++index) {
        remote.push_back(WWW2::Create(server->Url(fmt::format("/stall/{}", index))));
    }
    EXPECT_TRUE(remote[0]->Started());  // the queue's first step runs at once
    EXPECT_FALSE(remote[1]->Started());
    RunFrames(1);
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(remote[index]->Started(), index < 5) << index;
    }
    // A request that has not started, or was disposed, has no error and no body.
    EXPECT_EQ(remote[7]->Error(), "");
    EXPECT_EQ(remote[7]->Text(), "");
    // Created while five stalled requests hold the remote slots, so it is disposed before it can
    // start. The list of asked paths at the end confirms that the server never saw it.
    const auto disposed = WWW2::Create(server->Url("/fail/disposed"));
    disposed->Dispose();
    EXPECT_TRUE(disposed->IsDone());
    EXPECT_EQ(disposed->Error(), "");

    // Local files do not wait for remote ones, but only three of them run at once.
    std::vector<std::shared_ptr<WWW2>> local;
    for (int index = 0; index < 5; ++index) {
        const Path file = folder / fmt::format("local{}", index);
        WriteFile(file, "local", {.sync = false});
        local.push_back(WWW2::CreateLocal(file));
    }
    EXPECT_EQ(std::ranges::count_if(local, &WWW2::Started), 0);
    RunFrames(1);
    EXPECT_EQ(std::ranges::count_if(local, &WWW2::Started), 3);
    ASSERT_TRUE(RunUntil([&] { return std::ranges::all_of(local, &WWW2::IsDone); }));
    EXPECT_EQ(local[4]->Text(), "local");

    // A request that has started may not have reached the server yet, so the test waits until all
    // five are held there before it releases one.
    ASSERT_TRUE(RunUntil([&] { return server->Stalled() == 5; }));
    server->Release("/stall/2");
    ASSERT_TRUE(RunUntil([&] { return remote[2]->IsDone(); }));
    EXPECT_EQ(remote[2]->Text(), "body of /stall/2");
    RunFrames(1);  // the next step drops the finished request, and so makes room
    EXPECT_TRUE(remote[5]->Started());
    EXPECT_FALSE(remote[6]->Started());
    // The four still held and the newly started /stall/5 make five again. The peak shows that the
    // limit was not passed while one request replaced the other.
    ASSERT_TRUE(RunUntil([&] { return server->Stalled() == 5; }));
    EXPECT_EQ(server->PeakStalled(), 5);
    // Those started in one frame may arrive in any order, but all before the one that waited.
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_THAT(std::vector(asked.begin(), asked.begin() + 5),
                UnorderedElementsAre("/stall/0", "/stall/1", "/stall/2", "/stall/3", "/stall/4"));
    EXPECT_EQ(asked[5], "/stall/5");
}

// Of the twelve downloads five are held by the server and seven still wait in the queue;
// cancelling has to drop both kinds.
TEST_F(Downloads, CancellingClosesEveryRequestWithoutACallback) {
    for (int index = 0; index < 12; ++index) {
        Fetch(fmt::format("/stall/{}", index), File(fmt::format("stalled{}", index)));
    }
    ASSERT_TRUE(RunUntil([&] { return server->Stalled() == 5; }));
    manager->DestroyAllDownload();
    Fetch("/after", File("after"));  // waits for the cancellation
    // Straight after the call the twelve cancelled downloads are still counted and the new one is
    // not, since the cancellation takes effect only in later frames.
    EXPECT_EQ(manager->QueuedCount(), 12u);

    ASSERT_TRUE(RunUntil([&] { return succeeded == 1; }));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadTextFile(File("after")), "body of /after");
    ASSERT_TRUE(RunUntil([&] { return server->Stalled() == 0; }));
    // The extra frames give a late callback of a cancelled download the chance to show. The sum
    // stays 1, for /after alone.
    RunFrames(10);
    EXPECT_EQ(succeeded + failed, 1);
    EXPECT_EQ(server->PeakStalled(), 5);
    EXPECT_FALSE(FileIOManager::Exists(File("stalled0")));
    // Five stalled requests and /after; the seven that were waiting never went out.
    EXPECT_EQ(Asked().size(), 6u);
    EXPECT_FALSE(manager->IsQueueCheckRunning());
}

TEST_F(Downloads, AFailedDownloadIsTriedAgainAndThenReported) {
    Fetch("/fail/a", File("a"), {{"retry", 3}});
    ASSERT_TRUE(RunUntil([&] { return failed == 1; }));
    // One first attempt and three retries.
    EXPECT_EQ(Asked().size(), 4u);

    // A wrong hash counts as a failure and leaves the older file; a reply without a hash is not checked.
    WriteFile(File("b"), "older", {.sync = false});
    store.wrongHash = {"/b"};
    store.noHash = {"/c"};
    Fetch("/b", File("b"), {{"retry", 1}});
    Fetch("/c", File("c"));
    ASSERT_TRUE(RunUntil([&] { return failed == 2 && succeeded == 1; }));
    EXPECT_EQ(ReadTextFile(File("b")), "older");
    EXPECT_EQ(ReadTextFile(File("c")), "body of /c");

    // So does a write that fails; the old file stays whole, and a later good reply is written.
    WriteFile(File("d"), "older", {.sync = false});
    // A directory now occupies the name d.part, so the write cannot create its file there. This is
    // the third failure in the total, after /a and /b.
    std::filesystem::create_directories(File("d").string() + ".part");
    Fetch("/d", File("d"));
    ASSERT_TRUE(RunUntil([&] { return failed == 3; }));
    EXPECT_EQ(ReadTextFile(File("d")), "older");
    std::filesystem::remove(File("d").string() + ".part");
    Fetch("/d", File("d"));
    ASSERT_TRUE(RunUntil([&] { return succeeded == 2; }));
    EXPECT_EQ(ReadTextFile(File("d")), "body of /d");

    // Parameters of the wrong kind fail at once.
    Fetch("/e", File("e"), {{"retry", "3"s}});
    RunFrames(1);
    EXPECT_EQ(failed, 4);
}

// The parameters are passed by value, yet the count falls from 1 to 0 in the caller's own const
// objects, so copies of DownloadParams share their contents. A caller that reuses one object for a
// second download starts it with only the retries that are left. Two attempts for each of the two
// paths make four requests.
TEST_F(Downloads, EachRetryIsCountedDownInTheCallersParameters) {
    const DownloadParams asset{{"retry", 1}};
    Fetch("/fail/asset", File("asset"), asset);
    const DownloadParams picture{{"retry", 1}};
    manager->DownloadTexture(server->Url("/fail/picture"), picture, nullptr, nullptr, [this] { ++failed; });
    ASSERT_TRUE(RunUntil([&] { return failed == 2; }));
    EXPECT_EQ(Asked().size(), 4u);
    EXPECT_EQ(asset.Get("retry"), DownloadParam(0));
    EXPECT_EQ(picture.Get("retry"), DownloadParam(0));
}

TEST_F(Downloads, AnAddressThatIsNotOnTheWebReadsNothingFromTheDisk) {
    // A real picture, so that reading it through one of the addresses would decode and reach the
    // texture callback, which reports a failure.
    WriteFile(folder / "secret.png", Bitmap(2, 2, {9, 9, 9, 255}).EncodePng());
    const std::string secret = "file://" + (folder / "secret.png").string();
    // The scheme appears in both cases, because matching only the lower-case spelling would let
    // the second address through. The third has no scheme at all.
    for (const std::string& url : {secret, "FILE://" + (folder / "secret.png").string(),
                                   (folder / "secret.png").string(), "ftp://127.0.0.1/secret.png"s}) {
        manager->DownloadAsset(
            url, File("secret"), {{"retry", 1}}, [&] { ++succeeded; }, [&] { ++failed; });
        ASSERT_TRUE(RunUntil([&] { return failed == 1; })) << url;
        // Cleared so that the next address has to fail by itself; a count left over would end its
        // wait at once.
        failed = 0;
        EXPECT_FALSE(FileIOManager::Exists(File("secret"))) << url;

        bool gaveUp = false;
        manager->DownloadTexture(
            url, {}, [&](const TexturePtr&) { ADD_FAILURE() << url << " was read"; }, nullptr, [&] { gaveUp = true; });
        ASSERT_TRUE(RunUntil([&] { return gaveUp; })) << url;
        EXPECT_FALSE(DownloadManager::IsCached(url)) << url;
    }
    EXPECT_EQ(succeeded, 0);
}

TEST_F(Downloads, AReplyBeyondWhatItsKindMayWeighFailsAsItArrives) {
    // Without end, the reply would fill the memory: only a cut-off as it arrives ends the download.
    Fetch("/endless/asset", File("endless"), {{"retry", 1}});
    bool gaveUp = false;
    manager->DownloadTexture(
        server->Url("/endless/picture"), {}, [&](const TexturePtr&) { ADD_FAILURE() << "an endless picture showed"; },
        nullptr, [&] { gaveUp = true; });
    ASSERT_TRUE(RunUntil([&] { return failed == 1 && gaveUp; }));
    EXPECT_FALSE(FileIOManager::Exists(File("endless")));
    EXPECT_FALSE(DownloadManager::IsCached(server->Url("/endless/picture")));
    // Two attempts for the asset, which has one retry, and one for the picture: being cut off
    // counts as an ordinary failed attempt.
    EXPECT_EQ(Asked().size(), 3u);
}

// The server's hash covers the plain body, while the file holds cipher text. The hash therefore
// has to be checked against what arrived, not against what is stored.
TEST_F(Downloads, AnEncryptedAssetIsSentWithTheCustomerKeyAndStoredAsCipherText) {
    // The cipher's known answer for this key, vector and text.
    Shared<Settings>().Set("master_key", "ABCD1234-EFGH5678-IJKL9012-MNOP3");
    const std::string key = "0123456789abcdef0123456789abcdef";
    store.Set("/manifest", "The quick brown fox jumps over the lazy dog");
    const Completion<bool> done =
        manager->DownloadAssetAsync(server->Url("/manifest"), File("manifest"),
                                    {{"s3_encryption_key", key}, {"encryption_key", key}, {"retry", 5}});
    ASSERT_TRUE(RunUntil([&] { return done.IsDone(); }));
    // Gives the result that a co_await would give, so it is read only once the completion is done.
    EXPECT_TRUE(done.await_resume());
    EXPECT_EQ(ToHex(ReadFile(File("manifest"))),
              "62a80bdc7c93749deedbb9fc0c2385fb0cc7642dabb26efc9ee4445ef467c6a8"
              "fb9ee52b3384a9ee648eb91f40f1affbf6ba79604ca5331c8e3651e773d3f794");

    const HttpHeaders sent = server->Requests().at(0).headers;
    EXPECT_EQ(sent.Get("x-amz-server-side-encryption-customer-algorithm"), "AES256");
    // The headers carry the key and its hash in base64, not as plain text.
    EXPECT_EQ(sent.Get("x-amz-server-side-encryption-customer-key"), Base64Encode(AsBytes(key)));
    EXPECT_EQ(sent.Get("x-amz-server-side-encryption-customer-key-MD5"), Base64Encode(FileUtil::GetHash(key)));
    for (const LogEntry& entry : log.Entries()) {
        EXPECT_THAT(entry.message, Not(HasSubstr(key)));
    }

    // A key of the wrong size is a failed attempt, so the caller hears of it.
    Fetch("/plain", File("plain"), {{"encryption_key", "short"s}, {"retry", 1}});
    ASSERT_TRUE(RunUntil([&] { return failed == 1; }));
    // One request for /manifest and two for /plain: the wrong key does not stop the request from
    // going out, and its failure uses up the retry.
    EXPECT_EQ(Asked().size(), 3u);
    EXPECT_FALSE(FileIOManager::Exists(File("plain")));
}

class Pictures : public Downloads {
protected:
    /// Downloads the picture and answers what its callbacks gave; nothing when it failed.
    std::optional<TexturePtr> Picture(const std::string& url, DownloadParams param = {}) {
        // The outer optional tells whether the success callback ran, the inner pointer whether
        // there was a texture. A picture that cannot be decoded thus gives a set optional that
        // holds null.
        std::optional<TexturePtr> picture;
        bool gaveUp = false;
        manager->DownloadTexture(
            url, std::move(param), [&](const TexturePtr& texture) { picture = texture; }, nullptr,
            [&] { gaveUp = true; });
        // An ASSERT macro returns without a value and so cannot stand in a function that returns
        // one.
        EXPECT_TRUE(RunUntil([&] { return picture || gaveUp; }));
        return picture;
    }

    // Moves the cached file's time back instead of the clock forward. The age counts from Clock,
    // so 299 hours puts the file 1,076,400 seconds before its present time. The file system takes
    // file-clock times, hence the conversion.
    void Age(const std::string& url, double hours) const {
        const auto time = std::chrono::sys_time<std::chrono::seconds>(
            std::chrono::seconds(static_cast<std::int64_t>(Clock::UtcNow() - hours * HOUR)));
        std::filesystem::last_write_time(DownloadManager::GetCachePath(url), std::chrono::file_clock::from_sys(time));
    }
};

TEST_F(Pictures, AreKeptForThreeHundredHoursAndSharedFromThePool) {
    Bitmap picture(3, 2, {200, 10, 10, 255});
    store.Set("/thumb.png", std::string(AsText(picture.EncodePng())));
    const std::string url = server->Url("/thumb.png");
    // A picture never reads its encryption key, so one of another kind does not fail it.
    const std::optional<TexturePtr> first = Picture(url, {{"retry", 5}, {"encryption_key", 0}});
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->ReadPixels(), picture);
    EXPECT_EQ(ReadFile(DownloadManager::GetCachePath(url)), picture.EncodePng());

    Age(url, 299);
    EXPECT_EQ(Picture(url), first);
    EXPECT_EQ(DownloadManager::TexturePool().Load(DownloadManager::GetCachePath(url).string())->RefCount(), 4);
    EXPECT_EQ(Asked().size(), 1u);

    // After 300 hours the picture is fetched again, and its file rewritten.
    Clock::AdvanceUtc(2 * HOUR);
    ASSERT_TRUE(Picture(url));
    EXPECT_EQ(Asked().size(), 2u);
    EXPECT_TRUE(DownloadManager::IsCached(url));
    // The rewritten file starts a new count at the advanced clock, so it is valid after 299 hours
    // and no longer after 301. With its former time it would already be 600 hours old at the first
    // check.
    Clock::AdvanceUtc(299 * HOUR);
    EXPECT_TRUE(DownloadManager::IsCached(url));
    Clock::AdvanceUtc(2 * HOUR);
    EXPECT_FALSE(DownloadManager::IsCached(url));
}

TEST_F(Pictures, ShowAfterARestartWithTheServerDown) {
    // Taken while the server exists, since the pointer is empty by the time the address is used
    // again.
    const std::string url = server->Url("/ad.png");
    store.Set("/ad.png", std::string(AsText(Bitmap(2, 2, {1, 2, 3, 255}).EncodePng())));
    ASSERT_TRUE(Picture(url));
    Restart();
    // Repeats what the fixtures' constructors set up before the restart. With the server gone,
    // only the file left on disk can supply the picture.
    InstallProvider();
    AddManager();
    server.reset();

    const std::optional<TexturePtr> shown = Picture(url);
    ASSERT_TRUE(shown && *shown);
    EXPECT_EQ((*shown)->ReadPixels().At(1, 1), (Pixel{1, 2, 3, 255}));
}

TEST_F(Pictures, ThatCannotBeDecodedStayCachedAndGiveNothing) {
    store.Set("/broken.png", "not a picture");
    const std::string url = server->Url("/broken.png");
    const std::optional<TexturePtr> broken = Picture(url);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(*broken);
    EXPECT_TRUE(DownloadManager::IsCached(url));

    // A download that fails for good calls only its failure callback.
    EXPECT_FALSE(Picture(server->Url("/fail/picture"), {{"retry", 2}}));
    // One request for /broken.png and three for /fail/picture, which has two retries.
    EXPECT_EQ(Asked().size(), 4u);
    EXPECT_FALSE(DownloadManager::IsCached(server->Url("/fail/picture")));
}

TEST_F(Pictures, AMaskedThumbnailAppearsWhenItsPictureArrives) {
    Shared<Window>().Resize(100, 100);
    Object::Create("Canvas").AddComponent<Canvas>();
    const auto widget = [](const std::string& name, Handle<Object> parent) -> Object& {
        auto& rect = Object::Create(name, parent).AddComponent<RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch a widget over its parent. The picture
        // therefore fills the 100 by 100 window, and the pixel checked at 50, 50 lies on it.
        rect.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        rect.SetSizeDelta(Vec2(0.0f));
        return rect.Owner();
    };
    Object& thumb = widget("Thumb", FindObject("Canvas"));
    thumb.AddComponent<Image>();
    auto& masked = thumb.AddComponent<MaskImageDownloader>();
    auto& raw = widget("Image", thumb).AddComponent<RawImageDownloader>();
    masked.image = raw;
    // Until the first picture arrives the inner image is disabled and the mask is transparent; its
    // arrival changes both.
    EXPECT_FALSE(raw.IsEnabled());
    EXPECT_EQ(masked.Mask->color.a, 0.0f);

    store.Set("/season.png", std::string(AsText(Bitmap(2, 2, {40, 90, 200, 255}).EncodePng())));
    int shown = 0;
    masked.LoadImage(std::optional<RemoteImage>({server->Url("/season.png"), std::string(32, 'k')}), [&] { ++shown; });
    ASSERT_TRUE(RunUntil([&] { return shown == 1; }));
    EXPECT_TRUE(raw.IsEnabled());
    EXPECT_EQ(raw.Url(), server->Url("/season.png"));
    EXPECT_EQ(masked.Mask->color.a, 1.0f);
    EXPECT_EQ(server->Requests().at(0).headers.Get("x-amz-server-side-encryption-customer-algorithm"), "AES256");
    // The picture's 40, 90 and 200 are 28, 5A and C8 in hexadecimal.
    EXPECT_THAT(quillora::test::Screenshot("masked_thumbnail").At(50, 50), quillora::test::IsColor("#285AC8"));

    // The picture already shown costs no request; one that cannot be had changes nothing.
    masked.LoadImage(server->Url("/season.png"), [&] { ++shown; });
    // No frame runs between the call and this check, so the callback has to be made inside
    // LoadImage.
    EXPECT_EQ(shown, 2);
    masked.LoadImage(server->Url("/fail/other.png"), [&] { ++shown; });
    ASSERT_TRUE(RunUntil([&] { return server->Requests().size() == 7; }));  // tried five more times
    RunFrames(5);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(raw.Url(), server->Url("/season.png"));
    masked.LoadImage("", [&] { ++shown; });
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace quillora::content
