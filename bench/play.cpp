// What a player waits for and what the app holds: the real program started in a window with the sample's content
// cached, timed to its first frame and to the first line of the story, also when it resumes at the end of a chapter
// of 50,000 lines; and the memory that a whole play through the sample takes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/figures.h"
#include "bench/support/own_process.h"
#include "driver/app_driver.h"
#include "driver/story_steps.h"
#include "driver/story_walk.h"
#include "episode/game_manager.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "server/local_server.h"

namespace quillora::bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int RUNS = 3;
constexpr double LAUNCH_TIMEOUT_SECONDS = 30.0;
constexpr std::string_view FIRST_FRAME = "The first frame is on the screen";
constexpr std::string_view STORY_PLAYS = "The chapter plays from command";

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

/// A chapter of about `lines` lines of the sample's own kind, which ends on a line of dialogue.
std::string LongChapter(int lines) {
    std::string text = "background(ferry)\nbgm(music/lamplight.ogg)\n";
    for (int stretch = 0; stretch * 10 < lines - 1; ++stretch) {
        text += fmt::format(R"(()The wind turned for the {}th time that night.
set_expression(gusts = gusts + 1)
if(gusts > 3)
{{
()Rowan pulled his collar higher.
}}
else
{{
()The sea was still.
}}
background_set_var(light, {})
()Somewhere below, a bell answered.
)",
                            stretch, stretch % 2 == 0 ? "on" : "off");
    }
    return text + "()The lamp was still warm.\n";
}

/// Moves the play to the chapter's last line, which the autosave then keeps.
void ResumeAtTheLastLine(test::AppDriver& app) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const int last = game->ActiveThread()->Commands().Count();
    game->ResumeGame(last);
    // The autosave keeps the line once it waits there for a tap.
    const auto waitingThere = [&] {
        const Handle<engine::CommandThread> thread = game->ActiveThread();
        return thread && thread->CommandId() == last && thread->GetStatus() == engine::CommandThread::Status::WAITING;
    };
    if (!app.RunUntil(waitingThere, 60.0)) {
        throw Error("the play did not reach command {}", last);
    }
}

struct Launch {
    double firstFrameMs = 0.0;
    double firstLineMs = 0.0;
    /// Where the story went on.
    int command = 0;
    /// The most memory that the program held until then.
    double peakResidentMb = 0.0;
};

/// Starts the release program on the data folder, reads its log until the story plays, and ends it.
Launch TimeLaunch(const Path& dataFolder, const std::string& serverUrl) {
    int output[2];
    if (pipe(output) != 0) {
        throw Error("no pipe for the program's log");
    }
    const std::string program = (ProgramFolder() / "quillora").string();
    const std::string data = dataFolder.string();
    const SteadyClock::time_point start = SteadyClock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        setenv("QUILLORA_LOG", "info", 1);
        // As a player starts it: the driver's settings for in-process runs (one drawing thread, no shader cache)
        // are not the program's.
        unsetenv("LP_NUM_THREADS");
        unsetenv("MESA_SHADER_CACHE_DISABLE");
        execl(program.c_str(), program.c_str(), "--data-dir", data.c_str(), "--server", serverUrl.c_str(), nullptr);
        _exit(127);
    }
    close(output[1]);
    Launch launch;
    FILE* log = fdopen(output[0], "r");
    char line[4096];
    while (launch.firstLineMs == 0.0 && std::fgets(line, sizeof line, log)) {
        const std::string_view text = line;
        if (launch.firstFrameMs == 0.0 && text.find(FIRST_FRAME) != std::string_view::npos) {
            launch.firstFrameMs = MillisecondsSince(start);
        } else if (const size_t found = text.find(STORY_PLAYS); found != std::string_view::npos) {
            launch.firstLineMs = MillisecondsSince(start);
            launch.command = std::atoi(line + found + STORY_PLAYS.size());
        }
        if (MillisecondsSince(start) > LAUNCH_TIMEOUT_SECONDS * 1000.0) {
            break;
        }
    }
    launch.peakResidentMb = PeakResidentMb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::fclose(log);
    if (launch.firstFrameMs == 0.0 || launch.firstLineMs == 0.0) {
        throw Error("{} did not reach the story", program);
    }
    return launch;
}

Launch MedianLaunch(const Path& dataFolder, const std::string& serverUrl) {
    std::vector<Launch> launches;
    for (int run = 0; run < RUNS; ++run) {
        launches.push_back(TimeLaunch(dataFolder, serverUrl));
    }
    const auto median = [&](double Launch::*figure) {
        std::vector<double> values;
        for (const Launch& launch : launches) {
            values.push_back(launch.*figure);
        }
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    return {median(&Launch::firstFrameMs), median(&Launch::firstLineMs), launches.front().command,
            median(&Launch::peakResidentMb)};
}

/// The most memory that the app holds while a new player plays the whole sample, every episode to the last, in a
/// process of its own that starts with nothing else in it.
double PeakResidentOverTheSample() {
    const std::optional<double> peak = InOwnProcess<double>([] {
        test::AppDriver app;
        app.Start();
        const test::WalkProgress progress = test::WalkTheStory(app, 1);
        if (!progress.reachedEnd) {
            throw Error("the walk stopped short: {}", progress.ToString());
        }
        return PeakResidentMb(getpid());
    });
    if (!peak) {
        throw Error("the whole sample could not be played");
    }
    return *peak;
}

/// An app driver whose data folder is one the release program can be pointed at.
void UseProgramFolders(test::AppDriver& app) {
    app.options.runtime.dataFolder = app.Folder() / "data";
    app.options.runtime.cacheFolder = app.Folder() / "data" / "cache";
}

}  // namespace

void Measure() {
    // First, while this process holds no app whose memory a fork would share.
    Report("peak_rss_mb", PeakResidentOverTheSample(), "MB");
    {
        test::AppDriver app;
        UseProgramFolders(app);
        app.Server();
        test::StartAsANewPlayer(app);
        app.Stop();
        const Launch launch = MedianLaunch(app.options.runtime.dataFolder, app.Server().Url());
        Report("first_frame_ms", launch.firstFrameMs, "ms");
        Report("first_line_ms", launch.firstLineMs, "ms");
        Report("peak_rss_first_line_mb", launch.peakResidentMb, "MB");
    }
    {
        // The sample with its prologue's first chapter made 50,000 lines long.
        const test::TemporaryFolder folder;
        std::filesystem::copy(ProgramFolder() / "sample", folder / "drama", std::filesystem::copy_options::recursive);
        const std::string chapter = LongChapter(50'000);
        WriteFile(folder / "drama/assets/scripts/prologue.txt", chapter);
        WriteFile(folder / "drama/localized/ja/scripts/prologue.txt", chapter);
        test::AppDriver app;
        UseProgramFolders(app);
        app.options.dramaFolder = folder / "drama";
        app.Server();
        test::StartAsANewPlayer(app);
        ResumeAtTheLastLine(app);
        app.Stop();
        Report("first_line_50k_ms", MedianLaunch(app.options.runtime.dataFolder, app.Server().Url()).firstLineMs, "ms");
    }
}

}  // namespace quillora::bench
