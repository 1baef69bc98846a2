/*
 * Turns the command line and the QUILLORA_LOG variable into launch options, builds the application
 * from them and runs the main loop until it returns. The folder and file arguments land in local
 * strings first, so an absent or empty one leaves its default in force. A standard exception from
 * setup or from the loop ends as a line on stderr and a failing exit status.
 */
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "app/application.h"
#include "platform/core/log.h"
#include "platform/core/stop_signals.h"
#include "platform/device/main_loop.h"
#include "platform/device/user_folders.h"

int main(int argc, char** argv) {
    using namespace quillora;

    app::LaunchOptions options;
    std::string dataFolder;
    std::string settingsFile;
    std::string drama;

    CLI::App commandLine("Plays one interactive drama.", "quillora");
    commandLine.set_version_flag("--version", std::string(BuildVersion()));
    commandLine.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return fmt::format("quillora: {}\n", error.what()); });
    commandLine.add_option("--data-dir", dataFolder, "Keep saves and downloads here, not in the XDG folders")
        ->type_name("DIR");
    commandLine.add_option("--settings", settingsFile, "A JSON file laid over the built-in settings")
        ->type_name("FILE");
    // The option is kept in a variable because --drama names it as excluded: the two together are
    // a parse error.
    auto* server =
        commandLine.add_option("--server", options.serverUrl, "Use this server, not the local one")->type_name("URL");
    commandLine.add_option("--drama", drama, "The drama folder for the local server")
        ->type_name("DIR")
        ->excludes(server);
    commandLine.add_option("link", options.deepLink, "A deep link to follow")->type_name("");
    CLI11_PARSE(commandLine, argc, argv);
    // QUILLORA_LOG=info or debug prints more than the warnings and errors.
    if (const char* level = std::getenv("QUILLORA_LOG")) {
        const std::string_view name = level;
        if (name == "debug" || name == "info") {
            Log::PrintFrom(name == "debug" ? LogKind::Debug : LogKind::Info);
        }
    }

    try {
        CatchStopSignals();
        // A relative folder is fixed against the current directory here, so --data-dir saves
        // started in /home/a gives /home/a/saves, with the cache in /home/a/saves/cache.
        options.runtime.dataFolder = dataFolder.empty() ? UserDataFolder() : std::filesystem::absolute(dataFolder);
        options.runtime.cacheFolder = dataFolder.empty() ? UserCacheFolder() : options.runtime.dataFolder / "cache";
        if (!settingsFile.empty()) {
            options.runtime.settingsFile = settingsFile;
        }
        if (!drama.empty()) {
            options.dramaFolder = drama;
        }
        // The application must outlive the loop, so it stays a named local.
        const app::Application application(options);
        RunMainLoop();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillora: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
