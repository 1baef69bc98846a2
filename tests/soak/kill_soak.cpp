// The kill soak: a parent starts children that play on one folder and kills each with SIGKILL at a random moment;
// the next child first checks that nothing the last one was told had been kept is lost.

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/user/user_data_manager.h"
#include "driver/story_walk.h"
#include "engine/script/commands.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/services/store.h"
#include "server/local_server.h"
#include "soak/soak.h"

namespace quillora::test::soak {
namespace {

/// The descriptor on which a child reports to its parent.
constexpr int REPORT_FD = 3;
/// The longest a child may take before it counts as hung.
constexpr auto CHILD_LIMIT = std::chrono::minutes(5);
// Bounds two separate waits of CheckFolder, for the app to settle and for the purchases to be
// confirmed, so one check may take longer than this.
constexpr double CHECK_SECONDS = 90.0;

// ---------------------------------------------------------------------------------------------------------------------
// What the parent knows of the folder, and hands to the next child.

struct FolderState {
    // Stays true until a child has been killed on the folder. It decides whether the next child
    // gets starting money or has to check what it finds.
    bool fresh = true;
    // Zero until a child reports its account; the next child is then given none to compare.
    std::int64_t account = 0;
    // The last "saved" report, replaced by each later one, also when that is of another episode.
    std::optional<Position> acknowledged;
    // Episodes for which CheckFolder no longer demands a save or a position.
    std::set<std::int32_t> finished;
    // Kept over all kills on the folder, so an order reported by an early child is checked again
    // by each later one.
    std::set<std::string> paid;
};

// Drops empty parts: "7,,9" gives two values and an empty text gives none. Callers that need a
// fixed number of values read them with at(), which throws when there are too few.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// ---------------------------------------------------------------------------------------------------------------------
// The child.

struct ChildArguments {
    Path folder;
    std::uint32_t seed = 1;
    // Given only for a fresh folder. On a played one it would overwrite the purse that the check
    // compares.
    std::optional<server::Money> money;
    bool check = false;
    bool walk = true;
    std::int64_t account = 0;
    // Comes over the command line without its episode index, which CheckFolder fills in.
    std::optional<Position> acknowledged;
    std::vector<std::int32_t> finished;
    std::vector<std::string> paid;
};

ChildArguments ParseChild(const std::vector<std::string>& arguments) {
    ChildArguments parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Moves the loop's own index on, so that the value is not read as an option in the next
        // round. `name` still refers to the option, which the error message needs.
        const auto next = [&]() -> const std::string& {
            if (++i >= arguments.size()) {
                throw Error("{} needs a value", name);
            }
            return arguments[i];
        };
        if (name == "--folder") {
            parsed.folder = next();
        } else if (name == "--seed") {
            parsed.seed = static_cast<std::uint32_t>(std::stoul(next()));
        } else if (name == "--money") {
            const std::vector<std::string> values = Split(next(), ',');
            parsed.money = server::Money{.rubies = std::stoi(values.at(0)), .tickets = std::stoi(values.at(1))};
        } else if (name == "--check") {
            parsed.check = true;
        } else if (name == "--no-walk") {
            parsed.walk = false;
        } else if (name == "--account") {
            parsed.account = std::stoll(next());
        } else if (name == "--acknowledged") {
            const std::vector<std::string> values = Split(next(), ',');
            parsed.acknowledged = Position{.episodeId = std::stoi(values.at(0)),
                                           .chapterId = std::stoi(values.at(1)),
                                           .commandId = std::stoi(values.at(2))};
        } else if (name == "--finished") {
            for (const std::string& id : Split(next(), ',')) {
                parsed.finished.push_back(std::stoi(id));
            }
        } else if (name == "--paid") {
            parsed.paid = Split(next(), ',');
        } else {
            throw Error("unknown argument {}", name);
        }
    }
    // The folder is the one argument without a usable default; the others may be left out.
    if (parsed.folder.empty()) {
        throw Error("the child needs --folder");
    }
    return parsed;
}

/// Whether the option that the acknowledged line belongs to ends by presenting its menu again, and the player stands
/// in that menu now: then an earlier command id is later in the story. The live script of the chapter tells.
bool RestartedChoiceLeadsTo(const Position& acknowledged, const Position& now) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    // Command ids are compared only within one chapter, and only a running thread has the script
    // to look them up in.
    if (!game || !game->ActiveThread() || now.chapterId != acknowledged.chapterId) {
        return false;
    }
    const engine::Script& script = game->ActiveThread()->Commands();
    // The first restart, option or choice end after the acknowledged line decides. Reaching an
    // option or the end first means that the line's own option does not lead back to the menu.
    for (int id = acknowledged.commandId + 1; id <= script.Count(); ++id) {
        const engine::Command* command = script.Get(id);
        if (const auto* restart = dynamic_cast<const engine::ChoiceRestartCommand*>(command)) {
            const engine::ChoiceStartCommand* choice = restart->choiceStart;
            // For example, a choice runs from command 20 to 60 and an option in it restarts at 45.
            // With 40 acknowledged and the player now at 20, the scan from 41 meets the restart,
            // and 20 <= 20 < 60 makes the lower id a later place.
            return choice && choice->Id <= now.commandId && choice->choiceEnd && now.commandId < choice->choiceEnd->Id;
        }
        if (dynamic_cast<const engine::ChoiceCommand*>(command) ||
            dynamic_cast<const engine::ChoiceEndCommand*>(command)) {
            return false;
        }
    }
    return false;
}

// Writes straight to the descriptor, with no buffer in the process. A line that was written stays
// in the pipe after the child's death, and the parent can still read it.
void Report(const std::string& line) {
    const std::string whole = line + "\n";
    // One write a line, so that a kill leaves only whole lines behind.
    if (write(REPORT_FD, whole.data(), whole.size()) < 0) {
        std::_Exit(3);
    }
}

/// What the child reports as it plays: moments, the position on the disk at each line, the account and paid orders.
class ChildReporter {
public:
    explicit ChildReporter(AppDriver& app) : m_app(app) {}

    // Called by the walk at each of its moments. The facts go out first and the moment last,
    // because the parent starts the countdown to its kill on the moment's line: by then everything
    // reported with it is already in the pipe.
    void OnMoment(WalkMoment moment, const WalkProgress& progress) {
        ReportAccount();
        ReportPaidOrders();
        if (moment == WalkMoment::Line && progress.episodeId != 0) {
            // The autosave is on the disk once a line waits for its tap.
            if (const std::optional<Position> saved = SavedPosition(progress.episodeId)) {
                // The position is read back through SavedPosition instead of being taken from the
                // walk's progress, so the parent holds the next child only to what was found
                // stored.
                Report(fmt::format("saved {},{},{}", saved->episodeId, saved->chapterId, saved->commandId));
            }
        }
        // The prologue's end resets it on the server and on the disk: from then on, starting it from its beginning
        // loses nothing.
        const bool prologueEnd =
            moment == WalkMoment::ChapterEnd && progress.episodeId != 0 && progress.episodeId == PrologueEpisodeId();
        if (moment == WalkMoment::EpisodeEnd || prologueEnd) {
            Report(fmt::format("finished {}", progress.episodeId));
        }
        Report(fmt::format("moment {}", WalkMomentName(moment)));
    }

    void ReportAccount() {
        // Once a line shows, the player has signed in.
        if (!m_accountReported && m_app.Server().AccountCount() > 0 && episode::GameManager::Instance() &&
            episode::GameManager::Instance()->ActiveThread()) {
            // One report a child is enough, and the account is asked for only once the server has
            // one.
            m_accountReported = true;
            Report(fmt::format("account {}", m_app.Server().Player().id));
        }
    }

    // Looks at the purchases still pending, so it has to run often enough to see each before it is
    // confirmed: at each moment, and once more after the walk. An order still pending after a kill
    // is reported again by the next child, whose own set starts empty; the parent's set absorbs
    // the repeat.
    void ReportPaidOrders() {
        if (SimulatedStore* store = FindSimulatedStore()) {
            for (const StoreItem& item : store->PendingPurchases()) {
                // An item without a transaction id has nothing to look up on the server later. The
                // insert answers true only the first time, which keeps an order to one report a
                // child.
                if (!item.transactionId.empty() && m_paid.insert(item.transactionId).second) {
                    Report("paid " + item.transactionId);
                }
            }
        }
    }

private:
    // Held by reference, so the driver must outlive the reporter.
    AppDriver& m_app;
    bool m_accountReported = false;
    std::set<std::string> m_paid;
};

/// The checks after a kill; an empty answer when all hold.
std::string CheckFolder(AppDriver& app, const ChildArguments& arguments) {
    server::LocalServer& server = app.Server();
    // Waiting for an account as well as for a settled app matters, because the checks below read
    // the server's player.
    if (!app.RunUntil([&] { return Settled(app) && server.AccountCount() > 0; }, CHECK_SECONDS)) {
        return fmt::format("the app did not settle after the restart; it shows: {}", fmt::join(app.Texts(), " | "));
    }
    // The same account.
    if (server.AccountCount() != 1) {
        // A second account would mean that the app signed up anew after the kill instead of
        // finding its old one.
        return fmt::format("the server has {} accounts", server.AccountCount());
    }
    // Zero means that earlier children were killed before they could report an account, which
    // leaves nothing to compare.
    if (arguments.account != 0) {
        if (server.Player().id != arguments.account) {
            return fmt::format("signed in as account {} of {}, not {}", server.Player().id, server.AccountCount(),
                               arguments.account);
        }
        // The app learns the account's public id from the next status reply; until then it keeps none.
        const data::UserStatusData& status = data::UserDataManager::Instance()->UserStatus();
        // An identifier that does not arrive within 20 seconds is passed over; only one that
        // arrives and differs fails.
        if (app.RunUntil([&] { return status.identifier.has_value(); }, 20.0) &&
            status.identifier != server.Player().identifier) {
            return fmt::format("the app shows the account {}, the server {}", status.identifier.value_or("none"),
                               server.Player().identifier);
        }
    }
    // Not behind the last line that was on the disk.
    if (const std::optional<Position> acknowledged = arguments.acknowledged) {
        const bool finished =
            std::ranges::find(arguments.finished, acknowledged->episodeId) != arguments.finished.end();
        // The copy gets the episode index that the command line left out, so that both positions
        // are complete when they are compared.
        Position ack = *acknowledged;
        ack.episodeIndex = EpisodeIndex(ack.episodeId);
        std::optional<Position> now;
        // A loaded game of the same episode tells where the player stands now. In any other case,
        // such as an app waiting at a menu, the position comes from the stored save.
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance();
            game && game->LoadedSaveData && game->ActiveThread() && game->CurrentEpisodeId() == ack.episodeId) {
            now = Position{ack.episodeIndex, ack.episodeId, game->LoadedSaveData->ChapterId,
                           game->ActiveThread()->CommandId()};
        } else {
            now = SavedPosition(ack.episodeId);
        }
        // An unfinished episode without any position ends up here, which is why the branch below
        // can read `now` without asking again.
        if (!finished && !now) {
            const std::optional<server::Save> remote = server.PlayerSave(ack.episodeId);
            // Only the prologue's end resets its save on both sides.
            if (remote && remote->chapter > 0) {
                const Path file = episode::SaveFiles::ToSaveDataPath(DramaId(), ack.episodeId, 1);
                return fmt::format(
                    "the save of {} is gone ({} {}, {} bytes; the server's at chapter {} command {}); "
                    "the app shows: {}",
                    ack.ToString(), file.string(), std::filesystem::exists(file) ? "exists" : "is missing",
                    std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0, remote->chapter,
                    remote->command, fmt::join(app.Texts(), " | "));
            }
        } else if (!finished && now->Behind(ack) && !RestartedChoiceLeadsTo(ack, *now)) {
            // A lower position alone is not a loss: an option that presents its menu again moves
            // the player to an earlier command, so that case is ruled out first.
            return fmt::format("plays on from {}, behind the saved {}", now->ToString(), ack.ToString());
        }
    }
    // A start killed before the language was chosen asks again, and the account's status comes only with the sign-in
    // after the answer: the player answers, as the walk would.
    if (app.IsShown("BtnSelect")) {
        app.RunSeconds(0.5);
        app.Click("BtnSelect");
    }
    // Every paid order credited, and the app's purse the server's.
    SimulatedStore* store = FindSimulatedStore();
    // The queue must be empty before the orders are looked up, since an order still waiting in it
    // may yet reach the server.
    if (!app.RunUntil([&] { return store && store->PendingPurchases().empty(); }, CHECK_SECONDS)) {
        return fmt::format("{} purchases were never confirmed", store ? store->PendingPurchases().size() : 0);
    }
    for (const std::string& order : arguments.paid) {
        // The order must belong to this very account; being known to the server is not enough.
        if (server.OrderOwner(order) != server.Player().id) {
            return fmt::format("the paid order {} never reached the account", order);
        }
    }
    // Reads both sides afresh at each try, because the app's numbers may lag behind the ledger
    // until its next status reply.
    const auto same = [&] {
        const data::UserStatusData& status = data::UserDataManager::Instance()->UserStatus();
        const server::Money money = server.Player().money;
        return status.Ruby == money.rubies && status.TicketNum == money.tickets;
    };
    if (!app.RunUntil(same, 30.0)) {
        const data::UserStatusData& status = data::UserDataManager::Instance()->UserStatus();
        const server::Money money = server.Player().money;
        return fmt::format("the app shows {} rubies and {} tickets, the server's ledger {} and {}", status.Ruby,
                           status.TicketNum, money.rubies, money.tickets);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------------------------------
// The parent.

struct KillPlan {
    WalkMoment moment = WalkMoment::Line;
    // Counts from 1 within a single child, not over the whole folder.
    int occurrence = 1;
    // Runs from the time the parent reads the moment's report, so the kill can land between two
    // moments.
    std::chrono::milliseconds delay{0};

    std::string ToString() const {
        return fmt::format("{} #{} +{} ms", WalkMomentName(moment), occurrence, delay.count());
    }
};

KillPlan PlanKill(std::mt19937& random) {
    // Lines are the most of a play, so they get the most kills; the rarer moments get their share too.
    static constexpr std::pair<WalkMoment, int> WEIGHTS[] = {
        {WalkMoment::Start, 2},      {WalkMoment::Download, 2}, {WalkMoment::Line, 5},       {WalkMoment::Choice, 2},
        {WalkMoment::ChapterEnd, 2}, {WalkMoment::Purchase, 3}, {WalkMoment::EpisodeEnd, 1},
    };
    std::vector<int> weights;
    for (const auto& [moment, weight] : WEIGHTS) {
        weights.push_back(weight);
    }
    std::discrete_distribution<size_t> pickMoment(weights.begin(), weights.end());
    KillPlan plan;
    plan.moment = WEIGHTS[pickMoment(random)].first;
    // A play may end before the moment has come this often. The child then runs to its end, no
    // kill is counted, and RunKillSoak moves on to a new folder.
    const int most = plan.moment == WalkMoment::Line ? 40 : plan.moment == WalkMoment::Start ? 1 : 2;
    plan.occurrence = std::uniform_int_distribution(1, most)(random);
    plan.delay = std::chrono::milliseconds(std::uniform_int_distribution(0, 400)(random));
    return plan;
}

// What the parent learns about one run. Facts about the folder go into FolderState instead,
// because later children need them.
struct ChildRun {
    // Set by the planned kill only. A child stopped for hanging leaves it false and carries a
    // checkFailure.
    bool killed = false;
    bool reachedEnd = false;
    // For a death by signal, 128 plus the signal's number: SIGKILL, 9, gives 137.
    int exitCode = 0;
    // Holds a failed check of the folder as well as a hang.
    std::optional<std::string> checkFailure;
    std::string lastLines;
};

std::vector<std::string> ChildArgumentsFor(const Path& folder, const FolderState& state, std::uint32_t seed,
                                           std::mt19937& random, bool walk) {
    // The first word picks the child mode in main, which removes it before ParseChild sees the
    // rest.
    std::vector<std::string> arguments = {"child", "--folder", folder.string(), "--seed", std::to_string(seed)};
    if (state.fresh) {
        // Short of both, so that plays buy tickets and rubies.
        arguments.insert(arguments.end(), {"--money", fmt::format("{},{}", std::uniform_int_distribution(0, 6)(random),
                                                                  std::uniform_int_distribution(0, 2)(random))});
    } else {
        // Check and starting money exclude each other: a fresh folder has nothing to check, and a
        // played one must keep its purse.
        arguments.push_back("--check");
    }
    if (!walk) {
        arguments.push_back("--no-walk");
    }
    if (state.account != 0) {
        arguments.insert(arguments.end(), {"--account", std::to_string(state.account)});
    }
    if (const auto& ack = state.acknowledged) {
        arguments.insert(arguments.end(),
                         {"--acknowledged", fmt::format("{},{},{}", ack->episodeId, ack->chapterId, ack->commandId)});
    }
    if (!state.finished.empty()) {
        arguments.insert(arguments.end(), {"--finished", fmt::format("{}", fmt::join(state.finished, ","))});
    }
    if (!state.paid.empty()) {
        arguments.insert(arguments.end(), {"--paid", fmt::format("{}", fmt::join(state.paid, ","))});
    }
    return arguments;
}

/// Starts the child, follows its reports into `state`, and kills it at the plan's moment when one is given.
ChildRun RunOneChild(const std::vector<std::string>& arguments, FolderState& state,
                     const std::optional<KillPlan>& plan) {
    int pipeFds[2];
    // With O_CLOEXEC both ends of the pipe close when the child executes the program. The copy
    // that dup2 makes at REPORT_FD does not carry the flag, so it stays open for the reports.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw Error("cannot make a pipe");
    }
    const pid_t child = fork();
    if (child < 0) {
        throw Error("cannot fork");
    }
    if (child == 0) {
        dup2(pipeFds[1], REPORT_FD);
        std::vector<char*> argv;
        // Runs this same program again, so the child is a new process that starts in main and not
        // a continuation of the forked parent.
        std::string program = "/proc/self/exe";
        argv.push_back(program.data());
        // argv holds plain pointers into these strings. They must stay alive and unmoved until
        // execv, so the pointers are taken once the copy is complete.
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _Exit leaves without running the exit handlers inherited
        // from the parent.
        std::_Exit(127);
    }
    // The parent has to give up its writing end, or the read below would never see the end of the
    // pipe and the loop would not finish.
    close(pipeFds[1]);

    ChildRun run;
    std::map<WalkMoment, int> seen;
    std::optional<std::chrono::steady_clock::time_point> killAt;
    const auto deadline = std::chrono::steady_clock::now() + CHILD_LIMIT;
    std::string pending;
    std::vector<std::string> recent;
    const auto handle = [&](const std::string& line) {
        // Keeps the last eight reports for the messages about a hung or failed child.
        recent.push_back(line);
        if (recent.size() > 8) {
            recent.erase(recent.begin());
        }
        // "saved 102,2,30" splits into "saved" and "102,2,30". A line without a space, such as
        // "end", is all word and leaves the rest empty.
        const std::string word = line.substr(0, line.find(' '));
        const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : std::string();
        if (word == "saved") {
            const std::vector<std::string> values = Split(rest, ',');
            state.acknowledged = Position{.episodeId = std::stoi(values.at(0)),
                                          .chapterId = std::stoi(values.at(1)),
                                          .commandId = std::stoi(values.at(2))};
        } else if (word == "account") {
            state.account = std::stoll(rest);
        } else if (word == "paid") {
            state.paid.insert(rest);
        } else if (word == "finished") {
            state.finished.insert(std::stoi(rest));
        } else if (word == "end") {
            run.reachedEnd = true;
        } else if (word == "check-failed") {
            run.checkFailure = rest;
        } else if (word == "moment" && plan && !killAt) {
            for (WalkMoment moment :
                 {WalkMoment::Start, WalkMoment::Download, WalkMoment::Line, WalkMoment::Choice, WalkMoment::ChapterEnd,
                  WalkMoment::Purchase, WalkMoment::EpisodeEnd, WalkMoment::Message}) {
                if (rest == WalkMomentName(moment) && moment == plan->moment && ++seen[moment] == plan->occurrence) {
                    killAt = std::chrono::steady_clock::now() + plan->delay;
                }
            }
        }
    };
    // Goes on until the pipe ends, not until the kill. What the child wrote just before it died is
    // still read and enters `state`, and the next child is held to it.
    for (bool open = true; open;) {
        const auto now = std::chrono::steady_clock::now();
        if (killAt && now >= *killAt) {
            // SIGKILL cannot be caught, so the child gets no chance to flush or tidy up. It is
            // waited for only after the loop, so its process id still belongs to it here.
            kill(child, SIGKILL);
            run.killed = true;
            killAt.reset();
        }
        if (now > deadline && !run.killed) {
            kill(child, SIGKILL);
            run.checkFailure = "the child hung; its last reports: " + fmt::format("{}", fmt::join(recent, " / "));
        }
        pollfd poll_fd{.fd = pipeFds[0], .events = POLLIN, .revents = 0};
        // The cast drops fractions, so 12.7 ms left becomes 12, and the added 1 makes poll wait
        // past the time instead of waking just before it. Without a kill due, waking every 200 ms
        // keeps the deadline checked.
        const int timeout =
            killAt ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - now).count()) + 1
                   : 200;
        if (poll(&poll_fd, 1, std::max(timeout, 0)) > 0) {
            char buffer[4096];
            const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
            // Zero is the end of the pipe, once no process holds its writing end; an error ends
            // the loop as well.
            if (count <= 0) {
                open = false;
            } else {
                pending.append(buffer, static_cast<size_t>(count));
                // One read may bring several lines or only part of one. A part stays in `pending`
                // until its newline arrives, so "saved 7,1,4" followed by "0" and a newline is
                // handled once, as command 40.
                for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    handle(pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
            }
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.lastLines = fmt::format("{}", fmt::join(recent, " / "));
    return run;
}

}  // namespace

int RunChild(const std::vector<std::string>& arguments) {
    const ChildArguments parsed = ParseChild(arguments);
    AppDriver app(parsed.folder);
    // The driver's server keeps its database in the folder, so every child talks to the same one.
    server::LocalServer& server = app.Server();
    // Set before the app starts, so that the app does not first see another purse.
    if (parsed.money) {
        server.SetMoney(*parsed.money);
    }
    ChildReporter reporter(app);
    app.Start();
    if (parsed.check) {
        if (const std::string failure = CheckFolder(app, parsed); !failure.empty()) {
            Report("check-failed " + failure);
            // The report carries the reason and the exit code tells the parent to stop; no walk
            // begins on a folder that failed.
            return 1;
        }
        Report("checked");
    }
    if (parsed.walk) {
        const WalkProgress progress = WalkTheStory(
            app, parsed.seed,
            {.finishedEpisodes = parsed.finished,
             .trace = std::getenv("QUILLORA_SOAK_TRACE") != nullptr,
             .onMoment = [&](WalkMoment moment, const WalkProgress& now) { reporter.OnMoment(moment, now); }});
        // Catches orders paid after the walk's last moment.
        reporter.ReportPaidOrders();
        if (progress.reachedEnd) {
            // The parent takes an exit code of 0 without this line as a play that stopped too
            // early.
            Report("end");
        }
    }
    app.Stop();
    return 0;
}

// Starts one child after another on the same folder until `kills` of them have been killed as
// planned. Each child after a kill checks the folder before it plays on, so every kill is judged
// by the next child. The seed fixes the plans and the walks' seeds, but not the exact instant at
// which a kill lands.
Outcome RunKillSoak(int kills, std::uint32_t seed) {
    std::mt19937 random(seed);
    TemporaryFolder root;
    Outcome outcome;
    int play = 0;
    Path folder = root / fmt::format("play{}", play);
    FolderState state;
    std::uint32_t walkSeed = seed;
    const auto failed = [&](const std::string& what) {
        outcome.failures.push_back(what);
        fmt::print("  FAILED: {}\n", what);
    };
    while (outcome.runs < kills) {
        const KillPlan plan = PlanKill(random);
        const std::vector<std::string> arguments = ChildArgumentsFor(folder, state, ++walkSeed, random, true);
        // Taken before the run, because a kill clears the flag before the line is printed.
        const bool checked = !state.fresh;
        fmt::print("  child {} plans its kill at {}\n", fmt::join(arguments, " "), plan.ToString());
        std::fflush(stdout);
        const ChildRun run = RunOneChild(arguments, state, plan);
        if (run.checkFailure) {
            // The count has not gone up yet, so it names the kill that this child was checking:
            // the child started after kill 4 reports "after kill 4".
            failed(fmt::format("after kill {}: {}", outcome.runs, *run.checkFailure));
        }
        if (run.killed) {
            ++outcome.runs;
            state.fresh = false;
            fmt::print("kill {:3} at {:28} {} | {}\n", outcome.runs, plan.ToString(),
                       state.acknowledged ? state.acknowledged->ToString() : std::string("before any line"),
                       checked ? "last kill checked" : "fresh folder");
            std::fflush(stdout);
            continue;
        }
        // A failed check also ends with a code other than 0 and has been recorded above, so it is
        // left out here.
        if (run.exitCode != 0 && !run.checkFailure) {
            failed(fmt::format("a child ended with {}; its last reports: {}", run.exitCode, run.lastLines));
        }
        if (!run.reachedEnd && run.exitCode == 0) {
            failed(fmt::format("a child stopped before the end; its last reports: {}", run.lastLines));
        }
        // A child that ended badly stops the soak. One that ended with 0 but too early is
        // recorded, and the soak goes on with a new folder.
        if (!outcome.failures.empty() && run.exitCode != 0) {
            break;
        }
        // Played to the end before the planned moment: a new player on a new folder.
        folder = root / fmt::format("play{}", ++play);
        // Replaced together with the folder: the old account, position and orders would fail each
        // check on the new one.
        state = FolderState{};
    }
    // The last kill is checked too.
    if (!state.fresh) {
        // Without a walk and without a plan this child only checks and leaves. A fresh state has
        // no kill behind it and needs no such child.
        const ChildRun run = RunOneChild(ChildArgumentsFor(folder, state, ++walkSeed, random, false), state, {});
        if (run.checkFailure || run.exitCode != 0) {
            failed(fmt::format("after the last kill: {}", run.checkFailure.value_or(run.lastLines)));
        }
    }
    return outcome;
}

}  // namespace quillora::test::soak
