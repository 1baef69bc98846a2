#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace quillora::test {

/// A fresh folder that is removed with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const Path& Root() const { return m_root; }
    Path operator/(const Path& name) const { return m_root / name; }

private:
    Path m_root;
};

/// A file of tests/fixtures/, with SVG rendered to PNG.
Path Fixture(const Path& name);

/// Headless, at a fixed 60 frames a second, seeded, with all files below `root`. Resources are looked for in
/// root/resources, then in the fixtures' resources/, then among the app's own.
RuntimeOptions TestOptions(const Path& root);

void RunFrames(int count = 1);
void RunSeconds(double seconds);

/// Runs frames until the condition holds, and answers whether it did. It gives up only when `seconds` have passed both
/// in the app and, for the sake of sockets and threads on a busy machine, in the real world.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 20.0);

/// Records the log. Errors and exceptions that nobody took fail the test.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();

    /// The messages of the errors and exceptions since the last call, one a line.
    std::string TakeErrors();
    bool Contains(std::string_view text) const;
    const std::vector<LogEntry>& Entries() const { return m_entries; }

private:
    std::vector<LogEntry> m_entries;
    std::string m_errors;
    Log::Subscription m_subscription;
};

/// A running platform with nothing loaded.
class RuntimeTest : public testing::Test {
protected:
    /// Ends the app and starts it again on the same folders, with `options` as they now stand.
    void Restart();
    /// Adds a built-in resource, such as "Prefabs/Panel.xml", for this test.
    void AddResource(const Path& name, std::string_view content) const;

    TemporaryFolder folder;
    LogRecorder log;
    RuntimeOptions options = TestOptions(folder.Root());
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(options);
};

}  // namespace quillora::test
