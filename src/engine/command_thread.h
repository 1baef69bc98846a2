#pragma once

#include <string_view>

#include "engine/script/commands.h"
#include "platform/scene/component.h"

namespace quillora::engine {

class CommandEngine;
class StageModule;

/// One running chapter: the parsed script, the current command, a status that the play watches, a pause flag and
/// automatic advance. It lives on a child of the engine object; the play destroys that object when the chapter ends.
///
/// Every start plays the script from command 1: commands before the start id run in fast-forward, building the scene
/// state without showing it or waiting, and the first at or after it runs in normal play. So a resume needs no saved
/// scene.
class CommandThread : public Component {
public:
    enum class Status { INITIALIZING, READY_TO_PLAY, PLAYING, WAITING, END, TERMINATING, TERMINATED };
    enum class AutoMode { AUTO_DISABLED, AUTO_DEBUG, AUTO_NORMAL };

    static constexpr float AUTO_DEBUG_INTERVAL = 0.02f;

    /// Parses the script, which warnings call `scriptName`; the status is INITIALIZING.
    void Init(Handle<CommandEngine> engine, std::string_view text, int commandId, std::string_view scriptName = {});
    /// Plays from command 1, fast-forwarding up to `commandId`. It stops at the first application until Run.
    void Load(int commandId);
    /// The same, but it stops for good once `commandId` has run and the state has been shown.
    void LoadAndStop(int commandId);
    void Run();
    /// A tap, or an automatic step.
    void Next();
    void Jump(int commandId) { m_commandId = commandId; }
    void Pause();
    void Resume();
    void Terminate();

    void StartAutoDebug() { m_autoMode = AutoMode::AUTO_DEBUG; }
    void StartAuto(float perCharInterval, float minInterval);
    void StopAuto() { m_autoMode = AutoMode::AUTO_DISABLED; }
    AutoMode GetAutoMode() const { return m_autoMode; }

    /// Ends whatever each module waits for.
    void Force();

    const Script& Commands() const { return m_commands; }
    /// Null outside the script.
    const Command* GetCommand(int id) const { return m_commands.Get(id); }
    int CommandId() const { return m_commandId; }
    void SetCommandId(int id) { m_commandId = id; }
    Status GetStatus() const { return m_status; }
    void SetStatus(Status status) { m_status = status; }
    bool IsEnd() const { return m_status == Status::END; }
    bool IsTerminated() const { return m_status == Status::TERMINATED; }
    bool IsReadyToPlay() const { return m_status == Status::READY_TO_PLAY; }
    bool IsPaused() const { return m_isPaused; }
    Handle<CommandEngine> Engine() const { return m_engine; }

    /// The stage modules that are offered commands, in ascending order; equal orders keep their registration order.
    static void RegisterResponder(StageModule& responder);
    static void UnregisterResponder(StageModule& responder);

protected:
    void OnUpdate() override;

private:
    Routine RunCommands();
    Routine ExecuteCommand(const Command& current, bool& ended);
    /// Shows the wanted state; the first time, it waits for Run and, without a player name, for the name prompt.
    Routine ApplyState();
    /// Sets the stage of the wanted state, without its line, its sounds and its one-shot events.
    void ShowStage();
    Routine WaitInput();
    Routine PresentChoice(const ChoiceStartCommand& choice);
    void ResolveChoice(const ChoiceStartCommand& choice);
    void ResolveCondition(const ConditionStartCommand& condition);
    /// Offers a command to the modules until one takes it.
    void Offer(std::string_view name, Args args);
    bool IsTerminating() const { return m_status == Status::TERMINATING; }

    Script m_commands;
    int m_commandId = 1;
    Handle<CommandEngine> m_engine;
    AutoMode m_autoMode = AutoMode::AUTO_DISABLED;
    bool m_isPaused = false;
    Status m_status = Status::INITIALIZING;
    float m_autoInterval = 0.0f;
    float m_autoMinTextInterval = 0.0f;
    float m_autoTextPerCharInterval = 0.0f;

    /// The interpreter's own progress: the start id, which it may lower, and whether to stop after one command.
    int m_startCommand = 1;
    bool m_executeOnlyOne = false;
};

}  // namespace quillora::engine
