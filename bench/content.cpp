// What fetching a drama's assets costs: many files from the object store, each checked against its hash and stored
// whole, while the app goes on drawing its frames.
#include <chrono>
#include <optional>
#include <random>

#include "bench/support/figures.h"
#include "content/download/download_manager.h"
#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "platform/core/error.h"
#include "platform/scene/object.h"
#include "support/http_server.h"
#include "support/runtime_test.h"

namespace quillora::bench {
namespace {

// 100 files of 1 MiB make the 100 MB in the names of the reported figures; a change to either
// constant has to change those names too.
constexpr int FILE_COUNT = 100;
constexpr size_t FILE_SIZE = 1 << 20;
// Limits the whole batch, not a single file.
constexpr double PATIENCE_SECONDS = 60.0;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Bodies that do not compress, each with its hash, as the object store serves them.
struct Objects {
    Objects() {
        // The fixed seed gives the same bodies, and so the same hashes, in every run.
        std::mt19937 random(7);
        for (int index = 0; index < FILE_COUNT; ++index) {
            std::string body(FILE_SIZE, '\0');
            for (char& byte : body) {
                byte = static_cast<char>(random());
            }
            // The hash is taken before the move, which gives the body away. Both lists grow
            // together, so one index finds a body and its hash.
            hashes.push_back(content::FileUtil::CalcMd5(AsBytes(body)));
            bodies.push_back(std::move(body));
        }
    }

    std::vector<std::string> bodies;
    std::vector<std::string> hashes;
};

}  // namespace

void Measure() {
    // Declared before the server, whose handler refers to it, so it is destroyed after the server.
    const Objects objects;
    test::HttpServer server([&](const test::HttpServer::Request& request) {
        // The path is a slash and the file's index: "/42" serves body 42. An index out of range
        // throws from at().
        const int index = std::stoi(request.path.substr(1));
        return test::HttpServer::Reply{.body = objects.bodies.at(index),
                                       .headers = {{"x-amz-meta-customhash", objects.hashes.at(index)}}};
    });

    const test::TemporaryFolder folder;
    std::optional<Runtime> runtime(
        std::in_place,
        RuntimeOptions{
            .dataFolder = folder / "data", .cacheFolder = folder / "cache", .windowWidth = 720, .windowHeight = 1280});
    auto& manager = Object::Create("DownloadManager").AddComponent<content::DownloadManager>();
    int stored = 0;
    int failed = 0;
    std::int64_t frames = 0;
    const Path assets = content::FileIOManager::TemporaryCachePath() / "assets";

    // Making and hashing the bodies is already done here, so only the downloads are timed,
    // including the calls that request them.
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < FILE_COUNT; ++index) {
        manager.DownloadAsset(
            server.Url("/" + std::to_string(index)), assets / std::to_string(index), {{"retry", 3}}, [&] { ++stored; },
            [&] { ++failed; });
    }
    // The loop ends only when every download has called one of its two callbacks; if one never
    // does, the time limit turns the wait into an error.
    while (stored + failed < FILE_COUNT) {
        runtime->Frame();
        ++frames;
        if (MillisecondsSince(start) > PATIENCE_SECONDS * 1000) {
            throw Error("only {} of {} downloads ended in {} seconds", stored + failed, FILE_COUNT, PATIENCE_SECONDS);
        }
    }
    // Taken before the stored files are read back, which keeps that check out of the figure.
    const double elapsed = MillisecondsSince(start);
    if (failed > 0) {
        throw Error("{} of {} downloads failed", failed, FILE_COUNT);
    }
    // Samples files 0, 33, 66 and 99, so the first and the last are among them.
    for (int index = 0; index < FILE_COUNT; index += 33) {
        if (content::FileUtil::CalcMd5(assets / std::to_string(index)) != objects.hashes[index]) {
            throw Error("the stored file {} is not the one that was served", index);
        }
    }
    Report("download_100mb_ms", elapsed, "ms");
    Report("download_100mb_frames", static_cast<double>(frames), "frames");
}

}  // namespace quillora::bench
