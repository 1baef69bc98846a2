#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/app_driver.h"

// Long, seeded plays of the whole app that end it or spoil its surroundings on purpose, and check afterwards that the
// player lost nothing: kills at random moments, a failed request at each point of a play, a failed write of each
// stored file, and each stored file cut short.
namespace quillora::test::soak {

/// Where a player stands: the episode's place in the drama, the chapter and the command. Compared in story order.
struct Position {
    int episodeIndex = -1;
    std::int32_t episodeId = 0;
    std::int32_t chapterId = 0;
    int commandId = 0;

    auto Key() const { return std::tuple(episodeIndex, chapterId, commandId); }
    bool Behind(const Position& other) const { return Key() < other.Key(); }
    std::string ToString() const;
};

/// The place of the episode in the served drama's list, or -1.
int EpisodeIndex(std::int32_t episodeId);
/// The served drama's id, once the app has signed in; 0 before.
std::int32_t DramaId();
/// The served drama's prologue, or 0.
std::int32_t PrologueEpisodeId();
/// The episode save on the disk, if there is one that reads.
std::optional<Position> SavedPosition(std::int32_t episodeId);

/// What the app shows while it waits for the player: a line, an option, a dialog or the picker. False while it works.
bool Settled(const AppDriver& app);

/// How a sweep went: how many runs, and a line for each that failed.
struct Outcome {
    int runs = 0;
    std::vector<std::string> failures;
};

struct SweepOptions {
    std::uint32_t seed = 1;
    /// How many cases of the sweep to run, picked at random from the seed; 0 runs them all.
    int sample = 0;
    /// Runs only this case, counted from 1, to look into one that failed.
    int only = 0;
};

/// Kills a child that plays on one folder `kills` times at random moments; each next child checks the folder.
Outcome RunKillSoak(int kills, std::uint32_t seed);
/// The child's side: plays, reports on file descriptor `reportFd`, and checks what an earlier child left.
int RunChild(const std::vector<std::string>& arguments);

/// Fails the k-th request of a whole play, for each k; the player must get past it to the same end.
Outcome RunFailedRequests(const SweepOptions& options);
/// Fails the first write of each file that a play stores; the play must go on and the next start be sound.
Outcome RunFailedWrites(const SweepOptions& options);
/// Cuts each stored file of a half-played folder short; the next start must get the player on.
Outcome RunTruncations(const SweepOptions& options);

}  // namespace quillora::test::soak
