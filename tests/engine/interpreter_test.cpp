/*
 * Runs short scripts through a CommandThread and checks the texts, stage, saves and line history
 * that come out. Command ids count from 1 down the script; options and the end of a block take ids
 * too, and the tests use them as start points and expected records. Start prepares a script,
 * optionally at a later id, and its lines stay hidden until Run; Tap, Pick and RunFrames then move
 * it on. The story and play records outlast a single script, so tests that run several clear them
 * or expect the earlier entries as well. A thread that is still alive is destroyed, and a frame
 * run, before the next script starts.
 */
#include <gtest/gtest.h>

#include "story_test.h"

namespace quillora::test {
namespace {

using Interpreter = StoryTest;

/// The state's records in name order: holders list them in the order in which they were first touched.
std::string Normalized(const std::string& state) {
    Json tree = Json::Parse(state);
    // Only the records directly inside a holder are sorted; the order of the holders and of
    // anything deeper still counts in a comparison.
    for (auto& [part, holder] : tree.AsMap()) {
        std::sort(holder.AsMap().begin(), holder.AsMap().end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return tree.ToJson();
}

constexpr std::string_view TWO_LINES = R"(background(room)
@Mio enter(casual, smile)
(Mio)Hello.
(Mio)Bye.)";

TEST_F(Interpreter, PlaysTapByTapAndReportsTheEndOnce) {
    Start(TWO_LINES);
    EXPECT_TRUE(thread->IsReadyToPlay());
    RunFrames(10);
    // The stage is set before Run, the line waits for it.
    EXPECT_TRUE(story->texts.empty());
    EXPECT_EQ(background->Shown().type, "room");

    thread->Run();
    RunFrames(1);
    EXPECT_EQ(story->texts, std::vector<std::string>{"Hello."});
    EXPECT_EQ(background->Shown().type, "room");
    EXPECT_EQ(thread->GetStatus(), CommandThread::Status::WAITING);
    // The save names the line being waited on: background is 1, enter is 2 and Hello is 3.
    EXPECT_EQ(play->saves, std::vector<int>{3});

    // A tap on a line that is still typing only completes it, so each line here takes two taps. A
    // line enters the history when it is left, not when it is shown.
    Tap();
    EXPECT_EQ(story->calls.back(), "CompleteTyping");
    EXPECT_EQ(story->texts.size(), 1u);
    Tap();
    EXPECT_EQ(story->texts.back(), "Bye.");
    EXPECT_EQ(play->history, std::vector<int>{3});
    Tap();
    Tap();
    RunFrames(5);
    EXPECT_EQ(play->calls, std::vector<std::string>{"EndChapter(false)"});
    // The handle turns false once the chapter has ended, and the extra frames above must not
    // report the end again.
    EXPECT_FALSE(thread);
    EXPECT_EQ(play->history, (std::vector<int>{3, 4}));
}

TEST_F(Interpreter, ResumesOnTheSameLineWithTheSameStage) {
    constexpr std::string_view script = R"(bgm(theme)
se(door)
set_expression(count = count + 1)
(A)Start.
choice
{
Left
{
background(forest)
@A enter(casual)
(A)In the forest.
se(bird)
(A)Still here.
}
Right
{
background(city)
(A)In the city.
}
}
(A)After.)";
    for (const std::string name : {"theme", "door", "bird"}) {
        resources->AddTone(name, 0.5);
    }
    Play(script);
    // With typing switched off, one tap moves on instead of completing the line.
    story->typing = false;
    Tap();
    Pick(0);
    EXPECT_EQ(LastText(), "In the forest.");
    story->typing = false;
    Tap();
    ASSERT_EQ(LastText(), "Still here.");
    ASSERT_EQ(thread->CommandId(), 11);
    // Both the wanted and the applied state are kept for comparison, because the resumed thread
    // has to rebuild them from the script alone.
    const std::string wanted = Normalized(WantedState());
    const std::string applied = Normalized(SceneStateManager::GetAppliedState()->ToJson());
    EXPECT_EQ(play->variables.Get("count"), 1.0f);

    RestartApp();
    // The play record survives the restart, so the ids of the first run have to be removed.
    play->history.clear();
    Start(script, 11);
    EXPECT_TRUE(story->texts.empty());
    thread->Run();
    RunFrames(1);
    EXPECT_EQ(story->texts, std::vector<std::string>{"Still here."});
    EXPECT_EQ(Normalized(WantedState()), wanted);
    EXPECT_EQ(Normalized(SceneStateManager::GetAppliedState()->ToJson()), applied);
    EXPECT_EQ(background->Shown().type, "forest");
    std::vector<std::string> clips;
    for (const auto& call : sound->LastCalls()) {
        clips.push_back(call.clip);
    }
    // The door was heard long ago; the bird belongs to this line.
    EXPECT_EQ(clips, (std::vector<std::string>{"theme", "bird"}));
    // Fast-forward passes set_expression without running it, or count would now be 2.
    EXPECT_EQ(play->variables.Get("count"), 1.0f);
    // The lines passed again are recorded again; the story log drops the repeats.
    EXPECT_EQ(play->history, (std::vector<int>{4, 9}));
}

TEST_F(Interpreter, AResumeAfterAChoiceKeepsThePlayersPickAndItsRoute) {
    constexpr std::string_view script = R"(choice
{
Red
{
@A permanent_var(style, red)
}
Blue
{
@A permanent_var(style, blue)
jump_to_episode_end
}
}
@A enter(casual)
(A)Dressed.)";
    Play(script);
    Pick(0);
    ASSERT_EQ(LastText(), "Dressed.");
    EXPECT_EQ(play->variables.StringVariables["A.style"], "red");

    RestartApp();
    play->calls.clear();
    // Id 9 is the line after the whole block. Fast-forward must run neither option: Blue would
    // overwrite the style and record an EndChapter call.
    Play(script, 9);
    EXPECT_EQ(LastText(), "Dressed.");
    EXPECT_TRUE(play->calls.empty());
    EXPECT_EQ(play->variables.StringVariables["A.style"], "red");
    const auto* dressed =
        SceneStateManager::GetState().Permanent<CharacterModule::PermanentState>().characters.Get("A");
    ASSERT_NE(dressed, nullptr);
    EXPECT_EQ(dressed->parts.at("style"), "red");
}

TEST_F(Interpreter, AJumpOutOfTheChapterEndsTheRoutineAtOnce) {
    // No Run is needed here: a jump out of the chapter takes effect during the preparation.
    Start("jump_to_chapter(ep2, ch1)\nbgm(after)");
    RunFrames(3);
    EXPECT_EQ(play->calls, std::vector<std::string>{"JumpToChapter(ep2,ch1)"});
    EXPECT_FALSE(thread);

    Start("jump_to_episode_end\nbgm(after)");
    RunFrames(3);
    // The argument is true for a jump to the episode's end and false when a script simply runs
    // out.
    EXPECT_EQ(play->calls, (std::vector<std::string>{"JumpToChapter(ep2,ch1)", "EndChapter(true)"}));
}

TEST_F(Interpreter, AJumpBackPastTheStartIdPlaysTheLinesAgain) {
    Play(R"(jump_label(top)
(A)first
set_expression(n = n + 1)
(A)second
if(n < 2)
{
jump_to(top)
}
(A)done)",
         4);
    // The start id is 4, and the set_expression before it is passed without counting, so n is
    // still 0 here. The two jumps back then raise it to 1 and 2. Lines with ids below 4 must play
    // normally after a jump, since fast-forward is over once the start id has been reached.
    EXPECT_EQ(story->texts, std::vector<std::string>{"second"});
    // The limit on taps keeps a loop in the script from hanging the test.
    for (int taps = 0; taps < 12 && thread; ++taps) {
        story->typing = false;
        Tap();
    }
    EXPECT_EQ(story->texts, (std::vector<std::string>{"second", "first", "second", "first", "second", "done"}));
    EXPECT_EQ(play->variables.Get("n"), 2.0f);
}

TEST_F(Interpreter, FastForwardResolvesBlocksByTheStartId) {
    constexpr std::string_view script = R"((A)before
choice
{
One
{
(A)one a
(A)one b
}
Two
{
(A)two a
(A)two b
}
}
if(1)
{
(A)in if
}
jump_to(skip)
(A)after jump
jump_label(skip)
(A)last)";
    // 1 before, 2 choice, 3 One, 4 one a, 5 one b, 6 Two, 7 two a, 8 two b, 9 end, 10 if, 11 branch, 12 in if,
    // 13 end, 14 jump_to, 15 after jump, 16 label, 17 last.
    const struct {
        // Inside an option's block, the id alone decides which option is entered. For 15, the jump
        // at 14 must not be followed, as it would skip the line asked for.
        int start;
        std::string_view shown;
    } cases[] = {
        {8, "two b"},
        {5, "one b"},
        {15, "after jump"},
        {17, "last"},
    };
    for (const auto& [start, shown] : cases) {
        story->texts.clear();
        Play(script, start);
        EXPECT_EQ(LastText(), shown) << start;
        // The thread still waits on its line, so it is removed, and a frame run, before the next
        // case.
        Destroy(thread->Owner());
        RunFrames(1);
    }

    // On an option's own id the command before the block runs once more in fast-forward, and the menu opens anew.
    story->texts.clear();
    play->history.clear();
    play->saves.clear();
    Play(script, 6);
    // The line before the menu stands in the text box behind it, but nobody waited on it.
    EXPECT_EQ(story->texts, std::vector<std::string>{"before"});
    EXPECT_TRUE(play->saves.empty());
    EXPECT_EQ(play->history, (std::vector<int>{1, 1}));
    ASSERT_NE(story->question, nullptr);
    EXPECT_EQ(story->question->Id, 2);
    // Picks count from 0, so this takes Two, although One comes first in the menu.
    Pick(1);
    EXPECT_EQ(LastText(), "two a");
}

TEST_F(Interpreter, LoadAndStopShowsOneCommandAndStops) {
    Object& child = Object::Create("preview", engine->Owner());
    thread = child.AddComponent<CommandThread>();
    thread->Init(engine, "bgm(a)\nbackground(b)\nbgm(c)\n(A)x", 2);
    // Command 1 is fast-forwarded so that its music is in the state, command 2 is shown, and
    // command 3 must not run: the music stays "a" while the id already stands at 3.
    thread->LoadAndStop(2);
    thread->Run();
    RunFrames(3);
    EXPECT_EQ(background->Shown().type, "b");
    EXPECT_EQ(SceneStateManager::GetAppliedState()->Permanent<SoundModule::PermanentState>().bgm, "a");
    EXPECT_TRUE(story->texts.empty());
    EXPECT_EQ(thread->GetStatus(), CommandThread::Status::PLAYING);
    EXPECT_EQ(thread->CommandId(), 3);
    EXPECT_TRUE(play->calls.empty());
}

TEST_F(Interpreter, AChoiceThatOpensTheScriptCanBeResumedOnAnOption) {
    // Id 2 is the option One, and no command stands before the choice to start again from. The
    // menu must still open.
    Play("choice\n{\nOne\n{\n(A)one\n}\nTwo\n}", 2);
    ASSERT_NE(story->question, nullptr);
    EXPECT_FALSE(thread->IsEnd());
    Pick(0);
    EXPECT_EQ(LastText(), "one");
}

TEST_F(Interpreter, ChoicesAreAnsweredWithoutSavingAndRestartWhenAsked) {
    // The fake menu answers with option 1 from within the call that opens it.
    story->pickAtOnce = 1;
    Play("choice\n{\nOne\nTwo\n{\n(A)two\nchoice_restart\n}\n}\n(A)after");
    // The menu picked before it returned, and the story did not hang on it.
    EXPECT_EQ(LastText(), "two");
    // The choice itself, id 1, is not saved; the first save is the line inside Two, id 4.
    EXPECT_EQ(play->saves, std::vector<int>{4});
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Question"), 1);
    // The restarted menu is answered with One, which has no block, so the story goes straight on
    // to the line after the choice.
    story->pickAtOnce = 0;
    story->typing = false;
    Tap();
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Question"), 2);
    EXPECT_EQ(LastText(), "after");
    EXPECT_EQ(std::count(play->calls.begin(), play->calls.end(), "AutoStop"), 2);

    Destroy(thread->Owner());
    RunFrames(1);
    // A choice without options opens no menu to wait on and is passed over.
    Play("choice\n{\n}\n(A)after empty");
    EXPECT_EQ(LastText(), "after empty");
}

TEST_F(Interpreter, TerminatingEndsEveryWait) {
    // Starts a script, lets setUp bring it to the wait under test, and terminates it there. The
    // result is read before the owner is destroyed, because the thread goes with it.
    const auto terminates = [&](std::string_view script, auto setUp) {
        Start(script);
        setUp();
        RunFrames(2);
        thread->Terminate();
        RunFrames(2);
        const bool stopped = thread->IsTerminated();
        Destroy(thread->Owner());
        RunFrames(1);
        return stopped;
    };
    EXPECT_TRUE(terminates("(A)x", [] {}));
    // A line that was never shown stays out of the story log; one the player saw goes in.
    EXPECT_TRUE(play->history.empty());
    // Nor does a stop before Run wait out a timed wait, or raise a counter that the player never reached.
    EXPECT_TRUE(terminates("wait(5)", [] {}));
    EXPECT_TRUE(terminates("set_expression(n = 1)", [] {}));
    EXPECT_EQ(play->variables.Get("n"), 0.0f);
    EXPECT_TRUE(terminates("(A)x", [&] { thread->Run(); }));
    EXPECT_EQ(play->history, std::vector<int>{1});
    EXPECT_TRUE(terminates("choice\n{\nOne\nTwo\n}", [&] { thread->Run(); }));
    EXPECT_TRUE(terminates("choice(objects)\n{\nlamp\n}", [&] { thread->Run(); }));
    // Without a name the first line waits behind the name prompt, a wait of its own. The line is
    // never shown, so the history keeps just the 1 from the earlier case.
    play->playerName = "";
    story->texts.clear();
    EXPECT_TRUE(terminates("(A)x", [&] {
        thread->Run();
        RunSeconds(1);
        EXPECT_EQ(story->prompts, 1);
    }));
    EXPECT_TRUE(story->texts.empty());
    EXPECT_EQ(play->history, std::vector<int>{1});
}

TEST_F(Interpreter, TheFirstLineWaitsForThePlayersNameAndUsesIt) {
    play->playerName = "";
    Start("popup(title:Hi, content:Welcome)\n(A)Hello [name]");
    // The popup stands before the first line, yet it too is held back until the name is given.
    thread->Run();
    RunSeconds(2);
    EXPECT_EQ(story->prompts, 1);
    EXPECT_TRUE(story->calls.end() == std::find(story->calls.begin(), story->calls.end(), "Message:Hi:Welcome"));
    // The prompt reapplies the state as it closes, as the user data does once the name changes.
    story->nameGiven = true;
    RunFrames(2);
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Message:Hi:Welcome"), 1);
    EXPECT_TRUE(story->texts.empty());

    // Time alone does not close the popup; the line appears only after its OK.
    RunFrames(30);
    EXPECT_TRUE(story->texts.empty());
    story->onOk();
    RunFrames(1);
    EXPECT_EQ(story->texts, std::vector<std::string>{"Hello Aki"});
    EXPECT_EQ(story->prompts, 1);
}

TEST_F(Interpreter, AutomaticPlayPacesByLineLength) {
    const std::string longLine(100, 'x');
    Play("(A)" + longLine + "\n(A)short line\nwait_input\nchoice\n{\nOne\n}");
    // The wait is 0.03 seconds per character but at least 2 seconds. At 60 frames a second, 100
    // characters give 3 seconds or 180 frames; the 10 of "short line" would give 0.3, so it gets
    // 120 frames, as does wait_input.
    thread->StartAuto(0.03f, 2.0f);
    story->typing = false;
    const auto framesToAdvance = [&] {
        const int from = thread->CommandId();
        int frames = 0;
        while (thread->CommandId() == from && frames < 1000) {
            // Typing is cleared on every frame, since an automatic step that finds the text typing
            // would complete it instead of moving on.
            story->typing = false;
            RunFrames(1);
            ++frames;
        }
        return frames;
    };
    EXPECT_NEAR(framesToAdvance(), 180, 2);
    EXPECT_NEAR(framesToAdvance(), 120, 2);
    EXPECT_NEAR(framesToAdvance(), 120, 2);
    RunFrames(1);
    EXPECT_NE(story->question, nullptr);
    // A choice needs the player, so reaching it switches automatic play off.
    EXPECT_EQ(thread->GetAutoMode(), CommandThread::AutoMode::AUTO_DISABLED);
}

TEST_F(Interpreter, AnAutomaticStepThatFindsTheTextTypingOnlyCompletesIt) {
    Play("(A)one\n(A)two");
    thread->StartAutoDebug();
    RunFrames(3);
    EXPECT_EQ(story->calls.back(), "CompleteTyping");
    EXPECT_EQ(thread->CommandId(), 1);
    RunFrames(3);
    EXPECT_EQ(LastText(), "two");

    thread->Pause();
    EXPECT_TRUE(thread->IsPaused());
    // On a paused thread Next lifts the pause, and no tap is recorded after that.
    thread->Next();
    EXPECT_FALSE(thread->IsPaused());
    EXPECT_EQ(story->calls.back(), "Unpaused");
}

}  // namespace
}  // namespace quillora::test
