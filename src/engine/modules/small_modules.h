#pragma once

#include "engine/modules/module_base.h"

namespace quillora::engine {

/// Takes "unlock_achievement", which has no effect on any platform, so that scripts may hold it.
class SteamModule : public ModuleBase<SteamModule> {
public:
    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
};

/// The two commands that act at once instead of editing the scene state, also while the story fast-forwards:
/// "metrics" queues a record of the chapter, and "survey" opens the survey dialog.
class CommonModule : public ModuleBase<CommonModule> {
public:
    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
};

/// Plays a video of the drama on the stage's video player, or stops it.
class VideoModule : public ModuleBase<VideoModule> {
public:
    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "video"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        /// Empty or absent is no video.
        std::optional<std::string> video;
    };
    struct ImmediateState : Prototype<ImmediateState> {
        std::string_view GetName() const override { return "video"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        std::optional<std::string> video;
    };

    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;

    /// What the player was last told to play: a path or URL, empty when stopped.
    const std::optional<std::string>& PlayingPath() const { return m_playingPath; }

private:
    std::optional<std::string> m_playingPath;
};

}  // namespace quillora::engine
