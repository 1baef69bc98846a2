/*
 * Drives the stage modules with script text and checks what they record and what they then do.
 * Offer parses a script and lets the modules write each call into the wanted state; Apply then
 * brings the stage to that state, and RunSeconds lets fades and moves progress. Commands offered
 * between two applications form one batch, so a later one can replace or cancel an earlier one.
 * Tests look at the wanted records, the applied records, or the calls that reached the sound and
 * story objects. Steps within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "content/resources/resources_provider.h"
#include "engine/script/command_parser.h"
#include "platform/core/text.h"
#include "story_test.h"

namespace quillora::test {
namespace {

/// Drama content of our own, from memory.
class MemoryResources : public content::ResourcesProvider {
public:
    // A name without an entry gives no data rather than empty data.
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override {
        const auto found = files.find(name);
        return found == files.end() ? std::nullopt : std::optional(ToBytes(found->second));
    }
    // Answers for any name, whether or not it has an entry; the video test relies on this, as it
    // adds no files.
    std::optional<std::string> GetResourcePath(const std::string& name) override { return "/drama/" + name; }

    // A test that keeps its pointer to the provider can change an entry later, and the next load
    // sees the new text.
    std::map<std::string, std::string> files;
};

class StageModules : public StoryTest {
protected:
    /// Offers each call of the script to the modules, as the interpreter does, and answers whether all were taken.
    bool Offer(std::string_view script, const ParseOptions& options = {}) {
        // A refused command does not end the loop: the rest are still offered, and only the answer
        // turns false. An empty script counts as taken.
        bool taken = true;
        const Script parsed = CommandParser::Parse(script, options);
        for (const auto& command : parsed.Commands()) {
            std::vector<std::string> args;
            std::string name;
            if (command->Kind() == CommandKind::CHARACTER) {
                const auto& character = static_cast<const CharacterCommand&>(*command);
                name = "character";
                // A character line becomes an ordinary call with the character and the function in
                // front: @A enter(casual) is offered as character with A, enter, casual. The
                // function's own arguments therefore start at index 2.
                args = {character.Name, character.FuncName};
                args.insert(args.end(), character.Args.begin(), character.Args.end());
            } else {
                const auto& call = static_cast<const FuncCommand&>(*command);
                name = call.Name;
                args = call.Args;
            }
            bool any = false;
            for (const Handle<StageModule>& module : SceneStateManager::Modules()) {
                // The first module that takes the call ends the search, so no call is handled
                // twice.
                if (module->ApplyCommandToState(name, args, SceneStateManager::GetState(), *engine)) {
                    any = true;
                    break;
                }
            }
            taken = taken && any;
        }
        return taken;
    }
    void Apply() { SceneStateManager::ApplyState(engine); }

    // Returns a reference into the wanted state, so a test sees later commands through it without
    // asking again.
    CharacterModule::PermanentState& Cast() {
        return SceneStateManager::GetState().Permanent<CharacterModule::PermanentState>();
    }
    CharacterModule::ImmediateState& Events() {
        return SceneStateManager::GetState().Immediate<CharacterModule::ImmediateState>();
    }
    std::string EventsJson() { return Events().ToJson().ToJson(); }
    UIModule::ImmediateState& UIEvents() { return SceneStateManager::GetState().Immediate<UIModule::ImmediateState>(); }
    // Turns each call into one line of kind, group and channel, followed by the clip and the fade
    // only when they are set. A stop with a fade of 2 reads "stop BGM music 2", and one without a
    // fade ends at the channel.
    std::vector<std::string> SoundCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : sound->LastCalls()) {
            const char* kind = call.kind == SoundModule::ChannelCall::Kind::STOP  ? "stop"
                               : call.kind == SoundModule::ChannelCall::Kind::ADD ? "add"
                                                                                  : "play";
            calls.push_back(
                fmt::format("{} {} {}{}{}", kind, call.group, call.channel, call.clip.empty() ? "" : " ", call.clip) +
                (call.fade > 0.0f ? " " + FormatNumber(call.fade) : ""));
        }
        return calls;
    }
};

TEST_F(StageModules, EveryRecordReadsBackFromItsJson) {
    // Fills many optional fields on purpose: a field left at its default would look the same after
    // reading even if the reader skipped it.
    ASSERT_TRUE(Offer(R"(characters_animations(pop, fade)
@A enter(casual, smile, posID:left, anim:idle, glasses:on)
@A ignore_permanent(true)
@A effect(sepia)
@A speak(v1, 0.5)
@A change_position(x:3, time:1, animation:walk)
@B enter()
@B animation(wave, count:2)
@B exit
background_fade_time(1)
background(room)
background_set_var(time, night)
background_effect(gray)
camera_effect(character, sepia)
camera_move(x:4, y:5, scale:2, time:3, ease:outquad)
canvas_add(name:cup, type:mug, posID:table, anim:spin, colour:red)
bgm(theme)
bgm_fade_time(2)
ambient(rain)
voice(v)
voice_stop
voice(w)
se(door)
se_stop
content(Mio, Hi)
hide_ui(true)
popup(title:T)
fadeout
flash(r:0.5)
quake(1, v, 2)
video(intro))"));
    // No command sets the video's event; the record still travels.
    SceneStateManager::GetState().Immediate<VideoModule::ImmediateState>().video = "trailer";
    const std::string json = WantedState();
    State read;
    ASSERT_TRUE(read.FromJson(json));
    // Sorts the records by name inside each part, so the order of the modules does not count.
    // Everything inside a record keeps its order and must match exactly.
    const auto sorted = [](const std::string& text) {
        Json tree = Json::Parse(text);
        for (auto& [part, holder] : tree.AsMap()) {
            std::sort(holder.AsMap().begin(), holder.AsMap().end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        return tree.ToJson();
    };
    EXPECT_EQ(sorted(read.ToJson()), sorted(json));
    // Thirteen records: two for each module but the canvas, which keeps no events.
    const Json tree = Json::Parse(json);
    EXPECT_EQ(tree.At("permanent").Size() + tree.At("immediate").Size(), 13u);
}

TEST_F(StageModules, EnterPlacesACharacterWithItsPartsAndSavedValues) {
    ASSERT_TRUE(Offer("characters_animations(appear:pop)\n@A enter(casual, smile, x:100)"));
    const auto* a = Cast().characters.Get("A");
    ASSERT_NE(a, nullptr);
    // The two unnamed words became style and expression, while x went to the location and is not
    // listed as a part.
    EXPECT_EQ(VariablesToJson(a->parts).ToJson(), R"({"style":"casual","expression":"smile"})");
    EXPECT_EQ(a->location.x, 100.0f);
    EXPECT_EQ(a->location.scale, 1.0f);
    // An entrance queues a speak record without a voice, a move that takes no time, and then the
    // appear animation once.
    EXPECT_EQ(EventsJson(), R"({"speak":[{"target":"A","voice":null,"weight":0.0}],"events":[)"
                            R"({"target":"A","location":{"id":null,"x":100.0,"y":0.0,"scale":1.0},"animation":null,)"
                            R"("time":0.0},{"target":"A","animation":"pop","count":1}]})");

    ASSERT_TRUE(Offer("@B enter(anim:idle, flip:true)"));
    const auto* b = Cast().characters.Get("B");
    EXPECT_EQ(b->animation, "idle");
    EXPECT_TRUE(b->animationLoop);
    EXPECT_TRUE(b->flip);
    // Unlike the location keys, anim and flip stay among the parts as well as setting their own
    // fields.
    EXPECT_EQ(VariablesToJson(b->parts).ToJson(), R"({"anim":"idle","flip":"true"})");

    // A saved value named after the character and the part wins over what the script asks for.
    // Calling ignore_permanent without an argument leaves that rule in force; with yes, the
    // script's blue is used.
    play->variables.StringVariables["C.style"] = "red";
    ASSERT_TRUE(Offer("@C enter(style:blue)"));
    EXPECT_EQ(Cast().characters.Get("C")->parts.at("style"), "red");
    ASSERT_TRUE(Offer("@C ignore_permanent\n@C enter(style:blue)"));
    EXPECT_EQ(Cast().characters.Get("C")->parts.at("style"), "red");
    ASSERT_TRUE(Offer("@C ignore_permanent(yes)\n@C enter(style:blue)"));
    EXPECT_EQ(Cast().characters.Get("C")->parts.at("style"), "blue");

    // Entering again keeps the place on the stage; C is still in front.
    ASSERT_TRUE(Offer("@B enter(formal)\n@A to_front\n@A to_front"));
    std::vector<std::string> order;
    for (const auto& [name, character] : Cast().characters.list) {
        order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_FALSE(Cast().characters.Get("B")->animation);
}

TEST_F(StageModules, AnimationsAndMovesQueueEventsUntilAnEndlessOne) {
    ASSERT_TRUE(Offer("@A enter()\n@A change_position(x:5, y:6, scale:2)"));
    // Drops the events of the entrance and the first move, so the lists compared below hold only
    // what the next commands queue. The permanent records stay.
    SceneStateManager::GetState().ClearImmediate();
    // The animation named by after is queued behind the counted one with a count of 0, and it is
    // also the one that stays recorded on the character.
    ASSERT_TRUE(Offer("@A animation(wave, count:2, after:idle)"));
    EXPECT_EQ(Cast().characters.Get("A")->animation, "idle");
    EXPECT_FALSE(Cast().characters.Get("A")->animationLoop);
    EXPECT_EQ(EventsJson(), R"({"speak":[],"events":[{"target":"A","animation":"wave","count":2},)"
                            R"({"target":"A","animation":"idle","count":0}]})");

    SceneStateManager::GetState().ClearImmediate();
    // The second move names only x. It drops the place name and keeps y at 6 and the scale at 2
    // from the earlier position, while the first event still holds its own target and time.
    ASSERT_TRUE(Offer("@A change_position(posID:left, time:0.5)\n@A change_position(x:300)"));
    const auto* a = Cast().characters.Get("A");
    EXPECT_FALSE(a->location.id);
    EXPECT_EQ(a->location.x, 300.0f);
    EXPECT_EQ(a->location.y, 6.0f);
    EXPECT_EQ(a->location.scale, 2.0f);
    ASSERT_EQ(Events().events.size(), 2u);
    EXPECT_EQ(Events().events[0].location.id, "left");
    EXPECT_EQ(Events().events[0].time, 0.5f);

    SceneStateManager::GetState().ClearImmediate();
    // Without a count, dance runs endlessly and closes the queue. The bow and the move are still
    // taken as commands, but they add no event, and the recorded animation and x stay as they
    // were.
    ASSERT_TRUE(Offer("@A animation(dance)\n@A animation(bow, count:1)\n@A change_position(x:1, time:1)"));
    EXPECT_EQ(Cast().characters.Get("A")->animation, "dance");
    EXPECT_TRUE(Cast().characters.Get("A")->animationLoop);
    EXPECT_EQ(Cast().characters.Get("A")->location.x, 300.0f);
    ASSERT_EQ(Events().events.size(), 1u);

    // Commands on a character that is not on the stage are taken and change nothing; unknown words go on.
    const std::string before = WantedState();
    // The last command names no effect, and A has none, so it changes nothing either.
    EXPECT_TRUE(Offer("@Z animation(x)\n@Z change_outfit(red)\n@Z flip(true)\n@Z to_front\n@A effect"));
    EXPECT_EQ(WantedState(), before);
    EXPECT_FALSE(Offer("@A dance(x)"));
}

TEST_F(StageModules, ExitWithADisappearAnimationOrAnEnterRightAfterIt) {
    ASSERT_TRUE(Offer("characters_animations(disappear:fade)\n@A enter()\n@B enter()"));
    // Puts both characters on the stage first, so the exit below concerns one that is already
    // shown.
    Apply();
    // The exit discards the queued loop and leaves the disappear animation, played once, followed
    // by the disappearance itself.
    ASSERT_TRUE(Offer("@A animation(loop)\n@A exit"));
    EXPECT_EQ(EventsJson(), R"({"speak":[],"events":[{"target":"A","animation":"fade","count":1},{"target":"A"}]})");
    // This list runs from the newest event to the oldest, so the disappearance comes first.
    const auto reversed = Events().GetEventsR("A");
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_EQ(reversed[0]->kind, CharacterModule::Event::Kind::DISAPPEAR);
    // The wanted record goes at the command, before any application; only the events still speak
    // of A.
    EXPECT_FALSE(Cast().characters.Get("A"));

    // Coming back before the application keeps the character, and nothing removes it any more.
    ASSERT_TRUE(Offer("@A enter(casual)"));
    EXPECT_FALSE(Events().HasEventWithType("A", CharacterModule::Event::Kind::DISAPPEAR));
    EXPECT_FALSE(Events().HasEventWithType("A", CharacterModule::Event::Kind::ANIMATION));
    Apply();
    // This reference is used again after the next application, so it relies on the applied record
    // being updated in place.
    const auto& shown = SceneStateManager::GetAppliedState()->Permanent<CharacterModule::PermanentState>();
    ASSERT_NE(shown.characters.Get("A"), nullptr);
    EXPECT_EQ(shown.characters.Get("A")->parts.at("style"), "casual");
    EXPECT_TRUE(characters->IsReady());

    ASSERT_TRUE(Offer("exit_characters"));
    Apply();
    // No time has run since the application: the applied records go at once and do not wait for
    // the disappear animation.
    EXPECT_EQ(shown.characters.Count(), 0);
}

TEST_F(StageModules, ApplyingKeepsTheAppliedRecordsEqualToTheWantedOnes) {
    // The argument of flip is no truth value here, and the flag still ends up set.
    ASSERT_TRUE(Offer("@A enter(casual, smile, x:1, glasses:on)\n@A flip(x)\n@A effect(sepia)"));
    Apply();
    const auto& shown = SceneStateManager::GetAppliedState()->Permanent<CharacterModule::PermanentState>();
    // Comparing the JSON covers all fields that a character writes, so one that the application
    // forgot to copy would show as a difference.
    EXPECT_EQ(shown.characters.Get("A")->ToJson(), Cast().characters.Get("A")->ToJson());
    EXPECT_TRUE(shown.characters.Get("A")->flip);

    // A new entrance without a part takes that part off.
    ASSERT_TRUE(Offer("@A enter(formal)\n@A change_parts(hat:red, plain)"));
    Apply();
    EXPECT_EQ(VariablesToJson(shown.characters.Get("A")->parts).ToJson(), R"({"style":"formal","hat":"red"})");
    EXPECT_EQ(shown.characters.Get("A")->effect, std::nullopt);

    // Names are kept once and an empty name is ignored, so three calls leave one entry. That entry
    // alone keeps the manager busy until Force clears it.
    characters->AddToWait("A");
    characters->AddToWait("A");
    characters->AddToWait("");
    EXPECT_EQ(characters->WaitingFor(), std::vector<std::string>{"A"});
    EXPECT_TRUE(SceneStateManager::Busy());
    characters->Force(false);
    EXPECT_FALSE(SceneStateManager::Busy());
}

TEST_F(StageModules, PermanentVariablesGoStraightIntoTheSave) {
    // No application is needed, as the value is written while the command is taken. Without a
    // value nothing is saved, hence the single entry.
    ASSERT_TRUE(Offer("@A permanent_var(style, red)\n@A permanent_var(hat)"));
    EXPECT_EQ(play->variables.StringVariables["A.style"], "red");
    EXPECT_EQ(play->variables.StringVariables.size(), 1u);
    // With no save loaded the command is still taken, but the stored red stays.
    play->loaded = false;
    ASSERT_TRUE(Offer("@A permanent_var(style, blue)"));
    EXPECT_EQ(play->variables.StringVariables["A.style"], "red");
}

TEST_F(StageModules, ABackgroundFadesThroughBlackToWhatIsWantedAtTheApplication) {
    // A fade time of 1 gives half a second to each direction. Nothing was shown before, so there
    // is no fade out: A appears at once in black and brightens.
    ASSERT_TRUE(Offer("background_fade_time(1)\nbackground(A)\nbackground_set_var(time, night)"));
    Apply();
    EXPECT_EQ(background->GetFadeState(), BackgroundModule::FadeState::FADE_IN);
    EXPECT_EQ(background->Shown().type, "A");
    EXPECT_EQ(background->ShownColor().r, 0.0f);
    EXPECT_TRUE(SceneStateManager::Busy());
    // A quarter of a second is half of the fade in, so the colour is near 0.5; the tolerance
    // leaves room for whole frames.
    RunSeconds(0.25);
    EXPECT_NEAR(background->ShownColor().r, 0.5f, 0.04f);
    RunSeconds(0.3);
    EXPECT_TRUE(background->IsReady());
    EXPECT_EQ(background->ShownColor().r, 1.0f);
    EXPECT_EQ(background->Shown().variants.at("time"), "night");

    // The later background of the batch makes no fade of its own, yet the fade must end on it.
    ASSERT_TRUE(Offer("background(B)\nbackground_fade_time(0)\nbackground(C)"));
    Apply();
    EXPECT_EQ(background->GetFadeState(), BackgroundModule::FadeState::FADE_OUT);
    EXPECT_EQ(background->Shown().type, "A");
    RunSeconds(0.25);
    EXPECT_NEAR(background->ShownColor().r, 0.5f, 0.04f);
    RunSeconds(0.3);
    EXPECT_EQ(background->GetFadeState(), BackgroundModule::FadeState::FADE_IN);
    EXPECT_EQ(background->Shown().type, "C");
    RunSeconds(0.5);
    EXPECT_TRUE(background->IsReady());
    EXPECT_EQ(background->Shown().type, "C");
    // A new type starts without the variants of the one before it.
    EXPECT_FALSE(background->Shown().variants.contains("time"));

    // The same type again makes no fade, even with a fade time; no name takes the background away.
    ASSERT_TRUE(Offer("background_fade_time(2)\nbackground(C)\nbackground_set_var(, x)"));
    EXPECT_FALSE(SceneStateManager::GetState().Immediate<BackgroundModule::ImmediateState>().fade);
    ASSERT_TRUE(Offer("background_fade_time(0)\nbackground"));
    Apply();
    EXPECT_TRUE(background->IsReady());
    EXPECT_FALSE(background->Shown().type);

    ASSERT_TRUE(Offer("background(D)"));
    Apply();
    background->Force(true);
    EXPECT_TRUE(background->IsReady());
    EXPECT_EQ(background->Shown().type, "D");
    EXPECT_EQ(background->ShownColor().r, 1.0f);
}

TEST_F(StageModules, TheCameraEasesItsScaleGeometricallyAndJumpsWithoutATime) {
    ASSERT_TRUE(Offer("camera_move(100, 0)"));
    Apply();
    EXPECT_TRUE(camera->IsReady());
    EXPECT_EQ(camera->CameraLocation().x, 100.0f);

    // The target x is where the camera already stands, so only the scale moves. After one of the
    // two seconds it is 1 * 4^0.5 = 2, where a linear step would give 2.5.
    ASSERT_TRUE(Offer("camera_move(x:100, scale:4, time:2)"));
    Apply();
    EXPECT_FALSE(camera->IsReady());
    EXPECT_EQ(camera->CameraLocation().scale, 1.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(camera->CameraLocation().scale, 2.0f, 0.05f);
    // Running slightly past the end lets the move finish, after which the scale is exactly 4.
    RunSeconds(1.05);
    EXPECT_TRUE(camera->IsReady());
    EXPECT_EQ(camera->CameraLocation().scale, 4.0f);
    // The event keeps its duration; the running move counted its own progress.
    EXPECT_FALSE(SceneStateManager::GetState().Immediate<CameraModule::ImmediateState>().move);

    // Keys left out do not mean the current place: the target is the default location, so this
    // move leads from scale 4 back to 1.
    ASSERT_TRUE(Offer("camera_move(time:1)"));
    const auto& move = SceneStateManager::GetState().Immediate<CameraModule::ImmediateState>().move;
    ASSERT_TRUE(move);
    EXPECT_EQ(move->to.ToJson(), Location().ToJson());
    EXPECT_EQ(move->from.scale, 4.0f);
    EXPECT_EQ(move->time, 1.0f);
    Apply();
    // Forcing ends the move on its target instead of leaving the camera part of the way there.
    camera->Force(true);
    EXPECT_TRUE(camera->IsReady());
    EXPECT_EQ(camera->CameraLocation().scale, 1.0f);

    auto& wanted = SceneStateManager::GetState().Permanent<CameraModule::PermanentState>();
    ASSERT_TRUE(Offer("camera_effect(character, sepia)"));
    EXPECT_EQ(wanted.effectCamera, "character");
    EXPECT_EQ(wanted.effect, "sepia");
    // Naming a camera without an effect clears both fields, so no camera stays recorded without an
    // effect.
    ASSERT_TRUE(Offer("camera_effect(background)"));
    EXPECT_FALSE(wanted.effectCamera);
    EXPECT_FALSE(wanted.effect);
    EXPECT_FALSE(Offer("camera_zoom(2)"));
}

TEST_F(StageModules, CanvasObjectsAreAddedReplacedOrderedAndRemovedByName) {
    auto& objects = SceneStateManager::GetState().Permanent<CanvasModule::PermanentState>().objects;
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& [name, object] : objects.list) {
            found.push_back(name);
        }
        return found;
    };
    // Without a name the type serves as the name. Unnamed values are read as name, type, x and y.
    ASSERT_TRUE(Offer("canvas_add(type:lamp)\ncanvas_add(cup, mug, 3, 4)\ncanvas_add(name:vase, type:vase, glow:on)"));
    EXPECT_EQ(names(), (std::vector<std::string>{"lamp", "cup", "vase"}));
    EXPECT_EQ(objects.Get("cup")->location.y, 4.0f);
    EXPECT_EQ(objects.Get("vase")->variants.at("glow"), "on");

    // Adding under a known name replaces the object but keeps its place in the order. A variable
    // without a value and an object that does not exist are taken and change nothing.
    ASSERT_TRUE(
        Offer("canvas_add(name:lamp, type:lamp2, anim:flicker)\ncanvas_set_var(lamp, lit)\n"
              "canvas_set_var(lamp, colour:red)\ncanvas_set_var(ghost, a:b)"));
    EXPECT_EQ(names(), (std::vector<std::string>{"lamp", "cup", "vase"}));
    EXPECT_EQ(objects.Get("lamp")->type, "lamp2");
    EXPECT_TRUE(objects.Get("lamp")->animationLoop);
    EXPECT_EQ(VariablesToJson(objects.Get("lamp")->variants).ToJson(), R"({"colour":"red"})");

    // The first name is the back and the second the front, so lamp moves from the start to right
    // behind vase.
    ASSERT_TRUE(Offer("canvas_reorder(vase, lamp)"));
    EXPECT_EQ(names(), (std::vector<std::string>{"cup", "vase", "lamp"}));
    // Starting from cup, vase, lamp, the first command puts lamp at the start and the second puts
    // cup at the end. A single unnamed word moves nothing.
    ASSERT_TRUE(Offer("canvas_reorder(back:lamp)\ncanvas_reorder(front:cup)\ncanvas_reorder(vase)"));
    EXPECT_EQ(names(), (std::vector<std::string>{"lamp", "vase", "cup"}));

    const struct {
        std::string_view command;
        bool loop;
    } animations[] = {{"canvas_animation(cup, spin)", true},
                      {"canvas_animation(cup, spin, false)", false},
                      {"canvas_animation(cup, spin, TRUE)", true},
                      {"canvas_animation(cup, spin, maybe)", false}};
    // The animation loops when the third value is missing; a word that is not a truth value turns
    // looping off.
    for (const auto& [command, loop] : animations) {
        ASSERT_TRUE(Offer(command));
        EXPECT_EQ(objects.Get("cup")->animation, "spin");
        EXPECT_EQ(objects.Get("cup")->animationLoop, loop) << command;
    }

    Apply();
    // A middle object changes type: the applied list follows the wanted order again.
    ASSERT_TRUE(Offer("canvas_add(name:vase, type:urn)"));
    Apply();
    const auto& shown = SceneStateManager::GetAppliedState()->Permanent<CanvasModule::PermanentState>().objects;
    EXPECT_EQ(shown.ToJson(), objects.ToJson());

    // Adding without a type takes the object of that name away, and removing without a name does
    // nothing, so only vase is left.
    ASSERT_TRUE(Offer("canvas_add(name:cup)\ncanvas_remove(lamp)\ncanvas_remove()"));
    EXPECT_EQ(names(), std::vector<std::string>{"vase"});
    ASSERT_TRUE(Offer("canvas_clear"));
    Apply();
    EXPECT_EQ(shown.Count(), 0);
}

TEST_F(StageModules, SoundPlaysAndStopsNamedChannels) {
    // Each step starts from what the steps before it left playing. That is why the same music
    // again gives no call, and why an effect queued before se_stop is dropped while the one after
    // it is added. The default fade is 0.5, also when the given time is unreadable.
    const struct {
        std::string_view commands;
        std::vector<std::string> calls;
    } steps[] = {
        {"bgm(theme)\nambient(rain)", {"play SFX ambient rain 0.5", "play BGM music theme 0.5"}},
        {"bgm(theme)", {}},
        {"voice(v1)\nvoice(v2)", {"stop VOICE voice", "add VOICE voice v1", "add VOICE voice v2"}},
        {"se(a)\nse_stop\nse(b)", {"stop SFX sfx", "add SFX sfx b"}},
        {"voice(v3)\nvoice_stop", {"stop BGM music", "stop VOICE voice"}},
        // The music stays recorded as playing after a voice stop.
        {"bgm(theme)", {}},
        {"bgm_fade_time(2)\nbgm", {"stop BGM music 2"}},
        {"bgm_fade_time(x)\nbgm(night)\nambient()", {"stop SFX ambient", "play BGM music night 0.5"}},
        {"voice()\nse()", {}},
        // What does not load is silence: the music stops, the effect is skipped.
        {"bgm(missing)\nse(missing)", {"stop BGM music 0.5"}},
        // An ambience that does not load stops at once, without the fade that it would have come in with.
        {"ambient(rain)", {"play SFX ambient rain 0.5"}},
        {"ambient(missing)", {"stop SFX ambient"}},
    };
    // Registers the clips that can load; the name missing is left out so that loading it fails.
    for (const std::string name : {"theme", "rain", "night", "v1", "v2", "v3", "a", "b"}) {
        resources->AddTone(name, 0.5);
    }
    for (const auto& [commands, calls] : steps) {
        ASSERT_TRUE(Offer(commands));
        Apply();
        EXPECT_EQ(SoundCalls(), calls) << commands;
    }
}

TEST_F(StageModules, TheTextBoxAndScreenEffectsFollowTheWantedState) {
    ASSERT_TRUE(Offer("content(Mio, Hi)"));
    Apply();
    ASSERT_TRUE(Offer("content(Mio, Hi)"));
    Apply();
    EXPECT_EQ(story->texts, std::vector<std::string>{"Hi"});
    // The same line twice restarts the text at both applications, but the text itself is set and
    // shown only once.
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "RestartText"), 2);
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "ShowText"), 1);
    // Both markers take the player's name as it is, markers of its own included.
    play->playerName = "Rin [namae]";
    // A single pass replaces both markers; replacing inside the inserted name as well would expand
    // its own marker again.
    ASSERT_TRUE(Offer("content(Mio, [name] and [namae])"));
    Apply();
    EXPECT_EQ(story->texts.back(), "Rin [namae] and Rin [namae]");

    const struct {
        std::string_view command;
        bool hidden;
    } hides[] = {{"hide_text", true}, {"hide_text(false)", false}, {"hide_text(TRUE)", true}, {"hide_text(x)", false}};
    for (const auto& [command, hidden] : hides) {
        ASSERT_TRUE(Offer(command));
        EXPECT_EQ(SceneStateManager::GetState().Permanent<UIModule::PermanentState>().textHidden, hidden) << command;
    }
    ASSERT_TRUE(Offer("hide_ui"));
    EXPECT_TRUE(log.Contains("hide_ui.args[0]:NO_ARG_0"));
    EXPECT_TRUE(log.Contains("hide_ui.uiHidden:True"));

    // With only a first argument the quake keeps all its defaults, duration included. Direction
    // words are case-sensitive, so V stays horizontal while v is vertical, and unreadable numbers
    // fall back to 0.3.
    const struct {
        std::string_view command;
        UIModule::QuakeType type;
        float duration;
        float strength;
    } quakes[] = {
        {"quake(1)", UIModule::QuakeType::HORIZONTAL, 0.3f, 0.3f},
        {"quake(1, V, 2)", UIModule::QuakeType::HORIZONTAL, 1.0f, 2.0f},
        {"quake(1, vertical, 2)", UIModule::QuakeType::PORTRAIT, 1.0f, 2.0f},
        {"quake(long, v, hard)", UIModule::QuakeType::PORTRAIT, 0.3f, 0.3f},
    };
    for (const auto& [command, type, duration, strength] : quakes) {
        ASSERT_TRUE(Offer(command));
        ASSERT_TRUE(UIEvents().quake);
        EXPECT_EQ(UIEvents().quake->type, type) << command;
        EXPECT_EQ(UIEvents().quake->duration, duration) << command;
        EXPECT_EQ(UIEvents().quake->strength, strength) << command;
    }

    // The hide_ui above has not been applied yet, so its call arrives after this clearing and
    // comes first in the list below.
    story->calls.clear();
    // A colour part left out is 1, while one that cannot be read is 0: flash(r:x) gives 0,1,1.
    for (const std::string_view command : {"flash", "flash(r:1, g:0, b:0)", "flash(1, 0.5)", "flash(r:x)"}) {
        ASSERT_TRUE(Offer(command));
        Apply();
    }
    ASSERT_TRUE(Offer("fadein"));
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Fade:in:0.5"), 0);
    Apply();
    // The editor keeps the jump as a call, which only shows a notice.
    ASSERT_TRUE(Offer("fadeout\njump_to_chapter(ep)", {.editorMode = true}));
    EXPECT_TRUE(SceneStateManager::IsApplyRequested());
    Apply();
    // The jump's message is sent while the command is taken, but the fade waits for the
    // application, so the message comes first although fadeout stands before it in the script.
    EXPECT_EQ(story->calls, (std::vector<std::string>{
                                "HideUI", "Flash:1,1,1", "Flash:1,0,0", "Flash:1,0.5,1", "Flash:0,1,1", "Fade:in:0.5",
                                "Message:DEBUG:Jumped to episode 'ep' chapter 'unknow'", "Fade:out:0.5"}));
    EXPECT_FALSE(ui->IsReady());
    ui->Force(false);
    EXPECT_TRUE(ui->IsReady());
}

TEST_F(StageModules, SpeakersShowTheirNicknamesFromTheCanvasTable) {
    auto resources = std::make_shared<MemoryResources>();
    resources->files["canvas"] = R"(<canvas><character name="K" nickname="[name]'s friend"/>)"
                                 R"(<character name="L" nickname=""/></canvas>)";
    content::ResourcesProvider::SetProvider(resources);
    // K shows its nickname with the player's name filled in, L has an empty one and keeps its own
    // name, and no speaker gives an empty name.
    for (const std::string_view speaker : {"K", "L", ""}) {
        ASSERT_TRUE(Offer(fmt::format("content({}, x)", speaker)));
        Apply();
    }
    EXPECT_EQ(story->calls[0], "Speaker:Mio's friend");
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Speaker:L"), 1);
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Speaker:"), 1);

    // Damaged text is read as no table at all, the next time the module starts.
    resources->files["canvas"] = "<canvas><character";
    // Starting again reads the damaged table, after which K has no nickname and shows its plain
    // name.
    ui->Init();
    ASSERT_TRUE(Offer("content(K, y)"));
    Apply();
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Speaker:K"), 1);
}

TEST_F(StageModules, VideosStartOncePerNameAsFileUrls) {
    content::ResourcesProvider::SetProvider(std::make_shared<MemoryResources>());
    ASSERT_TRUE(Offer("video(intro)"));
    Apply();
    EXPECT_EQ(SceneStateManager::GetAppliedState()->Permanent<VideoModule::PermanentState>().video, "intro");
    const Handle<VideoModule> video = VideoModule::Instance();
    EXPECT_EQ(video->PlayingPath(), "file:///drama/intro");
    // Only the last word of a batch counts: outro comes after the stop and plays, while in the
    // next batch the stop comes last and leaves nothing playing.
    ASSERT_TRUE(Offer("video(intro)\nstopVideo\nvideo(outro)"));
    Apply();
    EXPECT_EQ(video->PlayingPath(), "file:///drama/outro");
    ASSERT_TRUE(Offer("video(credits)\nstopVideo"));
    Apply();
    EXPECT_EQ(video->PlayingPath(), "");
    // A video command without a name clears the wanted video, as a stop does.
    ASSERT_TRUE(Offer("video(x)\nvideo"));
    Apply();
    EXPECT_EQ(video->PlayingPath(), "");
}

TEST_F(StageModules, MetricsCountOneRecordPerRealPickAndSurveysOpenAtOnce) {
    // No pick has been made yet, so this choice is taken but not recorded.
    ASSERT_TRUE(Offer("metrics(choice, a)"));
    play->choiceMade = true;
    // The pick is used up by b, so c is not counted. The capitalised Choice is another key and
    // needs no pick; seen is recorded with an empty value, and a call without arguments records
    // nothing.
    ASSERT_TRUE(Offer("metrics(choice, b)\nmetrics(choice, c)\nmetrics(Choice, d)\nmetrics(seen)\nmetrics"));
    EXPECT_EQ(play->metrics, (std::vector<std::string>{"choice=b", "Choice=d", "seen="}));
    play->loaded = false;
    ASSERT_TRUE(Offer("metrics(seen)"));
    EXPECT_EQ(play->metrics.size(), 3u);

    // Surveys reach the story without an application, and values left out arrive as null. The
    // achievement command is taken but makes no call to the story.
    ASSERT_TRUE(Offer("survey(Rate us, How was it?)\nsurvey(param:p1)\nunlock_achievement(any, thing)"));
    EXPECT_EQ(story->calls, (std::vector<std::string>{"Survey:Rate us:How was it?:null", "Survey:null:null:p1"}));
    EXPECT_FALSE(Offer("no_such_word"));
}

}  // namespace
}  // namespace quillora::test
