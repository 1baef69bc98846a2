#pragma once

#include <memory>
#include <string>

#include "platform/core/runtime.h"

namespace quillora::server {
class LocalServer;
}

namespace quillora::app {

struct LaunchOptions {
    RuntimeOptions runtime;
    /// Overrides the settings' addresses. With neither, the app starts the local server on `dramaFolder`.
    std::string serverUrl;
    Path dramaFolder = ProgramFolder() / "sample";
    std::string deepLink;
    /// Runs before the first scene is loaded: the moment to provide or adjust outside services.
    Action prepare;
};

/// One run of Quillora: its runtime, window, server and base scene. Making one starts the app, or throws an Error
/// that tells the user what is in the way; the caller then runs its frames.
class Application {
public:
    explicit Application(const LaunchOptions& options);
    ~Application();

private:
    void ConnectToServer(const LaunchOptions& options);
    void StartLocalServer(const LaunchOptions& options);

    // First, so that it outlasts the app's last request.
    std::unique_ptr<server::LocalServer> m_server;
    Runtime m_runtime;
};

}  // namespace quillora::app
