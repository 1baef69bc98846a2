#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver/app_driver.h"

namespace quillora::test {

/// The kinds of moment that a walk passes through, for whoever wants to act at one (a soak that kills the app there).
enum class WalkMoment {
    /// The walk begins: the app is signing in, or has just done so.
    Start,
    /// A loading window shows the progress of downloads.
    Download,
    /// A line is tapped on.
    Line,
    /// An option of a choice is tapped.
    Choice,
    /// A chapter's end: its prize or the dialog that leads on.
    ChapterEnd,
    /// A purchase is confirmed in the store's sheet, or a paid option is taken.
    Purchase,
    /// An episode has been played to its end.
    EpisodeEnd,
    /// A message or an error is confirmed.
    Message,
};

const char* WalkMomentName(WalkMoment moment);

/// How far a walk got.
struct WalkProgress {
    std::int32_t episodeId = 0;
    std::int32_t chapterId = 0;
    /// The command of the script thread, when one runs.
    int commandId = 0;
    /// The actions taken: taps, clicks and picks.
    int steps = 0;
    int episodesFinished = 0;
    /// The last episode of the drama was played to its end.
    bool reachedEnd = false;

    std::string ToString() const;
};

struct WalkOptions {
    /// The walk stops after so many actions.
    int stepBudget = 20'000;
    /// The walk gives up when nothing that it knows shows for this long, in seconds of the app's time.
    double stuckSeconds = 90.0;
    /// Episodes that an earlier walk on the same folder played to their end; the walk moves past them.
    std::vector<std::int32_t> finishedEpisodes;
    /// Prints each action, for a walk that goes astray.
    bool trace = false;
    /// Told at each moment as it comes; the walk goes on when it returns.
    std::function<void(WalkMoment, const WalkProgress&)> onMoment;
};

/// Plays the served drama as a player would, by clicks where the controls are drawn: keeps the first-run language,
/// taps the text box to go on, picks options at random from the seed, keeps the offered name, takes the chapter
/// prizes, goes on at chapter ends, buys tickets or rubies in the shop when it runs out, and moves to the next
/// episode at an episode's end. It stops at the end of the drama's last episode or when the step budget runs out, and
/// throws, with the texts on the screen, when the app shows nothing that it knows how to go on from.
WalkProgress WalkTheStory(AppDriver& app, std::uint32_t seed, const WalkOptions& options = {});

}  // namespace quillora::test
