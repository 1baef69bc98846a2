#pragma once

#include <memory>
#include <vector>

#include "engine/modules/module_base.h"

namespace quillora::engine {

/// The characters of a chapter: figures that enter, stand, change expression, outfit and parts, move, animate, are
/// mirrored or tinted, come to the front, speak and exit. A character's name is its key in the state, the name of its
/// canvas object and the id of the scene node it is built from. The story waits while counted animations and timed
/// moves run.
class CharacterModule : public ModuleBase<CharacterModule> {
public:
    struct CharacterState {
        /// "style" is the outfit, "expression" the face; the others are further parts of the figure.
        Variables parts;
        Location location;
        std::optional<std::string> animation;
        bool animationLoop = false;
        std::optional<std::string> effect;
        bool flip = false;

        Json ToJson() const;
        static CharacterState FromJson(const Json& value);
    };
    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "characters"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        ObjectList<CharacterState> characters;
        std::optional<std::vector<std::string>> ignorePermanent;
        std::optional<std::string> animationAppear;
        std::optional<std::string> animationDisappear;
    };

    struct Speak {
        std::string target;
        /// Absent stops the lip-sync.
        std::optional<std::string> voice;
        float weight = 1.0f;
    };
    /// A queued change of one character: an animation, a move, or leaving the stage.
    struct Event {
        enum class Kind { ANIMATION, POSITION, DISAPPEAR };

        Kind kind = Kind::ANIMATION;
        std::string target;
        std::optional<std::string> animation;
        /// Of an animation: 0 repeats without end.
        int count = 0;
        /// Of a move.
        Location location;
        float time = 0.0f;

        bool Looped() const { return kind == Kind::ANIMATION && count == 0; }
        Json ToJson() const;
        /// The kind is told by the fields present.
        static Event FromJson(const Json& value);
    };
    struct ImmediateState : Prototype<ImmediateState> {
        std::string_view GetName() const override { return "characters"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        std::vector<const Event*> GetEvents(std::string_view target) const;
        /// The same, last first.
        std::vector<const Event*> GetEventsR(std::string_view target) const;
        std::vector<std::string> GetEventTargets() const;
        bool HasLoopedEvent(std::string_view target) const;
        bool HasEventWithType(std::string_view target, Event::Kind kind) const;

        std::vector<Speak> speak;
        std::vector<Event> events;
    };

    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;
    bool IsReady() const override { return m_waitForCharacters.empty(); }
    void Force(bool playing) override;

    void AddToWait(const std::string& name);
    void RemoveFromWait(const std::string& name);
    const std::vector<std::string>& WaitingFor() const { return m_waitForCharacters; }

private:
    struct Chain;

    bool ApplyCharacterCommand(Args args, State& state, CommandEngine& engine);
    void Enter(const std::string& name, Args args, State& state, CommandEngine& engine);
    void Exit(const std::string& name, State& state);
    void AddCharacter(const std::string& name, const CharacterState& wanted, const ImmediateState& events);
    void ModifyCharacter(const std::string& name, const CharacterState& wanted, CharacterState& shown,
                         const ImmediateState& events);
    void StartEvent(const std::shared_ptr<Chain>& chain, size_t index);

    std::vector<std::string> m_waitForCharacters;
};

}  // namespace quillora::engine
