// The sweeps: one play for each request that can fail, each stored file whose write can fail, and each stored file
// that can be found cut short.

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "api/network/network_define.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "driver/story_walk.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "server/local_server.h"
#include "soak/soak.h"

namespace quillora::test::soak {
namespace {

/// A truncated folder is played on for so many actions: past a chapter's end from anywhere in it.
constexpr int STEPS_AFTER_TRUNCATION = 120;
/// Where the half-played folder stops: in the second episode's second chapter.
constexpr int STEPS_BEFORE_TRUNCATION = 150;
/// More messages than the story itself shows in that many steps mean that the app goes round in a circle.
constexpr int MOST_MESSAGES = 8;

/// Downloaded assets are many and alike; a short sweep spends its runs on the other stored files.
bool IsDownloadedAsset(const Path& file) {
    return file.string().find("/assets/") != std::string::npos;
}

/// Picks `sample` of the cases at random, in their order, preferring those that `preferred` takes; all of them when
/// `sample` is 0.
template <class T, class Preferred>
std::vector<T> Sample(std::vector<T> cases, const SweepOptions& options, Preferred preferred) {
    if (options.only > 0) {
        return {cases.at(static_cast<size_t>(options.only) - 1)};
    }
    if (options.sample <= 0 || static_cast<size_t>(options.sample) >= cases.size()) {
        return cases;
    }
    std::vector<T> first;
    std::ranges::copy_if(cases, std::back_inserter(first), preferred);
    if (first.size() >= static_cast<size_t>(options.sample)) {
        cases = std::move(first);
    }
    std::vector<T> picked;
    std::mt19937 random(options.seed);
    std::ranges::sample(cases, std::back_inserter(picked), options.sample, random);
    return picked;
}

std::string Label(const server::Request& request) {
    if (!request.codes.empty()) {
        return fmt::format("{}", fmt::join(request.codes, "+"));
    }
    return request.resourceName.empty()
               ? request.path
               : request.path.substr(0, request.path.find('/', 1)) + " " + request.resourceName;
}

/// The files below the app's data and cache folders, relative to the driver's folder.
std::map<Path, std::filesystem::file_time_type> StoredFiles(const Path& root) {
    std::map<Path, std::filesystem::file_time_type> files;
    for (const char* folder : {"data", "cache"}) {
        if (!std::filesystem::exists(root / folder)) {
            continue;
        }
        // Downloads are written on threads of their own, so a file being written may be gone a moment later; only
        // whole files count, and one that vanishes while it is looked at is left out.
        std::error_code walking;
        for (std::filesystem::recursive_directory_iterator entry(root / folder, walking), end; !walking && entry != end;
             entry.increment(walking)) {
            std::error_code gone;
            const auto written = entry->last_write_time(gone);
            if (!gone && entry->is_regular_file(gone) && entry->path().extension() != ".part") {
                files.emplace(std::filesystem::relative(entry->path(), root), written);
            }
        }
    }
    return files;
}

/// Errors and warnings that the app logged; they are expected here, and only counted.
class LogCounter {
public:
    LogCounter()
        : m_subscription(Log::Subscribe([this](const LogEntry& entry) {
              if (entry.kind >= LogKind::Warning) {
                  m_messages.push_back(entry.message);
              }
          })) {}

    bool Mentions(std::string_view text) const {
        return std::ranges::any_of(m_messages, [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }

private:
    std::vector<std::string> m_messages;
    Log::Subscription m_subscription;
};

/// After a fault the player must still own what the server holds for them: one account, and the same purse.
std::string CheckPurse(AppDriver& app) {
    server::LocalServer& server = app.Server();
    if (server.AccountCount() != 1) {
        return fmt::format("{} accounts on the server", server.AccountCount());
    }
    const auto same = [&] {
        const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
        const server::Money money = server.Player().money;
        return user && user->UserStatus().Ruby == money.rubies && user->UserStatus().TicketNum == money.tickets;
    };
    if (!app.RunUntil(same, 30.0)) {
        return "the app's rubies and tickets are not the server's";
    }
    return {};
}

/// Starts the app again and waits for a screen that waits for the player.
std::string CheckNextStart(AppDriver& app) {
    app.Restart();
    if (!app.RunUntil([&] { return Settled(app); }, 60.0)) {
        return fmt::format("the next start never settles; it shows: {}", fmt::join(app.Texts(), " | "));
    }
    return CheckPurse(app);
}

int CountMessages(std::map<WalkMoment, int>& moments) {
    return moments[WalkMoment::Message];
}

/// What the start of the app refused with, or nothing when it started.
std::string RefusalOf(AppDriver& app) {
    try {
        app.Start();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

/// Whether the message that shows is one of the request layer's own: a failed connection, upkeep or an update.
bool ShowsARequestError(const AppDriver& app) {
    const std::optional<std::string> message = app.TextOf("message");
    return message &&
           std::ranges::any_of(std::initializer_list<const char*>{api::NetworkMessage::NETWORK_DEFAULT_ERROR,
                                                                  api::NetworkMessage::MAINTENANCE_MESSAGE,
                                                                  api::NetworkMessage::FORCE_UPDATE_MESSAGE},
                               [&](const char* key) { return *message == data::MasterDataManager::I18N(key); });
}

}  // namespace

Outcome RunFailedRequests(const SweepOptions& options) {
    Outcome outcome;
    std::vector<server::Request> requests;
    {
        LogCounter log;
        AppDriver app;
        app.Server();
        app.Start();
        const WalkProgress progress = WalkTheStory(app, options.seed);
        if (!progress.reachedEnd) {
            outcome.failures.push_back("a play without faults did not reach the end: " + progress.ToString());
            return outcome;
        }
        requests = app.Server().Requests();
    }
    fmt::print("a whole play sends {} requests\n", requests.size());
    std::vector<size_t> ks(requests.size());
    std::iota(ks.begin(), ks.end(), 0);
    for (const size_t k : Sample(ks, options, [&](size_t index) { return !requests[index].codes.empty(); })) {
        const server::Request& request = requests[k];
        // Half of them answer with an error, half lose the connection.
        const bool drop = k % 2 == 1;
        // A silent request shows no error dialog of its own, though whoever sent it may tell the player.
        const bool silent = request.Header("X-ignoreError") == "1";
        const std::string name = fmt::format("request {} ({}, {})", k + 1, Label(request), drop ? "dropped" : "503");
        ++outcome.runs;
        try {
            LogCounter log;
            AppDriver app;
            server::Fault fault{.skip = static_cast<int>(k)};
            if (drop) {
                fault.drop = true;
            } else {
                fault.httpStatus = 503;
            }
            app.Server().Inject(fault);
            app.Start();
            // The request layer's own message, counted as it shows: the play may show other messages, or fewer of
            // them, on the road that the failure takes.
            int dialogs = 0;
            const WalkProgress progress =
                WalkTheStory(app, options.seed,
                             {.trace = std::getenv("QUILLORA_SOAK_TRACE") != nullptr,
                              .onMoment = [&](WalkMoment m, const WalkProgress&) {
                                  dialogs += m == WalkMoment::Message && ShowsARequestError(app) ? 1 : 0;
                              }});
            fmt::print("{:48} {} {}\n", name, dialogs > 0 ? "a dialog," : "no dialog,",
                       progress.reachedEnd ? "played to the end" : "stopped short");
            std::fflush(stdout);
            if (!progress.reachedEnd) {
                outcome.failures.push_back(name + ": the play stopped short at " + progress.ToString());
            } else if (!request.codes.empty() && !silent && dialogs <= 0) {
                outcome.failures.push_back(name + ": the failure showed no dialog");
            } else if (const std::string purse = CheckPurse(app); !purse.empty()) {
                outcome.failures.push_back(name + ": " + purse);
            }
        } catch (const std::exception& error) {
            outcome.failures.push_back(name + ": " + error.what());
            fmt::print("{:48} FAILED: {}\n", name, error.what());
        }
    }
    return outcome;
}

Outcome RunFailedWrites(const SweepOptions& options) {
    Outcome outcome;
    // A play without faults tells which files are stored, and at which moment each is first written.
    std::map<Path, int> firstWritten;
    {
        AppDriver app;
        app.Server();
        app.Start();
        int moment = 0;
        std::map<Path, std::filesystem::file_time_type> seen;
        const auto look = [&] {
            for (const auto& [file, time] : StoredFiles(app.Folder())) {
                if (seen[file] != time) {
                    seen[file] = time;
                    firstWritten.try_emplace(file, moment);
                }
            }
            ++moment;
        };
        const WalkProgress progress =
            WalkTheStory(app, options.seed, {.onMoment = [&](WalkMoment, const WalkProgress&) { look(); }});
        app.Stop();
        look();
        if (!progress.reachedEnd) {
            outcome.failures.push_back("a play without faults did not reach the end: " + progress.ToString());
            return outcome;
        }
    }
    std::vector<std::pair<Path, int>> files(firstWritten.begin(), firstWritten.end());
    fmt::print("a whole play stores {} files\n", files.size());
    for (const auto& [file, moment] :
         Sample(files, options, [](const auto& entry) { return !IsDownloadedAsset(entry.first); })) {
        const std::string name = file.string();
        ++outcome.runs;
        try {
            LogCounter log;
            AppDriver app;
            // A folder where the file's temporary copy goes makes the write fail, until the moment after it came.
            const Path blocker = app.Folder() / (name + ".part");
            std::filesystem::create_directories(blocker);
            int now = 0;
            app.Server();
            app.Start();
            const WalkProgress progress =
                WalkTheStory(app, options.seed, {.onMoment = [&](WalkMoment, const WalkProgress&) {
                                 if (++now > moment + 1) {
                                     std::filesystem::remove_all(blocker);
                                 }
                             }});
            std::filesystem::remove_all(blocker);
            const bool told = log.Mentions(file.filename().string());
            std::string failure;
            if (!progress.reachedEnd) {
                failure = "the play stopped short at " + progress.ToString();
            } else {
                failure = CheckNextStart(app);
            }
            fmt::print("{:64} {}, {}\n", name, told ? "logged" : "not logged", failure.empty() ? "went on" : failure);
            std::fflush(stdout);
            if (!failure.empty()) {
                outcome.failures.push_back(name + ": " + failure);
            }
        } catch (const std::exception& error) {
            outcome.failures.push_back(name + ": " + error.what());
            fmt::print("{:64} FAILED: {}\n", name, error.what());
        }
    }
    return outcome;
}

Outcome RunTruncations(const SweepOptions& options) {
    Outcome outcome;
    const TemporaryFolder root;
    const Path pristine = root / "pristine";
    {
        AppDriver app(pristine);
        app.Server();
        app.Start();
        WalkTheStory(app, options.seed, {.stepBudget = STEPS_BEFORE_TRUNCATION});
        app.Stop();
    }
    std::vector<std::pair<Path, std::uintmax_t>> cases;
    for (const auto& [file, time] : StoredFiles(pristine)) {
        const std::uintmax_t size = std::filesystem::file_size(pristine / file);
        std::set<std::uintmax_t> lengths = {0, 1, size / 2, size > 0 ? size - 1 : 0};
        for (const std::uintmax_t length : lengths) {
            if (length < size || size == 0) {
                cases.emplace_back(file, length);
            }
        }
    }
    fmt::print("{} cases of cut files\n", cases.size());
    const Path copy = root / "cut";
    for (const auto& [file, length] :
         Sample(cases, options, [](const auto& entry) { return !IsDownloadedAsset(entry.first); })) {
        const std::string name = fmt::format("{} at {} bytes", file.string(), length);
        ++outcome.runs;
        try {
            std::filesystem::remove_all(copy);
            std::filesystem::copy(pristine, copy, std::filesystem::copy_options::recursive);
            std::filesystem::resize_file(copy / file, length);
            LogCounter log;
            AppDriver app(copy);
            app.Server();
            if (file.filename() == "credentials.json") {
                // The account is the player's: a damaged account file stops the start with a message that says what
                // to do, and is left as it is.
                const std::string refusal = RefusalOf(app);
                fmt::print("{:72} {}\n", name, refusal.empty() ? "started on another account" : "refused to start");
                if (refusal.find("the account file cannot be read") == std::string::npos) {
                    outcome.failures.push_back(name + ": the start was not refused: " + refusal);
                }
                continue;
            }
            app.Start();
            std::map<WalkMoment, int> moments;
            const WalkProgress progress =
                WalkTheStory(app, options.seed,
                             {.stepBudget = STEPS_AFTER_TRUNCATION,
                              .onMoment = [&](WalkMoment m, const WalkProgress&) { ++moments[m]; }});
            std::string failure;
            if (CountMessages(moments) > MOST_MESSAGES) {
                failure = fmt::format("{} messages in {} steps: the app goes round in a circle", CountMessages(moments),
                                      progress.steps);
            } else {
                failure = CheckPurse(app);
            }
            fmt::print("{:72} {}\n", name, failure.empty() ? "played on" : failure);
            std::fflush(stdout);
            if (!failure.empty()) {
                outcome.failures.push_back(name + ": " + failure);
            }
        } catch (const std::exception& error) {
            outcome.failures.push_back(name + ": " + error.what());
            fmt::print("{:72} FAILED: {}\n", name, error.what());
        }
    }
    return outcome;
}

}  // namespace quillora::test::soak
