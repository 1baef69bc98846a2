#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/device/input.h"
#include "platform/render/texture/bitmap.h"
#include "platform/scene/object.h"
#include "support/runtime_test.h"

namespace quillora::server {
class LocalServer;
}

namespace quillora::test {

/// The whole app, run offscreen at a fixed 60 frames a second against its own local server on the sample drama,
/// and used as a person would use it. Saves, downloads and the server's database live in one temporary folder, so
/// a restart finds what the last run left.
class AppDriver {
public:
    AppDriver();
    /// The same on a folder of the caller's, which is kept: a later driver on it finds what this one left.
    explicit AppDriver(Path folder);
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;
    ~AppDriver();

    /// What the next start uses; change it before Start or Restart.
    app::LaunchOptions options;

    void Start();
    /// Ends the app as a closed window would, keeping its folders.
    void Stop();
    void Restart();
    bool IsRunning() const { return m_application != nullptr; }

    void RunFrames(int count = 1) const;
    void RunSeconds(double seconds) const;
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 20.0) const;

    /// The screen as drawn now, also written to screenshots/<name>.png beside the test program.
    Bitmap Screenshot(const std::string& name) const;

    /// Whether a control of that name is shown now: active, on a canvas that is drawn.
    bool IsShown(std::string_view name) const;
    /// Waits until the named control is shown, then presses and lets go where it is drawn. Throws when it never is.
    void Click(std::string_view name) const;
    /// Presses and lets go at a point of the screen, in pixels from the bottom-left corner.
    void ClickAt(Vec2 position) const;
    /// Presses at one point, moves to another over a few frames and lets go there.
    void Drag(Vec2 from, Vec2 to) const;
    /// Turns the mouse wheel over a point; positive notches scroll away from the user.
    void TurnWheel(Vec2 position, float notches) const;
    /// Types finished text into whatever has the keyboard.
    void Type(std::string_view text) const;
    void PressKey(Key key) const;
    /// The texts of the shown labels, in the order of the scenes' trees.
    std::vector<std::string> Texts() const;
    /// The text of the named label, or nothing while it is not shown.
    std::optional<std::string> TextOf(std::string_view name) const;
    /// The controls that a click would reach now, front ones only.
    std::vector<Handle<Object>> ReachableControls() const;

    /// The window's size in pixels, and a new one as the user's dragging of its corner gives it.
    Vec2 WindowSize() const;
    void ResizeWindow(int width, int height) const;
    /// The window goes to the task bar, or comes back from it, on the next frame.
    void Minimise() const;
    void Restore() const;
    /// The user closes the window: the app goes to the background and then asks to quit.
    void CloseWindow() const;
    /// Whether the app has asked to end, by a closed window or its own exit button.
    bool QuitRequested() const;

    const Path& Folder() const { return m_root; }

    /// A server of the driver's own on the sample drama, which records every request and can be taken down or made to
    /// fail. It is made by the first call, and from the next start on the app talks to it in place of the one it would
    /// start itself. It outlives restarts, so the account and the port stay.
    server::LocalServer& Server();

private:
    void RequireRunning() const;

    std::optional<TemporaryFolder> m_temporary;
    Path m_root;
    // Before the app, so that it outlasts the app's last request.
    std::unique_ptr<server::LocalServer> m_server;
    std::unique_ptr<app::Application> m_application;
};

/// A test of the whole app. It starts with the test, and errors that nobody expected fail it.
class AppTest : public testing::Test {
protected:
    void SetUp() override { app.Start(); }

    LogRecorder log;
    AppDriver app;
};

}  // namespace quillora::test
