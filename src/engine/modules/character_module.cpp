/*
 * Turns character commands into two things: the lasting state of who is on stage and how they
 * look, and a queue of events for one-off animations, moves and removals. ApplyState first brings
 * the canvas objects in line with the lasting state, leaving aside what queued events will do,
 * then starts one chain of events for each target. StartEvent runs a chain step by step, through
 * the canvas's finish callbacks where a step takes time, and m_waitForCharacters holds the targets
 * still being waited for. Part values can also come from the save, under keys that permanent_var
 * writes and Enter reads.
 */
#include "engine/modules/character_module.h"

#include <algorithm>

#include "canvas/runtime/canvas_manager.h"
#include "engine/command_engine.h"
#include "engine/state/expressions.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

constexpr std::string_view ENTER_NAMES[] = {"style", "expression", "x", "y", "scale"};
constexpr std::string_view POSITION_NAMES[] = {"x", "y", "scale"};
constexpr std::string_view IGNORE_NAMES[] = {"ignore"};
// The shortest time that still counts as a move; anything below is placed at once.
constexpr float INSTANT_SECONDS = 0.001f;

using canvas::CanvasManager;

void CanvasSetAnim(const std::string& name, const std::optional<std::string>& animation, int count, Action onFinish) {
    CanvasManager::SetAnim(name, animation.value_or(""), count, 0, std::move(onFinish));
}

/// A move to a named object goes to where that object stands now, by coordinates.
void CanvasMove(const std::string& name, const Location& target, float time, Action onFinish) {
    Vec2 pos = target.GetPos();
    float scale = target.scale;
    if (target.id) {
        const canvas::PosScale place = CanvasManager::GetObjectPosScale(*target.id);
        pos = place.Pos;
        scale = place.Scale;
    }
    CanvasManager::SetPos(name, pos, scale, time, std::move(onFinish));
}

Json PartsJson(const Variables& parts) {
    return VariablesToJson(parts);
}

}  // namespace

// One target's events, copied out of the state so that a chain still running does not depend on
// the state afterwards. The callbacks share ownership, which keeps it alive until the last of them
// is gone.
struct CharacterModule::Chain {
    std::string target;
    std::vector<Event> events;
};

Json CharacterModule::CharacterState::ToJson() const {
    return Json::Map({{"parts", PartsJson(parts)},
                      {"location", location.ToJson()},
                      {"animation", animation},
                      {"animationLoop", animationLoop},
                      {"effect", effect},
                      {"flip", flip}});
}

CharacterModule::CharacterState CharacterModule::CharacterState::FromJson(const Json& value) {
    CharacterState character;
    character.parts = VariablesFromJson(value.Find("parts"));
    if (const Json* location = value.Find("location"); location && !location->IsNull()) {
        character.location = Location::FromJson(*location);
    }
    character.animation = OptionalString(value, "animation");
    character.animationLoop = value.GetBool("animationLoop");
    character.effect = OptionalString(value, "effect");
    character.flip = value.GetBool("flip");
    return character;
}

Json CharacterModule::PermanentState::ToJson() const {
    // No list stays null and is not the same as an empty list; ReadJson keeps the two apart.
    Json ignored;
    if (ignorePermanent) {
        ignored = Json::Array();
        for (const std::string& name : *ignorePermanent) {
            ignored.Add(name);
        }
    }
    return Json::Map({{"characters", characters.ToJson()},
                      {"ignorePermanent", std::move(ignored)},
                      {"animationAppear", animationAppear},
                      {"animationDisappear", animationDisappear}});
}

void CharacterModule::PermanentState::ReadJson(const Json& value) {
    const Json* list = value.Find("characters");
    characters = list && !list->IsNull() ? ObjectList<CharacterState>::FromJson(*list) : ObjectList<CharacterState>();
    ignorePermanent.reset();
    if (const Json* ignored = value.Find("ignorePermanent"); ignored && !ignored->IsNull()) {
        ignorePermanent.emplace();
        for (const Json& name : ignored->AsArray()) {
            ignorePermanent->push_back(name.AsString());
        }
    }
    animationAppear = OptionalString(value, "animationAppear");
    animationDisappear = OptionalString(value, "animationDisappear");
}

// The kind itself is not written; the fields tell it. A location means POSITION, a count without
// one means ANIMATION and neither means DISAPPEAR, so a new field must not blur this.
Json CharacterModule::Event::ToJson() const {
    switch (kind) {
        case Kind::ANIMATION:
            return Json::Map({{"target", target}, {"animation", animation}, {"count", count}});
        case Kind::POSITION:
            return Json::Map(
                {{"target", target}, {"location", location.ToJson()}, {"animation", animation}, {"time", time}});
        case Kind::DISAPPEAR:
            break;
    }
    return Json::Map({{"target", target}});
}

CharacterModule::Event CharacterModule::Event::FromJson(const Json& value) {
    Event event;
    event.target = value.GetString("target");
    event.animation = OptionalString(value, "animation");
    if (const Json* location = value.Find("location")) {
        event.kind = Kind::POSITION;
        event.location = Location::FromJson(*location);
        event.time = value.GetFloat("time");
    } else if (value.Has("count")) {
        event.kind = Kind::ANIMATION;
        event.count = value.GetInt32("count");
    } else {
        event.kind = Kind::DISAPPEAR;
    }
    return event;
}

Json CharacterModule::ImmediateState::ToJson() const {
    Json speaking = Json::Array();
    for (const Speak& request : speak) {
        speaking.Add(Json::Map({{"target", request.target}, {"voice", request.voice}, {"weight", request.weight}}));
    }
    Json queued = Json::Array();
    for (const Event& event : events) {
        queued.Add(event.ToJson());
    }
    return Json::Map({{"speak", std::move(speaking)}, {"events", std::move(queued)}});
}

void CharacterModule::ImmediateState::ReadJson(const Json& value) {
    speak.clear();
    for (const Json& request : value.GetArray("speak")) {
        speak.push_back({request.GetString("target"), OptionalString(request, "voice"), request.GetFloat("weight", 1)});
    }
    events.clear();
    for (const Json& event : value.GetArray("events")) {
        events.push_back(Event::FromJson(event));
    }
}

// The pointers lead into the events vector and are valid only until it changes. The order of
// queuing is kept.
std::vector<const CharacterModule::Event*> CharacterModule::ImmediateState::GetEvents(std::string_view target) const {
    std::vector<const Event*> found;
    for (const Event& event : events) {
        if (event.target == target) {
            found.push_back(&event);
        }
    }
    return found;
}

std::vector<const CharacterModule::Event*> CharacterModule::ImmediateState::GetEventsR(std::string_view target) const {
    std::vector<const Event*> found = GetEvents(target);
    std::ranges::reverse(found);
    return found;
}

// Each target once, in the order of its first event: events for a, b, a give a, b.
std::vector<std::string> CharacterModule::ImmediateState::GetEventTargets() const {
    std::vector<std::string> targets;
    for (const Event& event : events) {
        if (std::find(targets.begin(), targets.end(), event.target) == targets.end()) {
            targets.push_back(event.target);
        }
    }
    return targets;
}

bool CharacterModule::ImmediateState::HasLoopedEvent(std::string_view target) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& event) { return event.target == target && event.Looped(); });
}

bool CharacterModule::ImmediateState::HasEventWithType(std::string_view target, Event::Kind kind) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& event) { return event.target == target && event.kind == kind; });
}

bool CharacterModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    if (name == "exit_characters") {
        wanted.characters.Clear();
        return true;
    }
    if (name == "characters_animations") {
        static constexpr std::string_view NAMES[] = {"appear", "disappear"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        if (const std::optional<std::string> appear = Lookup(named, "appear")) {
            wanted.animationAppear = appear;
        }
        if (const std::optional<std::string> disappear = Lookup(named, "disappear")) {
            wanted.animationDisappear = disappear;
        }
        return true;
    }
    if (name == "character") {
        return ApplyCharacterCommand(args, state, engine);
    }
    return false;
}

// Commands that change an existing character are accepted but do nothing when the name is not on
// stage. False means too few arguments or an unknown command.
bool CharacterModule::ApplyCharacterCommand(Args args, State& state, CommandEngine& engine) {
    if (args.size() < 2) {
        return false;
    }
    const std::string& name = args[0];
    const std::string_view command = args[1];
    PermanentState& wanted = state.Permanent<PermanentState>();
    ImmediateState& events = state.Immediate<ImmediateState>();
    CharacterState* character = wanted.characters.Get(name);
    const std::optional<std::string> first = ArgAt(args, 2);

    if (command == "enter") {
        Enter(name, args, state, engine);
    } else if (command == "exit") {
        Exit(name, state);
    } else if (command == "speak") {
        events.speak.push_back({name, first, ParseFloatOr(ArgAt(args, 3), 1.0f)});
    } else if (command == "animation") {
        if (!character || !first || events.HasLoopedEvent(name)) {
            // A queued endless animation is never followed by more events before the next application.
            return true;
        }
        character->animation = first;
        const NamedArgMap named = NamedArgs(args, 3);
        // Without count, or with 0, the animation is endless, and HasLoopedEvent then turns down
        // further animation and change_position commands for this character while it is queued.
        const int count = ParseIntOr(Lookup(named, "count"), 0);
        const bool backToIdle = Lookup(named, "after") == "idle";
        character->animationLoop = count == 0;
        events.events.push_back({Event::Kind::ANIMATION, name, first, count});
        // With count:2 and after:idle the queue gets the animation with count 2, then idle with
        // count 0, and the state keeps idle as the animation's name. An endless animation has no
        // end to follow, so after is ignored for it.
        if (backToIdle && count >= 1) {
            character->animation = "idle";
            events.events.push_back({Event::Kind::ANIMATION, name, "idle", 0});
        }
    } else if (command == "change_position") {
        if (!character || events.HasLoopedEvent(name)) {
            return true;
        }
        // Coordinates that are not given stay where they were.
        character->location.id.reset();
        float time = 0.0f;
        std::optional<std::string> animation;
        for (const auto& [key, value] : NamedArgs(args, 2, POSITION_NAMES)) {
            if (character->location.ParseKey(key, value)) {
                continue;
            }
            if (key == "time") {
                time = ParseFloatOr(value, 0.0f);
            } else if (key == "animation") {
                animation = value;
            }
        }
        Event move{Event::Kind::POSITION, name, animation};
        // The event takes its own copy, because later commands go on changing the state. From 0, 0
        // the moves x:3 and then y:2 queue the targets 3, 0 and 3, 2.
        move.location = character->location.Clone();
        move.time = time;
        events.events.push_back(std::move(move));
    } else if (command == "change_expression") {
        if (character && first) {
            character->parts["expression"] = first;
        }
    } else if (command == "change_outfit") {
        if (character && first) {
            character->parts["style"] = first;
        }
    } else if (command == "change_parts") {
        if (character) {
            for (const auto& [key, value] : NamedArgs(args, 2)) {
                character->parts[key] = value;
            }
        }
    } else if (command == "effect") {
        if (character && first) {
            character->effect = first;
        }
    } else if (command == "flip") {
        if (character && first) {
            // A value that cannot be read counts as true; turning back needs an explicit false.
            character->flip = ParseBoolOr(first, true);
        }
    } else if (command == "to_front") {
        wanted.characters.Reorder(std::nullopt, name);
    } else if (command == "ignore_permanent") {
        const NamedArgMap named = NamedArgs(args, 2, IGNORE_NAMES);
        if (const std::optional<std::string> ignore = Lookup(named, "ignore")) {
            // The name is listed once at most. A false takes it out again but leaves the list
            // itself, perhaps empty.
            if (ParseBoolOr(ignore, true)) {
                if (!wanted.ignorePermanent) {
                    wanted.ignorePermanent.emplace();
                }
                if (std::find(wanted.ignorePermanent->begin(), wanted.ignorePermanent->end(), name) ==
                    wanted.ignorePermanent->end()) {
                    wanted.ignorePermanent->push_back(name);
                }
            } else if (wanted.ignorePermanent) {
                std::erase(*wanted.ignorePermanent, name);
            }
        }
    } else if (command == "permanent_var") {
        // A replay writes nothing: the save already holds the player's own pick.
        StoryPlay* play = engine.Play();
        Expressions* variables = play && play->HasLoadedSave() ? play->Variables() : nullptr;
        if (args.size() >= 4 && variables && !engine.IsFastForwarding()) {
            // Stored under the name and the part, such as ana.hair, the key that Enter looks up
            // when the character comes on.
            variables->StringVariables[name + "." + args[2]] = args[3];
        }
    } else {
        return false;
    }
    return true;
}

void CharacterModule::Enter(const std::string& name, Args args, State& state, CommandEngine& engine) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    ImmediateState& events = state.Immediate<ImmediateState>();
    // Characters on the ignore list take their parts from the command even when the save holds a
    // pick.
    const bool ignoresSaved =
        wanted.ignorePermanent && std::find(wanted.ignorePermanent->begin(), wanted.ignorePermanent->end(), name) !=
                                      wanted.ignorePermanent->end();
    StoryPlay* play = engine.Play();
    const Expressions* saved = !ignoresSaved && play && play->HasLoadedSave() ? play->Variables() : nullptr;

    CharacterState entering;
    for (const auto& [key, value] : NamedArgs(args, 2, ENTER_NAMES)) {
        if (key == "anim") {
            entering.animation = value;
            entering.animationLoop = true;
        } else if (key == "flip") {
            entering.flip = ParseBoolOr(value, true);
        } else if (entering.location.ParseKey(key, value)) {
            continue;
        }
        std::optional<std::string> part = value;
        if (saved) {
            // A saved pick wins over the command's value, but only for a part the command names:
            // with ana.style saved as coat, style:dress enters as coat.
            if (const auto stored = saved->StringVariables.find(std::string(name).append(".").append(key));
                stored != saved->StringVariables.end()) {
                part = stored->second;
            }
        }
        entering.parts[key] = std::move(part);
    }

    // Read before Set puts the name in the list, since it decides on the appear animation below.
    // The state handed to Set is built anew from this command and takes nothing from an earlier
    // entry.
    const bool wasOnStage = wanted.characters.GetIdx(name) >= 0;
    const Location location = entering.location.Clone();
    wanted.characters.Set(name, std::move(entering));

    // An exit earlier in the batch no longer removes the character, who stays in the state.
    for (size_t i = events.events.size(); i-- > 0;) {
        // Walking from the back keeps the indices still to be visited valid after an erase.
        const Event& event = events.events[i];
        if (event.target != name || event.kind != Event::Kind::DISAPPEAR) {
            continue;
        }
        // Worked out before the erase shifts the entries. Exit queues the disappear animation
        // right before the removal, so both go: with the pair at 0 and 1, the removal at 1 is
        // erased, then 0, and i drops to 0, which ends the loop.
        const bool animated = i > 0 && events.events[i - 1].target == name &&
                              events.events[i - 1].kind == Event::Kind::ANIMATION &&
                              events.events[i - 1].animation == wanted.animationDisappear;
        events.events.erase(events.events.begin() + static_cast<long>(i));
        if (animated) {
            events.events.erase(events.events.begin() + static_cast<long>(i - 1));
            --i;
        }
    }

    events.speak.push_back({name, std::nullopt, 0.0f});
    // ModifyCharacter leaves the location to a queued POSITION, so for a character already on
    // stage this event is what sets the new place. It comes before the appear animation, which
    // then plays in the right spot.
    Event placement{Event::Kind::POSITION, name};
    placement.location = location;
    events.events.push_back(std::move(placement));
    // Someone who exited earlier in the same batch counts as absent here and appears anew.
    if (!wasOnStage && !wanted.animationAppear.value_or("").empty()) {
        events.events.push_back({Event::Kind::ANIMATION, name, wanted.animationAppear, 1});
    }
}

// With a disappear animation set, the name leaves the state now, but the object goes only when the
// queued DISAPPEAR runs; without one nothing is queued here and the removal is left to ApplyState.
void CharacterModule::Exit(const std::string& name, State& state) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    ImmediateState& events = state.Immediate<ImmediateState>();
    const bool wasOnStage = wanted.characters.GetIdx(name) >= 0;
    wanted.characters.Remove(name);
    if (!wasOnStage || wanted.animationDisappear.value_or("").empty()) {
        return;
    }
    // Earlier endless animations are dropped so that the exit keeps the rule that no event follows
    // one.
    std::erase_if(events.events, [&](const Event& event) { return event.target == name && event.Looped(); });
    events.events.push_back({Event::Kind::ANIMATION, name, wanted.animationDisappear, 1});
    events.events.push_back({Event::Kind::DISAPPEAR, name});
}

void CharacterModule::AddCharacter(const std::string& name, const CharacterState& wanted,
                                   const ImmediateState& events) {
    // The character's name doubles as the type, so a scene node of the same name is what gets
    // built.
    CanvasManager::AddObject(name, name);
    wanted.location.Apply(name);
    for (const auto& [key, value] : wanted.parts) {
        CanvasManager::SetObjectVar(name, key, value);
    }
    if (!wanted.effect.value_or("").empty()) {
        CanvasManager::SetEffect(name, *wanted.effect);
    }
    if (wanted.flip) {
        CanvasManager::SetFlip(name, true);
    }
    // Left to the chain if it holds an animation, so that the two do not compete for the same
    // object.
    if (!wanted.animation.value_or("").empty() && !events.HasEventWithType(name, Event::Kind::ANIMATION)) {
        CanvasSetAnim(name, wanted.animation, wanted.animationLoop ? 0 : -1, nullptr);
    }
}

// The record takes the wanted values even where a queued event will do the work. That way the next
// ApplyState sees no difference and does not jump to the end of a move or restart an animation
// that the chain is still playing.
void CharacterModule::ModifyCharacter(const std::string& name, const CharacterState& wanted, CharacterState& shown,
                                      const ImmediateState& events) {
    if (!wanted.location.Compare(shown.location, 0.001f)) {
        if (!events.HasEventWithType(name, Event::Kind::POSITION)) {
            wanted.location.Apply(name);
        }
        shown.location = wanted.location.Clone();
    }
    if (wanted.effect != shown.effect) {
        CanvasManager::SetEffect(name, wanted.effect.value_or(""));
        shown.effect = wanted.effect;
    }
    if (wanted.flip != shown.flip) {
        CanvasManager::SetFlip(name, wanted.flip);
        shown.flip = wanted.flip;
    }
    if (wanted.animation != shown.animation || wanted.animationLoop != shown.animationLoop) {
        if (!events.HasEventWithType(name, Event::Kind::ANIMATION)) {
            CanvasSetAnim(name, wanted.animation, wanted.animationLoop ? 0 : -1, nullptr);
        }
        shown.animation = wanted.animation;
        shown.animationLoop = wanted.animationLoop;
    }
    for (const auto& [key, value] : wanted.parts) {
        const auto found = shown.parts.find(key);
        if (found == shown.parts.end() || found->second != value) {
            CanvasManager::SetObjectVar(name, key, value);
            shown.parts[key] = value;
        }
    }
    // After the loop above the record holds every wanted key, so a larger size means leftovers:
    // with style and hat shown and only style wanted, 2 is more than 1 and hat is dropped.
    if (shown.parts.size() > wanted.parts.size()) {
        // Collected first, as erasing from the map inside a loop over it would invalidate the
        // iterator in use.
        std::vector<std::string> dropped;
        for (const auto& [key, value] : shown.parts) {
            if (wanted.parts.find(key) == wanted.parts.end()) {
                dropped.push_back(key);
            }
        }
        for (const std::string& key : dropped) {
            CanvasManager::SetObjectVar(name, key, std::nullopt);
            shown.parts.erase(key);
        }
    }
}

void CharacterModule::ApplyState(CommandEngine&, State& state, State& applied) {
    const PermanentState& wanted = state.Permanent<PermanentState>();
    PermanentState& shown = applied.Permanent<PermanentState>();
    const ImmediateState& events = state.Immediate<ImmediateState>();

    CompareListStates<CharacterState>(
        wanted.characters, shown.characters,
        [&](const std::string& name, const CharacterState& character) { AddCharacter(name, character, events); },
        [&](const std::string& name, const CharacterState& character, CharacterState& record) {
            ModifyCharacter(name, character, record, events);
        },
        [](const std::string& back, const std::string& front) { CanvasManager::Reorder(back, front); },
        [&](const std::string& name) {
            // The object has to outlast its place in the state until the chain has played the
            // disappear animation; the DISAPPEAR step then removes it.
            if (!events.HasEventWithType(name, Event::Kind::DISAPPEAR)) {
                CanvasManager::RemoveObject(name);
            }
        });

    // Started only now, when newcomers already have an object to act on. Chains of different
    // targets run side by side; the events of one target run one after another.
    for (const std::string& target : events.GetEventTargets()) {
        auto chain = std::make_shared<Chain>();
        chain->target = target;
        for (const Event* event : events.GetEvents(target)) {
            chain->events.push_back(*event);
        }
        StartEvent(chain, 0);
    }
    for (const Speak& request : events.speak) {
        CanvasManager::SetSpeak(request.target, request.voice.value_or(""), request.weight);
    }
}

// Runs one step and passes on to the next by way of continuation, which is handed to the canvas
// for a timed step and called right here when the step is over at once. The name joins the wait
// list at a timed step and leaves it with the last step, so the wait does not lapse between two
// steps.
void CharacterModule::StartEvent(const std::shared_ptr<Chain>& chain, size_t index) {
    if (index >= chain->events.size()) {
        return;
    }
    const Event& event = chain->events[index];
    const std::string& name = chain->target;
    const bool last = index + 1 == chain->events.size();
    std::function<void()> continuation = Guard([this, chain, index, last] {
        if (last) {
            RemoveFromWait(chain->target);
        } else {
            StartEvent(chain, index + 1);
        }
    });

    switch (event.kind) {
        case Event::Kind::ANIMATION:
            if (event.count > 0) {
                // Added before the canvas call, so that even an end reported at once takes the
                // name off after it was put on.
                AddToWait(name);
                CanvasSetAnim(name, event.animation, event.count, continuation);
                return;
            }
            // An endless or negative count never reports an end, so it counts as finished once started; otherwise the
            // story would wait for it for good.
            if (last && event.Looped()) {
                RemoveFromWait(name);
            }
            CanvasSetAnim(name, event.animation, event.count, nullptr);
            continuation();
            return;
        case Event::Kind::POSITION: {
            // A change_position without time has time 0 and lands here, so its animation is not
            // played and nothing waits.
            if (event.time < INSTANT_SECONDS) {
                event.location.Apply(name);
                continuation();
                return;
            }
            if (!event.animation.value_or("").empty()) {
                CanvasSetAnim(name, event.animation, 0, nullptr);
                // Idle is set before the next step starts; the other way round it would replace
                // that step's animation. The capture copies the old continuation before the
                // variable is overwritten, so the new one wraps it and does not call itself.
                continuation = [name, continuation] {
                    CanvasSetAnim(name, "idle", 0, nullptr);
                    continuation();
                };
            }
            AddToWait(name);
            CanvasMove(name, event.location, event.time, continuation);
            return;
        }
        case Event::Kind::DISAPPEAR:
            // Ends the chain without calling continuation. Exit queues it last, and Enter takes it
            // out when the character returns, so commands leave no step behind it. The animation
            // before it put the name on the wait list, hence it is taken off here.
            CanvasManager::RemoveObject(name);
            RemoveFromWait(name);
            return;
    }
}

// Holds a name at most once; an empty name is not waited for.
void CharacterModule::AddToWait(const std::string& name) {
    if (!name.empty() &&
        std::find(m_waitForCharacters.begin(), m_waitForCharacters.end(), name) == m_waitForCharacters.end()) {
        m_waitForCharacters.push_back(name);
    }
}

// A name that is not waiting is passed over, so a chain may call this more than once.
void CharacterModule::RemoveFromWait(const std::string& name) {
    std::erase(m_waitForCharacters, name);
}

// Ends the waiting whether or not the story is playing; the canvas is not touched here.
void CharacterModule::Force(bool) {
    m_waitForCharacters.clear();
}

void CharacterModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
    state.immediate.FromJson<ImmediateState>(json);
}

REGISTER_COMPONENT(CharacterModule, Component);

}  // namespace quillora::engine
