/*
 * Runs the built program as a separate process and judges it from outside, by its exit status, its
 * output and the files it leaves. Short runs go through a shell pipe that collects the output
 * until the program ends. The stop test forks a child that logs to a file, polls that file until
 * the login has succeeded, then sends a signal and measures how long the exit takes.
 */
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/text.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;

struct ProgramRun {
    int status;
    std::string output;
};

/// Runs the program with the arguments, and answers its exit status and what it wrote.
ProgramRun RunProgram(const std::string& arguments) {
    // A pipe from popen carries standard output alone, so error messages are merged into it. The
    // shell splits the arguments at spaces.
    const std::string command = (ProgramFolder() / "quillora").string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose answers a wait status, not an exit code, so it must be unpacked; -1 stands for an end
    // that was no normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// Starts the program offscreen on a data folder, with its log in `log`, and waits until a line of it holds
/// `awaited`. Answers the child's id, or -1 when the line did not come within a minute.
pid_t StartProgramUntil(const Path& dataFolder, const Path& log, std::string_view awaited) {
    const pid_t child = fork();
    if (child == 0) {
        if (FILE* file = std::freopen(log.c_str(), "w", stdout)) {
            // Standard error joins the same log file, so the awaited line is found whichever
            // stream it goes to.
            dup2(fileno(file), STDERR_FILENO);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("QUILLORA_LOG", "info", 1);
        // The check build's leak check at exit is no part of the program's time.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string program = (ProgramFolder() / "quillora").string();
        execl(program.c_str(), program.c_str(), "--data-dir", dataFolder.c_str(), nullptr);
        // Reached only when execl fails. _exit ends the copy without running the test program's
        // exit handlers or flushing its buffers a second time.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // With WNOHANG, waitpid answers 0 while the child still runs, so an early end of the child
    // stops the wait before the minute is up.
    while (std::chrono::steady_clock::now() < deadline && waitpid(child, nullptr, WNOHANG) == 0) {
        if (const std::optional<Bytes> text = TryReadFile(log); text && Contains(AsText(*text), awaited)) {
            return child;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ADD_FAILURE() << "the program did not log \"" << awaited << "\"";
    return -1;
}

TEST(Program, TellsItsVersionAndNamesWhatIsWrongWithItsArguments) {
    const TemporaryFolder folder;
    // MatchesRegex compares the whole output, so an extra line, even on standard error, would fail
    // this.
    EXPECT_THAT(RunProgram("--version").output, testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\n"));
    EXPECT_THAT(RunProgram("--help").output, HasSubstr("--drama"));

    const ProgramRun badServer = RunProgram("--data-dir " + (folder / "data").string() + " --server ftp://example.org");
    EXPECT_NE(badServer.status, 0);
    EXPECT_THAT(badServer.output, HasSubstr("quillora: --server is not an http or https address"));

    const ProgramRun unknown = RunProgram("--bogus");
    EXPECT_NE(unknown.status, 0);
    EXPECT_THAT(unknown.output, HasSubstr("--bogus"));

    const ProgramRun both = RunProgram("--server http://127.0.0.1:1 --drama " + folder.Root().string());
    EXPECT_NE(both.status, 0);
    EXPECT_THAT(both.output, HasSubstr("excludes"));
}

TEST(Program, AStopSignalEndsItWithinASecondSavingWhatClosingTheWindowSaves) {
    using namespace std::chrono;
    const TemporaryFolder folder;
    const Path data = folder / "data";
    const pid_t child = StartProgramUntil(data, folder / "log.txt", "OauthLogin.result: true");
    // This has to stop the test: a kill with the id -1 would signal every process the user may
    // signal.
    ASSERT_GT(child, 0);
    ASSERT_FALSE(std::filesystem::exists(data / "preferences.json")) << "nothing has saved them yet";

    const auto signalled = steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_LT(steady_clock::now() - signalled, seconds(1));
    // A process that SIGTERM ends by default has not exited in the sense of WIFEXITED, so this
    // shows that the program caught the signal and shut down by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_THAT(ReadTextFile(data / "preferences.json"), HasSubstr("localServerPort"));
}

}  // namespace
}  // namespace quillora::test
