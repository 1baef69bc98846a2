#include "support/runtime_test.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/net/http.h"

namespace quillora::test {
namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

/// Frames cost next to nothing here, so unchecked, minutes of the app's time would pass during one request.
void WaitForRequests() {
    if (const auto* http = Runtime::Current().Find<HttpClient>(); http && http->PendingCount() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
    std::string name = std::filesystem::temp_directory_path() / "quillora-XXXXXX";
    if (!mkdtemp(name.data())) {
        throw Error("cannot make {}", name);
    }
    m_root = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

Path Fixture(const Path& name) {
    return ProgramFolder() / "fixtures" / name;
}

RuntimeOptions TestOptions(const Path& root) {
    // The software renderer draws on the test's own thread and keeps no shader cache in the home folder, so that the
    // first run on a new machine goes like any other and a test's threads are its own. Values from outside are kept.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // The clock starts today at a whole second, so that times kept in whole seconds fall alike on every run.
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return {
        .resourceFolders = {root / "resources", Fixture("resources"), ProgramFolder() / "resources"},
        .dataFolder = root / "data",
        .cacheFolder = root / "cache",
        .headless = true,
        .developmentBuild = false,
        .windowWidth = 720,
        .windowHeight = 1280,
        .fixedStep = FRAME_SECONDS,
        .startTime = std::floor(now),
        .randomSeed = 1,
    };
}

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        WaitForRequests();
        Runtime::Current().Frame();
    }
}

void RunSeconds(double seconds) {
    RunFrames(static_cast<int>(std::lround(seconds / FRAME_SECONDS)));
}

bool RunUntil(const std::function<bool()>& condition, double seconds) {
    const double appDeadline = Clock::RealTime() + seconds;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::RealTime() > appDeadline) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(FRAME_SECONDS));
        }
        RunFrames();
    }
    return true;
}

LogRecorder::LogRecorder()
    : m_subscription(Log::Subscribe([this](const LogEntry& entry) {
          m_entries.push_back(entry);
          if (entry.kind >= LogKind::Error) {
              m_errors += entry.message + "\n";
          }
      })) {}

LogRecorder::~LogRecorder() {
    EXPECT_EQ(TakeErrors(), "") << "errors were logged";
}

std::string LogRecorder::TakeErrors() {
    Log::DeliverPending();
    return std::exchange(m_errors, {});
}

bool LogRecorder::Contains(std::string_view text) const {
    return std::ranges::any_of(m_entries,
                               [&](const LogEntry& entry) { return platform::Contains(entry.message, text); });
}

void RuntimeTest::Restart() {
    runtime.reset();
    runtime = std::make_unique<Runtime>(options);
}

void RuntimeTest::AddResource(const Path& name, std::string_view content) const {
    WriteFile(folder / "resources" / name, content, {.sync = false});
}

}  // namespace quillora::test
