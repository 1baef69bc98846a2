/*
 * Keeps the reader's place in each episode, one save per account, episode and slot. Opening,
 * restarting and jumping all move a save through BeginChapter, while StoreSave updates the
 * position and variables inside the chapter already open. Opening and restarting settle the ticket
 * before they move the save. A chapter begun again is noted in batch.rewound, which SaveRecord
 * reads when the same batch lists the saves. Calls about another drama change no save and get a
 * neutral answer.
 */
#include <algorithm>

#include <fmt/chrono.h>

#include "platform/core/error.h"
#include "server/api/batch.h"

namespace quillora::server {

namespace {

constexpr const char* NO_VARIABLES = R"({"fvar":{},"svar":{}})";
constexpr Money ONE_TICKET{.tickets = 1};

// Chapters count from 1, so an episode with three accepts 1 to 3 and throws on the rest. Callers
// may therefore index the list with chapter - 1.
int ChapterOf(const Call& call, const Episode& episode) {
    const int chapter = call.Number("chapter_id");
    if (chapter < 1 || chapter > std::ssize(episode.chapters)) {
        throw Error("episode {} has no chapter {}", episode.id, chapter);
    }
    return chapter;
}

/// The save that a call names; its chapter is 0 when the episode has not been begun.
Save SaveOf(Batch& batch, const Call& call) {
    const int episodeId = batch.EpisodeOf(call).id;
    const int slot = call.Number("save_slot");
    return batch.database.FindSave(batch.account.id, episodeId, slot)
        .value_or(Save{.episodeId = episodeId, .slot = slot, .variables = NO_VARIABLES});
}

// Puts a save at the start of a chapter, stores it and makes its episode the current one. It
// neither charges nor checks the chapter, so callers must do both first where they are needed.
void BeginChapter(Batch& batch, Save save, int chapter) {
    // Beginning the same chapter again brings back the variables it started with, while a move to
    // another chapter carries the present ones along. This must run before the next assignment
    // replaces the snapshot.
    if (chapter == save.chapter) {
        save.variables = save.variablesAtChapterStart;
        batch.rewound.insert({save.episodeId, save.slot});
    }
    save.variablesAtChapterStart = save.variables;
    save.chapter = chapter;
    save.command = 1;
    save.point = chapter - 1;
    // A save takes on the drama's serial only here; uploads through StoreSave leave it alone.
    save.serial = batch.drama.serial;
    save.playedAt = batch.now;
    batch.database.StoreSave(batch.account.id, save);
    batch.account.currentEpisodeId = save.episodeId;
}

Value OpenStory(Batch& batch, const Call& call) {
    if (!batch.IsOurDrama(call)) {
        return true;
    }
    const Save save = SaveOf(batch, call);
    const int chapter = ChapterOf(call, batch.EpisodeOf(call));
    // Any other chapter is asked for by a device that has lost its save, or is out of step: it gets ours back.
    if (save.chapter == 0) {
        // An episode not yet begun starts at chapter 1 without a ticket, whichever chapter the
        // call named.
        BeginChapter(batch, save, 1);
    } else if (chapter == save.chapter + 1) {
        // Only the step to the very next chapter costs a ticket: with a save in chapter 2, asking
        // for 3 pays, while asking for 2 or 5 leaves the save as it is. The charge comes first, so
        // if it throws, the save has not moved.
        batch.Charge(ONE_TICKET);
        BeginChapter(batch, save, chapter);
    }
    // Repeated here for the path on which no chapter was begun.
    batch.account.currentEpisodeId = save.episodeId;
    batch.reply["040002"] = {{"available", true}, {"ruby", 0}, {"day", 0}, {"next_ts", 0}};
    return true;
}

Value RestartChapter(Batch& batch, const Call& call) {
    if (!batch.IsOurDrama(call)) {
        return true;
    }
    const Save save = SaveOf(batch, call);
    const int chapter = ChapterOf(call, batch.EpisodeOf(call));
    // An episode not yet begun has chapter 0, which counts as 1 here, so a restart of chapter 1
    // works on it too. Any chapter but the player's own is refused.
    if (chapter != std::max(save.chapter, 1)) {
        throw Error("the player is not in chapter {}", chapter);
    }
    if (chapter > 1) {
        batch.Charge(ONE_TICKET);
    }
    BeginChapter(batch, save, chapter);
    return true;
}

// Goes to any chapter the episode has, without a ticket. Naming the chapter the save is in rewinds
// it, as RestartChapter does.
Value JumpToChapter(Batch& batch, const Call& call) {
    if (batch.IsOurDrama(call)) {
        BeginChapter(batch, SaveOf(batch, call), ChapterOf(call, batch.EpisodeOf(call)));
    }
    return true;
}

Value EndChapter(Batch& batch, const Call& call) {
    Money bonus;
    if (batch.IsOurDrama(call)) {
        const Episode& episode = batch.EpisodeOf(call);
        const int chapter = ChapterOf(call, episode);
        // The bonus is taken only when MarkChapterFinished returns true. Otherwise the default
        // Money is both granted and reported, so the answer always agrees with the grant.
        if (batch.database.MarkChapterFinished(batch.account.id, episode.id, chapter)) {
            bonus = episode.chapters[chapter - 1].bonus;
        }
    }
    batch.Grant(bonus);
    return {{"bonus", {{"ticket", bonus.tickets}, {"ruby", bonus.rubies}}}};
}

Value StoreSave(Batch& batch, const Call& call) {
    if (!batch.IsOurDrama(call)) {
        return true;
    }
    Save save = SaveOf(batch, call);
    // Only opening a chapter moves a save, so a late upload cannot undo a ticket or bring back a reset episode.
    if (ChapterOf(call, batch.EpisodeOf(call)) != save.chapter) {
        return false;
    }
    // An upload without data keeps the stored variables. Broken JSON, or valid JSON that is a list
    // or a number, throws before anything is stored.
    if (call.Has("data")) {
        save.variables = call.Text("data");
        if (!ParseJson(save.variables).value_or(Value()).is_object()) {
            throw Error("the story variables are not a JSON object");
        }
    }
    // Kept at 1 or above because SaveRecord uses 0 as its sign for a rewound chapter.
    save.command = std::max(call.Number("command_id"), 1);
    save.point = call.Number("point");
    save.playedAt = batch.now;
    batch.database.StoreSave(batch.account.id, save);
    return true;
}

// Turns a save into the record the app reads. The time is written in UTC, and the serial goes out
// twice, as a number and as text.
Value SaveRecord(const Batch& batch, const Episode& episode, const Save& save) {
    // Command 0 tells the app to go back to its copy of the chapter's start. It is said once and never stored, or
    // every later start would throw away what the player has read since.
    const bool rewound = batch.rewound.contains({save.episodeId, save.slot});
    return {{"drama_id", batch.drama.id},
            {"episode_id", episode.id},
            {"story_id", episode.storyId},
            {"language_id", batch.PlayerLanguage().id},
            {"chapter_id", save.chapter},
            {"command_id", rewound ? 0 : save.command},
            {"save_slot", save.slot},
            {"point", save.point},
            {"last_played_at", fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::gmtime(save.playedAt))},
            {"serial", save.serial},
            {"version", std::to_string(save.serial)},
            {"data", save.variables}};
}

Value ListSaves(Batch& batch, const Call& call) {
    Value records = Value::array();
    if (!batch.IsOurDrama(call)) {
        return records;
    }
    // A missing episode_id, or 0, asks for the saves of all episodes. Saves whose episode the
    // drama does not have are passed over.
    const int wanted = call.NumberOr("episode_id", 0);
    for (const Save& save : batch.database.LoadSaves(batch.account.id)) {
        const Episode* episode = batch.drama.FindEpisode(save.episodeId);
        if (episode != nullptr && (wanted == 0 || wanted == episode->id)) {
            records.push_back(SaveRecord(batch, *episode, save));
        }
    }
    return records;
}

Value ResetEpisode(Batch& batch, const Call& call) {
    if (batch.IsOurDrama(call)) {
        // With the save gone, SaveOf yields chapter 0 again, so the next opening starts at chapter
        // 1 with fresh variables.
        batch.database.DeleteSave(batch.account.id, batch.EpisodeOf(call).id, call.Number("save_slot"));
    }
    return true;
}

Value StoreNickname(Batch& batch, const Call& call) {
    if (batch.IsOurDrama(call)) {
        batch.account.nickname = call.Text("nickname");
    }
    return true;
}

Value ListDramaSaves(Batch& batch, const Call& call) {
    // The app takes our nickname over its own, so one that never arrived must not be answered as empty.
    Value records = Value::array();
    if (batch.IsOurDrama(call) && batch.account.nickname) {
        records.push_back({{"drama_id", batch.drama.id},
                           {"nickname", *batch.account.nickname},
                           {"version", std::to_string(batch.drama.serial)}});
    }
    return records;
}

}  // namespace

Handlers StoryHandlers() {
    return {{"050004", StoreSave},     {"050005", ListSaves},      {"050006", ResetEpisode},
            {"050008", OpenStory},     {"050009", RestartChapter}, {"050014", ListDramaSaves},
            {"050015", StoreNickname}, {"050016", JumpToChapter},  {"050017", EndChapter},
            {"050019", JumpToChapter}};
}

}  // namespace quillora::server
