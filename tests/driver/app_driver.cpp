/*
 * Runs the whole app inside a test and acts on it as its user. Start builds an app::Application
 * from the options and Stop destroys it; in between, the driver runs frames, sends synthetic input
 * and reads the scene. Calls that need the app go through RequireRunning first, which throws when
 * there is none. A server made by Server() is reached by the app only from the next Start on,
 * because its URL is handed over there.
 */
#include "driver/app_driver.h"

#include "platform/codec/json.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text.h"
#include "server/local_server.h"
#include "support/controls.h"
#include "support/pixels.h"

namespace quillora::test {

// The root is read from the temporary folder, so m_temporary has to stay declared before m_root:
// members are initialised in the order of their declaration.
AppDriver::AppDriver() : m_temporary(std::in_place), m_root(m_temporary->Root()) {
    options.runtime = TestOptions(m_root);
    options.dramaFolder = ProgramFolder() / "sample";
}

AppDriver::AppDriver(Path folder) : m_root(std::move(folder)) {
    // A folder that already exists is no error, which lets a later driver open what an earlier one
    // left.
    std::filesystem::create_directories(m_root);
    options.runtime = TestOptions(m_root);
    options.dramaFolder = ProgramFolder() / "sample";
}

// Defined here because the header only declares server::LocalServer, and the unique_ptr needs the
// full type to delete it.
AppDriver::~AppDriver() = default;

void AppDriver::Start() {
    if (m_application) {
        throw Error("the app is already running");
    }
    // A copy, so that the server's URL does not end up in the options that the test set.
    app::LaunchOptions launch = options;
    if (m_server) {
        launch.serverUrl = m_server->Url();
    }
    m_application = std::make_unique<app::Application>(launch);
}

// Built once, with the drama folder that the options hold at that moment; a later change of
// options.dramaFolder does not reach it.
server::LocalServer& AppDriver::Server() {
    if (!m_server) {
        // The secret is the one that the app's own settings hold.
        const Json settings = Json::Parse(ReadTextFile(ProgramFolder() / "resources" / "settings.json"));
        m_server = std::make_unique<server::LocalServer>(server::ServerOptions{
            .dramaFolder = options.dramaFolder,
            .dataFolder = m_root / "own_server",
            .clientSecret = settings.Find("client_secret")->AsString(),
            .recordRequests = true,
            .debugOperations = true,
        });
    }
    return *m_server;
}

void AppDriver::Stop() {
    // Does nothing when no app runs, so Stop may be called twice and Restart also works as a first
    // start.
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
    // The namespace is needed here and in the calls like it: a plain RunFrames would find this
    // member again and never end.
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

bool AppDriver::IsShown(std::string_view name) const {
    RequireRunning();
    return FindShownControl(name) != nullptr;
}

void AppDriver::Click(std::string_view name) const {
    // Waits up to five seconds; a name that never shows ends in an error that tells which one it
    // was.
    if (!RunUntil([&] { return IsShown(name); }, 5.0)) {
        throw Error("{} is not shown", name);
    }
    test::ClickAt(*ScreenCenterOf(*FindShownControl(name)));
}

void AppDriver::ClickAt(Vec2 position) const {
    RequireRunning();
    test::ClickAt(position);
}

void AppDriver::Drag(Vec2 from, Vec2 to) const {
    RequireRunning();
    test::Drag(from, to);
}

void AppDriver::TurnWheel(Vec2 position, float notches) const {
    RequireRunning();
    // The pointer goes first, so that the wheel turns over this point and not over the last one.
    // The frames then let the app take in both.
    SyntheticInput::MovePointer(position);
    SyntheticInput::TurnWheel({0.0f, notches});
    test::RunFrames();
}

void AppDriver::Type(std::string_view text) const {
    RequireRunning();
    test::Type(text);
}

void AppDriver::PressKey(Key key) const {
    RequireRunning();
    PressKeyOnce(key);
}

std::vector<std::string> AppDriver::Texts() const {
    RequireRunning();
    std::vector<std::string> texts;
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        for (const Handle<Text>& text : scene->GetComponentsInChildren<Text>()) {
            const Handle<Canvas> canvas = text->Owner().GetComponentInParent<Canvas>();
            // Leaves out labels without a canvas above them, on a canvas that is not drawn, or
            // with an empty text.
            if (canvas && canvas->IsShown() && !text->GetText().empty()) {
                texts.push_back(text->GetText());
            }
        }
    }
    return texts;
}

std::optional<std::string> AppDriver::TextOf(std::string_view name) const {
    RequireRunning();
    const Handle<Object> control = FindShownControl(name);
    // Only the control itself is asked, not its children. A shown label with an empty text gives
    // an empty string, not nothing.
    const Handle<Text> text = control ? control->GetComponent<Text>() : nullptr;
    return text ? std::optional(text->GetText()) : std::nullopt;
}

std::vector<Handle<Object>> AppDriver::ReachableControls() const {
    RequireRunning();
    return test::ReachableControls();
}

Vec2 AppDriver::WindowSize() const {
    RequireRunning();
    return Shared<Window>().Size();
}

void AppDriver::ResizeWindow(int width, int height) const {
    RequireRunning();
    Shared<Window>().Resize(width, height);
    test::RunFrames();
}

void AppDriver::Minimise() const {
    RequireRunning();
    SyntheticInput::MinimizeWindow();
    test::RunFrames();
}

void AppDriver::Restore() const {
    RequireRunning();
    SyntheticInput::RestoreWindow();
    test::RunFrames();
}

void AppDriver::CloseWindow() const {
    RequireRunning();
    SyntheticInput::CloseWindow();
    test::RunFrames();
}

bool AppDriver::QuitRequested() const {
    // Does not throw without an app: the first half answers false before the runtime is asked.
    return m_application && Runtime::Current().QuitRequested();
}

}  // namespace quillora::test
