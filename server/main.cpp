/*
 * Runs the server as a command-line program. main reads the options, lays an optional settings
 * file over the built-in one and passes the result to ServeUntilStopped, which keeps a LocalServer
 * alive until SIGINT or SIGTERM arrives. A std::exception raised after the options are parsed
 * becomes one line on stderr and a failure exit code.
 */
#include <csignal>
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/core/build_info.h"
#include "platform/device/settings.h"
#include "platform/device/user_folders.h"
#include "server/local_server.h"

namespace {

using namespace quillora;

void ServeUntilStopped(const server::ServerOptions& options) {
    // Blocked before any thread starts, so that they all inherit the mask and only the wait below sees the signal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const server::LocalServer server(options);
    fmt::print("Serving {} at {}\n", options.dramaFolder.string(), server.Url());
    // Output to a pipe is buffered in blocks, so without the flush a process that started this
    // with --port 0 would wait in vain for the address.
    std::fflush(stdout);
    int received = 0;
    // A signal that came during startup is still pending and ends the wait at once.
    sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    std::string drama = (ProgramFolder() / "sample").string();
    std::string dataFolder = (UserDataFolder() / "server").string();
    std::string settingsFile;
    int port = 8470;

    CLI::App commandLine("Serves one drama to Quillora, on this machine only.", "quillora-server");
    commandLine.set_version_flag("--version", std::string(BuildVersion()));
    commandLine.add_option("--port", port, "The port to listen on; 0 takes a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    commandLine.add_option("--data-dir", dataFolder, "Where accounts and saves are kept")->capture_default_str();
    commandLine.add_option("--drama", drama, "The drama folder")->capture_default_str();
    commandLine.add_option("--settings", settingsFile, "A file laid over the built-in settings");
    // The macro itself returns from main for --help, --version and a bad option, so the port has
    // passed its range check below.
    CLI11_PARSE(commandLine, argc, argv);

    try {
        const Settings settings({ProgramFolder() / "resources" / "settings.json"},
                                settingsFile.empty() ? std::nullopt : std::optional<Path>(settingsFile));
        // anyPortIfTaken keeps its default of false, so a taken port raises instead of moving to
        // another.
        ServeUntilStopped({.dramaFolder = drama,
                           .dataFolder = dataFolder,
                           .clientSecret = settings.GetString("client_secret"),
                           .port = port,
                           .debugOperations = BuiltForDevelopment()});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillora-server: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
