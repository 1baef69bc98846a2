#include "driver/app_driver.h"

#include "platform/core/error.h"
#include "support/pixels.h"

namespace quillora::test {

AppDriver::AppDriver() {
    options.runtime = TestOptions(m_folder.Root());
    options.dramaFolder = ProgramFolder() / "sample";
}

AppDriver::~AppDriver() = default;

void AppDriver::Start() {
    if (m_application) {
        throw Error("the app is already running");
    }
    m_application = std::make_unique<app::Application>(options);
}

void AppDriver::Stop() {
    m_application.reset();
}

void AppDriver::Restart() {
    Stop();
    Start();
}

void AppDriver::RequireRunning() const {
    if (!m_application) {
        throw Error("the app is not running");
    }
}

void AppDriver::RunFrames(int count) const {
    RequireRunning();
    test::RunFrames(count);
}

void AppDriver::RunSeconds(double seconds) const {
    RequireRunning();
    test::RunSeconds(seconds);
}

bool AppDriver::RunUntil(const std::function<bool()>& condition, double seconds) const {
    RequireRunning();
    return test::RunUntil(condition, seconds);
}

Bitmap AppDriver::Screenshot(const std::string& name) const {
    RequireRunning();
    return test::Screenshot(name);
}

}  // namespace quillora::test
