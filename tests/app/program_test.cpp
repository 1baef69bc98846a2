#include <array>
#include <cstdio>

#include <gmock/gmock.h>
#include <sys/wait.h>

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
    const std::string command = (ProgramFolder() / "quillora").string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Program, TellsItsVersionAndNamesWhatIsWrongWithItsArguments) {
    const TemporaryFolder folder;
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

}  // namespace
}  // namespace quillora::test
