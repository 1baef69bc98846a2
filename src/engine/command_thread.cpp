/*
 * Plays a chapter by walking a coroutine over the ids of its parsed commands. Stage commands are
 * offered to the registered modules, which write them into a wanted scene state, and that state is
 * shown when a line, a wait, a choice or another stopping point calls for it. m_commandId is the
 * cursor, and m_startCommand divides the silent replay before it from normal play. m_status is
 * shared between the coroutine, which polls it, and outside callers, who change it through Run,
 * Next and Terminate. Init comes first, then Load or LoadAndStop, and Run once the status is
 * READY_TO_PLAY.
 */
#include "engine/command_thread.h"

#include <algorithm>

#include "canvas/runtime/canvas_manager.h"
#include "engine/command_engine.h"
#include "engine/modules/module_base.h"
#include "engine/modules/small_modules.h"
#include "engine/modules/sound_module.h"
#include "engine/modules/ui_module.h"
#include "engine/script/command_parser.h"
#include "engine/state/expressions.h"
#include "engine/state/scene_state.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/device/input.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

constexpr double NICKNAME_DELAY_SECONDS = 0.5;

// One list serves all threads, as registration is static. It holds handles, which can go empty
// when a module is destroyed, so each use tests an entry or purges the empty ones first.
struct Responders {
    std::vector<Handle<StageModule>> modules;
};

std::vector<Handle<StageModule>>& ResponderList() {
    return Shared<Responders>().modules;
}

}  // namespace

void CommandThread::RegisterResponder(StageModule& responder) {
    std::vector<Handle<StageModule>>& modules = ResponderList();
    // Empty handles must go before the sort below, whose comparison dereferences its entries
    // without a test.
    std::erase_if(modules, [](const Handle<StageModule>& entry) { return !entry; });
    // A second registration changes nothing; the module keeps its place.
    if (std::find(modules.begin(), modules.end(), Handle<StageModule>(responder)) != modules.end()) {
        return;
    }
    modules.emplace_back(responder);
    // The new entry starts at the back and the sort is stable: with orders 10 and 20 present,
    // another 10 lands between them.
    std::stable_sort(modules.begin(), modules.end(), [](const Handle<StageModule>& a, const Handle<StageModule>& b) {
        return a->GetOrder() < b->GetOrder();
    });
}

void CommandThread::UnregisterResponder(StageModule& responder) {
    std::erase_if(ResponderList(),
                  [&](const Handle<StageModule>& entry) { return !entry || entry.Get() == &responder; });
}

// Only prepares the thread; no command runs until Load or LoadAndStop. The engine should already
// hold its play, because the remote-play option is read here, once, and is fixed into the parsed
// script.
void CommandThread::Init(Handle<CommandEngine> engine, std::string_view text, int commandId,
                         std::string_view scriptName) {
    m_commandId = commandId;
    m_engine = std::move(engine);
    m_autoMode = AutoMode::AUTO_DISABLED;
    m_status = Status::INITIALIZING;
    m_isPaused = false;
    ParseOptions options{.fileName = std::string(scriptName)};
    if (m_engine && m_engine->Play()) {
        options.remotePlay = m_engine->Play()->IsRemotePlay();
    }
    m_commands = CommandParser::Parse(text, options);
}

// With id 5, commands 1 to 4 are replayed silently and 5 is the first in normal play. The status
// is left alone, so the halt before Run depends on the INITIALIZING that Init sets; a thread
// already PLAYING would go on without it.
void CommandThread::Load(int commandId) {
    m_commandId = 1;
    SceneStateManager::ResetState();
    Force();
    m_startCommand = commandId;
    m_executeOnlyOne = false;
    StartRoutine(RunCommands());
}

void CommandThread::LoadAndStop(int commandId) {
    m_commandId = 1;
    SceneStateManager::ResetState();
    Force();
    m_startCommand = commandId;
    m_executeOnlyOne = true;
    StartRoutine(RunCommands());
}

void CommandThread::Force() {
    const bool playing = m_status == Status::PLAYING;
    // Loops over a copy, so that a module which registers or unregisters during the call cannot
    // invalidate the iteration.
    for (const Handle<StageModule>& module : std::vector(ResponderList())) {
        if (module) {
            module->Force(playing);
        }
    }
}

// Does nothing in any other status, so a call before the first application has reached
// READY_TO_PLAY is lost and must be repeated.
void CommandThread::Run() {
    if (m_status == Status::READY_TO_PLAY) {
        m_status = Status::PLAYING;
    }
}

// One call does one thing, the first that applies: end a pause, complete the line being typed,
// finish running animations, or release WaitInput. A tap on a line that is still typing therefore
// completes it, and a further tap moves on.
void CommandThread::Next() {
    StoryInterface* story = m_engine ? m_engine->Story() : nullptr;
    if (m_isPaused) {
        Resume();
    } else if (story && story->IsTyping()) {
        story->CompleteTyping();
    } else if (m_status != Status::WAITING) {
        canvas::CanvasManager::FinishAnimations();
    } else {
        m_status = Status::PLAYING;
    }
}

void CommandThread::Pause() {
    if (StoryInterface* story = m_engine ? m_engine->Story() : nullptr) {
        story->SetPaused(true);
    }
    // The flag does not hold the coroutine itself; it turns the following Next into a Resume
    // instead of a step.
    m_isPaused = true;
}

void CommandThread::Resume() {
    if (!m_isPaused) {
        return;
    }
    m_isPaused = false;
    if (StoryInterface* story = m_engine ? m_engine->Story() : nullptr) {
        story->SetPaused(false);
    }
}

// Only a request. The coroutine sees it at its own checks, and RunCommands then sets TERMINATED. A
// chapter that has reached END stays there.
void CommandThread::Terminate() {
    if (m_status != Status::END) {
        m_status = Status::TERMINATING;
    }
}

void CommandThread::StartAuto(float perCharInterval, float minInterval) {
    m_autoMode = AutoMode::AUTO_NORMAL;
    m_autoTextPerCharInterval = perCharInterval;
    m_autoMinTextInterval = minInterval;
}

// Makes automatic steps, and counts time only while WaitInput holds the status at WAITING.
void CommandThread::OnUpdate() {
    if (m_autoMode == AutoMode::AUTO_DISABLED || m_status != Status::WAITING) {
        return;
    }
    float threshold = AUTO_DEBUG_INTERVAL;
    if (m_autoMode == AutoMode::AUTO_NORMAL) {
        threshold = m_autoMinTextInterval;
        if (const Command* current = GetCommand(m_commandId); current && current->Kind() == CommandKind::CONTENT) {
            const auto& text = static_cast<const ContentCommand*>(current)->Text;
            // Long lines get longer and short ones keep the minimum: at 0.05 per character and a
            // minimum of 2, 20 UTF-16 units give 1.0 and so wait 2.0, while 60 units wait 3.0.
            threshold = std::max(m_autoTextPerCharInterval * static_cast<float>(Utf16Length(text)), threshold);
        }
    }
    // The timer carries over from one wait to the next; only a step that fires resets it.
    if (m_autoInterval >= threshold) {
        // Reset before Next, which may only complete the typing; the status then stays WAITING and
        // a whole new interval passes before the step that moves on.
        m_autoInterval = 0.0f;
        Next();
    }
    m_autoInterval += Clock::DeltaTime();
}

void CommandThread::Offer(std::string_view name, Args args) {
    if (!m_engine) {
        return;
    }
    State& state = SceneStateManager::GetState();
    // Set anew for each command, as modules read it from the engine. With start id 5, command 4 is
    // offered as fast-forward and command 5 is not.
    m_engine->SetFastForwarding(m_commandId < m_startCommand);
    for (const Handle<StageModule>& module : std::vector(ResponderList())) {
        // The first module that returns true ends the search, so order decides between two that
        // know the same name. A command that none accepts has no effect.
        if (module && module->ApplyCommandToState(name, args, state, *m_engine)) {
            return;
        }
    }
}

// The common gate for showing anything. The first call moves INITIALIZING to READY_TO_PLAY and
// holds there; later calls normally find PLAYING and pass. It can return without having applied
// anything, so callers test IsTerminating before they rely on the result.
Routine CommandThread::ApplyState() {
    if (m_status == Status::INITIALIZING) {
        m_status = Status::READY_TO_PLAY;
    }
    // Before the play begins the stage is already set, so that the fade in and the name dialog show the story's
    // first picture instead of black; the line and the sounds wait for the play.
    if (m_status == Status::READY_TO_PLAY) {
        ShowStage();
    }
    co_await Until([this] { return m_status == Status::PLAYING || IsTerminating(); });
    if (IsTerminating()) {
        co_return;
    }
    StoryPlay* play = m_engine ? m_engine->Play() : nullptr;
    StoryInterface* story = m_engine ? m_engine->Story() : nullptr;
    // Tested at every application, not just the first, so a name that is still empty after the
    // prompt is asked for again at the next one.
    if (play && story && play->PlayerName().empty()) {
        co_await Seconds(NICKNAME_DELAY_SECONDS);
        // Runs as a task of its own so that a stop can cut the prompt short instead of waiting for
        // the player's answer.
        const RoutineHandle prompt = StartTask(story->InputNickName());
        co_await Until([this, prompt] { return !prompt.IsRunning() || IsTerminating(); });
        if (IsTerminating()) {
            prompt.Stop();
            co_return;
        }
    }
    SceneStateManager::ApplyState(m_engine);
    // The variables just set show in this frame's picture, not the next one's.
    canvas::CanvasManager::ApplyLoad();
}

// Applies a temporary state made of the wanted permanent parts. For the UI, sound and video
// modules the parts already applied are put in, so that they find nothing changed, and their real
// changes are left for the full application after Run. The temporary state has no immediate part
// filled in, so a pending background fade is not started here.
void CommandThread::ShowStage() {
    State* applied = SceneStateManager::GetAppliedState();
    if (!applied || !m_engine) {
        return;
    }
    State stage;
    stage.permanent = SceneStateManager::GetState().permanent;
    stage.Permanent<UIModule::PermanentState>() = applied->Permanent<UIModule::PermanentState>();
    stage.Permanent<SoundModule::PermanentState>() = applied->Permanent<SoundModule::PermanentState>();
    stage.Permanent<VideoModule::PermanentState>() = applied->Permanent<VideoModule::PermanentState>();
    SceneStateManager::ApplyState(m_engine, stage);
    canvas::CanvasManager::ApplyLoad();
}

Routine CommandThread::WaitInput() {
    // A stop that was asked for stays asked for.
    if (IsTerminating()) {
        co_return;
    }
    m_status = Status::WAITING;
    if (StoryPlay* play = m_engine ? m_engine->Play() : nullptr) {
        // The cursor still stands on the command being waited on, because callers advance it only
        // afterwards. A resume from this save thus comes back to the same line.
        play->SaveGame(m_commandId);
    }
    // Ends on any change of status: Next sets PLAYING, Terminate sets TERMINATING.
    co_await Until([this] { return m_status != Status::WAITING; });
}

// Each turn runs one command, shows the state if that was requested, lets the scene finish its
// work, and only then looks at a stop. ExecuteCommand moves the cursor, so the checks after it see
// the id of the next command.
Routine CommandThread::RunCommands() {
    for (;;) {
        const Command* current = GetCommand(m_commandId);
        // Running past the last command is the normal end of a chapter.
        if (!current) {
            m_status = Status::END;
            if (StoryPlay* play = m_engine ? m_engine->Play() : nullptr) {
                play->EndChapter(false);
            }
            co_return;
        }
        bool ended = false;
        co_await ExecuteCommand(*current, ended);
        // The play has already been told where to go, so neither END nor EndChapter follows.
        if (ended) {
            co_return;
        }
        // The cursor has already moved on: with start id 5, a request left by command 4 is met
        // here with id 5 and is shown.
        if (m_commandId >= m_startCommand && SceneStateManager::IsApplyRequested()) {
            co_await ApplyState();
        }
        while (SceneStateManager::Busy()) {
            co_await NextFrame();
        }
        // For LoadAndStop(5) this holds once command 5 has moved the cursor to 6. The flag is
        // cleared, the result is shown, and the routine ends.
        if (m_executeOnlyOne && m_commandId > m_startCommand) {
            m_executeOnlyOne = false;
            co_await ApplyState();
            co_return;
        }
        if (IsTerminating()) {
            m_status = Status::TERMINATED;
            co_return;
        }
    }
}

// Each case must move m_commandId or set `ended`, or the loop would run the same command again.
// The exceptions are the exits on a stop, which leave the id in place because RunCommands ends
// right after.
Routine CommandThread::ExecuteCommand(const Command& current, bool& ended) {
    // Taken once on entry, since the cases below change both ids.
    const bool playing = m_commandId >= m_startCommand;
    StoryPlay* play = m_engine ? m_engine->Play() : nullptr;
    Expressions* variables = play ? play->Variables() : nullptr;
    switch (current.Kind()) {
        case CommandKind::CONTENT: {
            const auto& content = static_cast<const ContentCommand&>(current);
            const std::string args[] = {content.NickName, content.Text};
            Offer("content", args);
            if (playing) {
                co_await ApplyState();
                // A stop that came before the line was shown leaves it out of the story log, and unpassed.
                if (IsTerminating()) {
                    break;
                }
                co_await WaitInput();
            } else {
                // One-shot events of a line that is passed over are dropped, or they would pile up
                // and go off at the first application.
                SceneStateManager::GetState().ClearImmediate();
            }
            // Done in fast-forward too, which rebuilds the story log up to the start id on a
            // resume.
            if (play) {
                play->AppendHistory(m_commandId);
            }
            ++m_commandId;
            break;
        }
        case CommandKind::CHARACTER: {
            const auto& character = static_cast<const CharacterCommand&>(current);
            // Flattened for the modules: the character's name, the function, then that function's
            // own arguments.
            std::vector<std::string> args{character.Name, character.FuncName};
            args.insert(args.end(), character.Args.begin(), character.Args.end());
            Offer("character", args);
            ++m_commandId;
            break;
        }
        case CommandKind::FUNC: {
            const auto& call = static_cast<const FuncCommand&>(current);
            // Offered under the script's own name for it; `background`, for example, is taken by
            // BackgroundModule.
            Offer(call.Name, call.Args);
            ++m_commandId;
            break;
        }
        case CommandKind::WAIT: {
            const auto& wait = static_cast<const WaitCommand&>(current);
            if (playing) {
                co_await ApplyState();
                if (IsTerminating()) {
                    break;
                }
                // Both parts can apply to one command: the time runs first, then the wait for
                // input.
                if (wait.Time > 0.0f) {
                    co_await Seconds(wait.Time);
                }
                if (wait.WaitForInput) {
                    co_await WaitInput();
                }
            }
            ++m_commandId;
            break;
        }
        case CommandKind::SET_EXPRESSION:
            // In fast-forward the variables are already those of the save.
            if (playing) {
                // Applied before the assignment, so that what earlier commands built is shown with
                // the old values of the variables.
                co_await ApplyState();
                // A story stopped before it got here raises no counter.
                if (IsTerminating()) {
                    break;
                }
                if (variables) {
                    variables->Assign(static_cast<const SetExpressionCommand&>(current).Expression);
                }
            }
            ++m_commandId;
            break;
        case CommandKind::CHOICE_START: {
            const auto& choice = static_cast<const ChoiceStartCommand&>(current);
            if (playing) {
                co_await PresentChoice(choice);
            } else {
                ResolveChoice(choice);
            }
            break;
        }
        // An option is entered at the command after its own, so reaching one in sequence means
        // that the option before it has run out. With options at 11 and 15 and the end at 20,
        // picking the first runs 12 to 14, and 15 leads to 20.
        case CommandKind::CHOICE:
            m_commandId = static_cast<const ChoiceCommand&>(current).choiceEnd->Id;
            break;
        case CommandKind::CHOICE_RESTART: {
            const ChoiceStartCommand* start = static_cast<const ChoiceRestartCommand&>(current).choiceStart;
            // Going back sets the start id along with the cursor, so the menu is in normal play
            // again. In fast-forward, or when play starts on this very command, it is passed over
            // instead, so a replay does not loop.
            if (playing && start && m_commandId > m_startCommand) {
                m_commandId = m_startCommand = start->Id;
            } else {
                ++m_commandId;
            }
            break;
        }
        case CommandKind::CHOICE_END:
        case CommandKind::CONDITION_END: {
            const bool clear = current.Kind() == CommandKind::CHOICE_END
                                   ? static_cast<const ChoiceEndCommand&>(current).Clear
                                   : static_cast<const ConditionEndCommand&>(current).Clear;
            // Shown before the reset below, which would discard whatever the block built and had
            // not yet shown.
            if (playing) {
                co_await ApplyState();
            }
            if (clear) {
                SceneStateManager::ResetState();
            }
            ++m_commandId;
            break;
        }
        case CommandKind::CONDITION_START: {
            const auto& condition = static_cast<const ConditionStartCommand&>(current);
            if (!playing) {
                ResolveCondition(condition);
            } else if (variables) {
                // The end is the default and the first branch that holds wins. With branches at 21
                // and 25 and the end at 30, a true first branch goes on at 22; if neither holds,
                // play goes to 30.
                m_commandId = condition.conditionEnd->Id;
                for (const ConditionCommand* branch : condition.conditions) {
                    if (variables->Compare(branch->Expression)) {
                        m_commandId = branch->Id + 1;
                        break;
                    }
                }
            } else {
                ++m_commandId;
            }
            break;
        }
        // Reached in sequence only when the branch before it has finished, so the remaining
        // branches are skipped.
        case CommandKind::CONDITION:
            m_commandId = static_cast<const ConditionCommand&>(current).conditionEnd->Id;
            break;
        case CommandKind::CLEAR:
        case CommandKind::JUMP_LABEL:
            SceneStateManager::ResetState();
            ++m_commandId;
            break;
        case CommandKind::JUMP_TO:
            // Fast-forward ignores jumps and replays the script in order; a jump that is itself
            // the start command is passed too.
            if (playing && m_commandId > m_startCommand) {
                if (const JumpLabelCommand* label =
                        m_commands.FindLabel(static_cast<const JumpToCommand&>(current).Label)) {
                    // With start id 30, a jump from 50 to a label at 10 lowers the start id to 10,
                    // and play goes on at 11 through the increment below. An unknown label leaves
                    // the cursor to step to the next command.
                    m_commandId = label->Id;
                    // A jump back past the start id must not drop into fast-forward.
                    m_startCommand = std::min(m_startCommand, label->Id);
                }
            }
            ++m_commandId;
            break;
        case CommandKind::JUMP_TO_CHAPTER:
            // A resume must not leave the chapter through a route that the player never took.
            if (playing && play) {
                const auto& jump = static_cast<const JumpToChapter&>(current);
                play->JumpToChapter(jump.EpisodeName, jump.ChapterName);
                ended = true;
                co_return;
            }
            ++m_commandId;
            break;
        case CommandKind::JUMP_TO_EPISODE_END:
            if (playing && play) {
                play->EndEpisode();
                ended = true;
                co_return;
            }
            ++m_commandId;
            break;
        case CommandKind::PURCHASE:
            ++m_commandId;
            break;
    }
}

// Returns once the cursor has left the choice or a stop was asked for. A choice without options
// goes straight to its end.
Routine CommandThread::PresentChoice(const ChoiceStartCommand& choice) {
    if (choice.choices.empty()) {
        m_commandId = choice.choiceEnd->Id;
        co_return;
    }
    StoryPlay* play = m_engine ? m_engine->Play() : nullptr;
    StoryInterface* story = m_engine ? m_engine->Story() : nullptr;
    // Remembered first: the menu may take a pick before it returns.
    const int asked = m_commandId;
    if (!choice.useObjects) {
        if (play) {
            play->AutoStop();
        }
        if (story) {
            story->OpenQuestion(choice);
        }
        co_await ApplyState();
        // A pick is simply a change of the cursor from outside, through SetCommandId or Jump. One
        // made while the state was still being applied has already changed it, so it is not lost.
        co_await Until([this, asked] { return m_commandId != asked || IsTerminating(); });
        co_return;
    }
    // The objects must be on the canvas before a pointer can hit them.
    co_await ApplyState();
    while (m_commandId == asked && !IsTerminating()) {
        if (Input::PointerDown()) {
            // The front-most object with an opaque texel under the pointer.
            const std::optional<std::string> hit = canvas::CanvasManager::HitTest();
            for (const ChoiceCommand* option : choice.choices) {
                // Here an option's text is the name of its canvas object. A tap that hits no
                // option leaves the loop waiting.
                if (hit && option->Text == *hit) {
                    m_commandId = option->Id + 1;
                    break;
                }
            }
        }
        co_await NextFrame();
    }
}

// Chooses the way through a block during replay, from the position of the start id alone, as the
// pick itself is not asked for again.
void CommandThread::ResolveChoice(const ChoiceStartCommand& choice) {
    if (choice.choices.empty()) {
        m_commandId = choice.choiceEnd->Id;
        return;
    }
    if (m_startCommand >= choice.choiceEnd->Id) {
        // The block lies wholly behind the start: its last option is replayed.
        m_commandId = choice.choices.back()->Id + 1;
        return;
    }
    const ChoiceCommand* within = nullptr;
    // Options come in script order, so the last one at or before the start id contains it. With
    // options at 11 and 15, the end at 20 and start id 17, that is 15 and the replay goes on at
    // 16.
    for (const ChoiceCommand* option : choice.choices) {
        if (option->Id <= m_startCommand) {
            within = option;
        }
    }
    if (!within) {
        m_commandId = choice.Id + 1;
    } else if (within->Id < m_startCommand) {
        m_commandId = within->Id + 1;
    } else {
        // The save lies on the option itself: the menu is presented anew, after the command before it runs again.
        m_startCommand = choice.Id;
        // With the choice at 10 and the save on its option at 15, the start id becomes 10 and the
        // cursor 9, so 9 is replayed and 10 opens the menu in normal play. A choice at id 1 has no
        // command before it and starts directly.
        m_commandId = choice.Id > 1 ? choice.Id - 1 : choice.Id;
    }
}

// Evaluates no expression: the branch that holds the start id is the one that was taken. With
// branches at 21 and 25 and the end at 30, start id 27 goes on at 26. A start at or past 30 skips
// the block entirely, whereas ResolveChoice replays an option.
void CommandThread::ResolveCondition(const ConditionStartCommand& condition) {
    if (m_startCommand >= condition.conditionEnd->Id) {
        m_commandId = condition.conditionEnd->Id;
        return;
    }
    m_commandId = condition.Id + 1;
    for (const ConditionCommand* branch : condition.conditions) {
        if (branch->Id <= m_startCommand) {
            m_commandId = branch->Id + 1;
        }
    }
}

REGISTER_COMPONENT(CommandThread, Component);

}  // namespace quillora::engine
