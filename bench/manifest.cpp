// What a drama of a great many files costs the player: a manifest of a million assets in its first chapter, which the
// app reads, surveys and matches with the server's records on threads of its own while the frames go on. The server
// refuses a request for so many files, so the start ends at the retry dialog; what counts is how long that takes and
// that no frame is held meanwhile.
#include <functional>

#include <fmt/format.h>

#include "bench/support/figures.h"
#include "bench/support/real_time.h"
#include "content/storage/file_util.h"
#include "driver/app_driver.h"
#include "episode/game_manager.h"
#include "platform/core/error.h"
#include "platform/core/task.h"
#include "platform/device/main_loop.h"
#include "server/drama/content.h"
#include "server/local_server.h"

namespace quillora::bench {
namespace {

constexpr int ASSET_COUNT = 1'000'000;
constexpr double PATIENCE_SECONDS = 120.0;
/// How long after the download the app is asked to end: well into the reading of the manifest.
constexpr double READING_SECONDS = 0.6;

/// The sample's manifest as its server makes it, with a million assets more in its first chapter.
std::string ManifestOfAMillionAssets(const Path& dramaFolder) {
    const server::Drama drama = server::LoadDrama(dramaFolder);
    std::string xml = server::Content(drama).Manifest(drama.serial, "en").madeBody;
    std::string assets;
    for (int index = 0; index < ASSET_COUNT; ++index) {
        fmt::format_to(std::back_inserter(assets), R"(<asset hash="{:016x}" path="m/{}.png"/>)",
                       0x9e3779b97f4a7c15ULL * static_cast<unsigned long long>(index + 1), index);
    }
    const size_t list = xml.find("<assets>", xml.find("<chapter "));
    if (list == std::string::npos) {
        throw Error("the sample's manifest has no chapter with assets");
    }
    return xml.insert(list + std::string_view("<assets>").size(), assets);
}

struct Road {
    double listSeconds = 0.0;
    double startSeconds = 0.0;
    double longestFrameMs = 0.0;
};

/// Runs frames until `done`, keeping the longest time between two of them; answers the seconds it took.
Task<double> FramesUntil(const std::function<bool()>& done, Road& road) {
    const double started = WallSeconds();
    double last = started;
    co_await RealUntil(
        [&] {
            const double now = WallSeconds();
            road.longestFrameMs = std::max(road.longestFrameMs, 1000.0 * (now - last));
            last = now;
            return done();
        },
        "nothing showed", PATIENCE_SECONDS);
    co_return WallSeconds() - started;
}

/// Has the local server answer every manifest request with `manifest`, and starts the app on the real clock.
void StartServing(test::AppDriver& app, const std::string& manifest) {
    app.options.runtime.fixedStep.reset();
    app.Server().Inject({.target = "manifest.xml",
                         .times = server::Fault::ALWAYS,
                         .headers = {{"x-amz-meta-customhash", content::FileUtil::CalcMd5(AsBytes(manifest))}},
                         .body = manifest});
    app.Start();
}

bool HoldsAFile(const Path& folder) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && entry->path().extension() != ".part") {
            return true;
        }
    }
    return false;
}

/// How long the app takes to end when it is asked to while it reads the manifest for the season list, as a stop
/// signal asks it.
double SecondsToEndWhileReading(const std::string& manifest) {
    const test::TemporaryFolder folder;
    test::AppDriver app(folder.Root());
    StartServing(app, manifest);
    double asked = 0.0;
    PlayOnTheRealClock(app, [&]() -> Routine {
        co_await Click("BtnSelect");
        // The download is stored whole and then read; the stop comes while it is decrypted and parsed.
        co_await RealUntil([&] { return HoldsAFile(folder / "cache" / "app" / "manifests"); },
                           "the manifest was not stored", PATIENCE_SECONDS);
        co_await RealSeconds(READING_SECONDS);
        asked = WallSeconds();
    });
    return WallSeconds() - asked;
}

}  // namespace

void Measure() {
    const test::TemporaryFolder folder;
    test::AppDriver app(folder.Root());
    const std::string manifest = ManifestOfAMillionAssets(app.options.dramaFolder);
    StartServing(app, manifest);

    Road road;
    PlayOnTheRealClock(app, [&]() -> Routine {
        const auto message = [&] { return !app.TextOf("message").value_or("").empty(); };
        co_await Click("BtnSelect");
        // The season picker reads the manifest for its pictures, then lists the episodes.
        road.listSeconds = co_await FramesUntil([&] { return message() || test::FindShownControl("m_item"); }, road);
        if (message()) {
            throw Error("the episode list did not show: {}", *app.TextOf("message"));
        }
        co_await Click("m_item");
        road.startSeconds = co_await FramesUntil(message, road);
    });

    Report("manifest_1m_assets_bytes", static_cast<double>(manifest.size()), "bytes");
    Report("manifest_1m_assets_to_episode_list_s", road.listSeconds, "s");
    Report("manifest_1m_assets_episode_to_retry_s", road.startSeconds, "s");
    Report("manifest_1m_assets_longest_frame_ms", road.longestFrameMs, "ms");
    Report("manifest_1m_assets_end_while_reading_s", SecondsToEndWhileReading(manifest), "s");
}

}  // namespace quillora::bench
