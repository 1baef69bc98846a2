/*
 * Turns the command line into one soak run and its result into printed lines and an exit code. The
 * program is both parent and child: the kill soak starts it again in the mode "child", which goes
 * straight to RunChild. The other modes produce an Outcome that Report prints. A missing or
 * unknown mode prints the usage and exits with 2.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/error.h"
#include "soak/soak.h"

namespace {

using namespace quillora::test::soak;

constexpr const char* USAGE = R"(usage: soak MODE [COUNT] [SEED]

  kill COUNT SEED        kill the app COUNT times at random moments of plays on one folder
  requests SAMPLE SEED   fail the k-th request of a play, for SAMPLE values of k (0: every k)
  writes SAMPLE SEED     fail the first write of SAMPLE of the files that a play stores (0: all)
  truncate SAMPLE SEED   cut SAMPLE of the stored files of a half-played folder short (0: all)

A negative SAMPLE of a sweep runs only that case: "requests -12 7" fails the twelfth request alone.
)";

int Report(const std::string& name, const Outcome& outcome) {
    fmt::print("{}: {} runs, {} failed\n", name, outcome.runs, outcome.failures.size());
    for (const std::string& failure : outcome.failures) {
        fmt::print("  {}\n", failure);
    }
    // The closing line that a test runner reads.
    const int failed = std::min(outcome.runs, static_cast<int>(outcome.failures.size()));
    // Failures can outnumber runs, so they are capped, but never down to none: 0 runs with 1
    // failure print "0 passed, 1 failed".
    fmt::print("{} passed, {} failed\n", outcome.runs - failed, outcome.failures.empty() ? 0 : std::max(failed, 1));
    return outcome.failures.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        fmt::print(stderr, "{}", USAGE);
        return 2;
    }
    try {
        const std::string& mode = arguments[0];
        // Comes before the numbers are parsed, because a child's next argument is an option like
        // --folder, on which stoi would throw.
        if (mode == "child") {
            return RunChild({arguments.begin() + 1, arguments.end()});
        }
        const int count = arguments.size() > 1 ? std::stoi(arguments[1]) : 0;
        const auto seed = static_cast<std::uint32_t>(arguments.size() > 2 ? std::stoul(arguments[2]) : 1);
        // A negative count names the one case to run.
        const SweepOptions sweep{.seed = seed, .sample = std::max(count, 0), .only = std::max(-count, 0)};
        if (mode == "kill") {
            // Without a positive count, 200 kills are made.
            return Report("kills", RunKillSoak(count > 0 ? count : 200, seed));
        }
        if (mode == "requests") {
            return Report("failed requests", RunFailedRequests(sweep));
        }
        if (mode == "writes") {
            return Report("failed writes", RunFailedWrites(sweep));
        }
        if (mode == "truncate") {
            return Report("truncated files", RunTruncations(sweep));
        }
        fmt::print(stderr, "{}", USAGE);
        return 2;
    } catch (const std::exception& error) {
        fmt::print(stderr, "soak: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
