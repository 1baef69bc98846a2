// What a player who starts the chapter over and over costs in memory: the resident size after 50 restarts from the
// in-game menu, beside that after 5, once the first restarts have filled the caches that a play keeps.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <malloc.h>

#include "bench/support/figures.h"
#include "driver/app_driver.h"
#include "driver/story_steps.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace quillora::bench {
namespace {

constexpr int FIRST_RESTARTS = 5;
constexpr int ALL_RESTARTS = 50;
/// The most that the later restarts may add, in percent of what the first ones left.
constexpr double GROWTH_BOUND_PERCENT = 5.0;

/// This process's resident memory, in megabytes, with the allocator's free pages given back first: what stays is
/// what the app holds, not what the allocator happens to keep for later.
double ResidentMb() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    throw Error("no resident size in /proc/self/status");
}

/// Restarts until `count` restarts are done, then lets the last one settle so that what it dropped is freed.
void RestartUntil(test::AppDriver& app, int& done, int count) {
    for (; done < count; ++done) {
        test::RestartFromTheMenu(app);
    }
    app.RunSeconds(2.0);
}

}  // namespace

void Measure() {
    // Each restart must really start the chapter again, not only reach a line.
    int chapterStarts = 0;
    const Log::Subscription starts = Log::Subscribe([&](const LogEntry& entry) {
        chapterStarts += entry.message.starts_with("The chapter plays from command") ? 1 : 0;
    });
    test::AppDriver app;
    test::StartAsANewPlayer(app);

    int done = 0;
    RestartUntil(app, done, FIRST_RESTARTS);
    const double first = ResidentMb();
    RestartUntil(app, done, ALL_RESTARTS);
    const double all = ResidentMb();
    if (chapterStarts != ALL_RESTARTS + 1) {
        throw Error("{} restarts started the chapter {} times", ALL_RESTARTS, chapterStarts - 1);
    }
    const double growth = (all - first) / first * 100.0;
    fmt::print(stderr, "resident after {} restarts: {:.1f} MB, after {}: {:.1f} MB\n", FIRST_RESTARTS, first,
               ALL_RESTARTS, all);
    Report("restart_rss_growth_pct", growth, "%");
    if (growth > GROWTH_BOUND_PERCENT) {
        throw Error("the resident memory grew from {:.1f} MB after {} restarts to {:.1f} MB after {}", first,
                    FIRST_RESTARTS, all, ALL_RESTARTS);
    }
}

}  // namespace quillora::bench
