#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillora::engine {

class Expressions;

/// What the engine asks of the episode being played: its save, its chapter flow and its player. The application
/// implements it; a script runs without one, and then nothing is saved and the chapter end goes unheard.
class StoryPlay {
public:
    virtual ~StoryPlay() = default;

    /// Whether a save slot is loaded.
    virtual bool HasLoadedSave() const = 0;
    /// The story variables of the loaded save, or null.
    virtual Expressions* Variables() = 0;
    /// Records a passed dialogue line in the loaded save's history, when it keeps one.
    virtual void AppendHistory(int commandId) = 0;
    /// Stores the command id in the loaded save and writes it.
    virtual void SaveGame(int commandId) = 0;

    /// Destroys the thread and reports the chapter's end.
    virtual void EndChapter(bool forEpisodeEnd) = 0;
    virtual void EndEpisode() { EndChapter(true); }
    virtual void JumpToChapter(const std::string& episodeName, const std::string& chapterName) = 0;
    /// Moves the running thread to another command.
    virtual void JumpCommand(int commandId) = 0;
    /// Switches automatic play off.
    virtual void AutoStop() = 0;
    /// A chapter from a development server.
    virtual bool IsRemotePlay() const { return false; }

    /// Empty until the player has entered one.
    virtual std::string PlayerName() const = 0;

    /// Queues a metrics record of the current chapter.
    virtual void PushMetric(const std::string& key, const std::string& value) = 0;
    /// Whether the player picked an option since the last call; the flag is cleared.
    virtual bool TakeChoiceMade() = 0;
};

/// The text with each "[name]" and "[namae]" replaced by the player's name.
std::optional<std::string> ReplacePlayerName(const StoryPlay* play, const std::optional<std::string>& text);

}  // namespace quillora::engine
