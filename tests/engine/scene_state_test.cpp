/*
 * Checks how SceneStateManager keeps the wanted stage state and hands it to the modules that the
 * StoryTest fixture has built. The tests write into the permanent and immediate records, apply,
 * reapply or reset them, and then read the effect from the sound module's last calls and from what
 * the recording story was told. Permanent records describe what stays on the stage; immediate ones
 * hold events that an application uses up.
 */
#include <gtest/gtest.h>

#include "story_test.h"

namespace quillora::test {
namespace {

using SceneState = StoryTest;

TEST_F(SceneState, ModulesApplyInOrderWithTheCameraLast) {
    const std::vector<Handle<StageModule>> modules = SceneStateManager::Modules();
    // This is the number of modules that the fixture's BuildStage adds, so a module added there
    // changes this count and those below.
    ASSERT_EQ(modules.size(), 9u);
    EXPECT_EQ(modules.front(), Handle<StageModule>(background));
    EXPECT_EQ(modules.back(), Handle<StageModule>(camera));

    // A module made again for a new story scene registers once more, and only once.
    Object& stage = ui->Owner();
    // The owner was fetched first because the handle is of no use once its component is gone.
    Destroy(Handle<Component>(ui));
    RunFrames(1);
    EXPECT_EQ(SceneStateManager::Modules().size(), 8u);
    UIModule& again = stage.AddComponent<UIModule>();
    RunFrames(1);
    SceneStateManager::RegisterModule(again);
    CommandThread::RegisterResponder(again);
    EXPECT_EQ(SceneStateManager::Modules().size(), 9u);
    EXPECT_EQ(SceneStateManager::Modules().back(), Handle<StageModule>(camera));
}

TEST_F(SceneState, JsonHasBothPartsAndReadsOnlyWhatItHolds) {
    EXPECT_EQ(State().ToJson(), R"({"permanent":{},"immediate":{}})");

    State state;
    state.Permanent<SoundModule::PermanentState>().bgm = "rain";
    state.Permanent<UIModule::PermanentState>().text = "Hi";
    State read;
    read.Permanent<SoundModule::PermanentState>().ambient = "wind";
    // The saved sound record has no ambient, and "wind" must be gone afterwards: a record that the
    // JSON holds replaces the old one whole and is not merged field by field.
    ASSERT_TRUE(read.FromJson(state.ToJson()));
    EXPECT_EQ(read.ToJson(), state.ToJson());

    // Without a permanent part, or a record, what was there stays.
    ASSERT_TRUE(read.FromJson(R"({"immediate":{"sound":{"voices":["v"]}}})"));
    EXPECT_EQ(read.Permanent<SoundModule::PermanentState>().bgm, "rain");
    EXPECT_EQ(read.Immediate<SoundModule::ImmediateState>().voices, std::vector<std::string>{"v"});

    const std::string before = read.ToJson();
    // Empty text, a wrong top-level type and a field of the wrong type must each fail and leave
    // the state as it was, with nothing half read.
    for (const std::string_view bad : {"", "[]", "7", R"({"permanent":{"sound":{"bgm":5}}})"}) {
        EXPECT_FALSE(read.FromJson(bad)) << bad;
        EXPECT_EQ(read.ToJson(), before) << bad;
    }
}

TEST_F(SceneState, ApplyingEmptiesTheEventsAndAResetTakesTheStageDown) {
    resources->AddTone("theme", 0.5);
    resources->AddTone("door", 0.5);
    State& wanted = SceneStateManager::GetState();
    wanted.Permanent<SoundModule::PermanentState>().bgm = "theme";
    wanted.Immediate<SoundModule::ImmediateState>().soundEffects = {"door"};
    SceneStateManager::RequestApply();
    SceneStateManager::ApplyState(engine);
    EXPECT_FALSE(SceneStateManager::IsApplyRequested());
    // One call is for the music and one for the door.
    EXPECT_EQ(sound->LastCalls().size(), 2u);
    EXPECT_TRUE(SceneStateManager::GetState().Immediate<SoundModule::ImmediateState>().soundEffects.empty());

    SceneStateManager::ResetState();
    SceneStateManager::ApplyState(engine);
    // The reset leaves no music wanted while the theme is still applied, so the only call is the
    // one that stops it.
    ASSERT_EQ(sound->LastCalls().size(), 1u);
    EXPECT_EQ(sound->LastCalls()[0].kind, SoundModule::ChannelCall::Kind::STOP);
    EXPECT_FALSE(SceneStateManager::GetAppliedState()->Permanent<SoundModule::PermanentState>().bgm);
}

TEST_F(SceneState, ReapplyingRebuildsTheStageButLeavesTheEventsForLater) {
    resources->AddTone("chime", 0.5);
    State& wanted = SceneStateManager::GetState();
    wanted.Permanent<UIModule::PermanentState>().text = "Hello [name]";
    SceneStateManager::ApplyState(engine);
    // The reference taken before the application is still the live state, so this event waits for
    // the next one.
    wanted.Immediate<SoundModule::ImmediateState>().soundEffects = {"chime"};
    wanted.Immediate<UIModule::ImmediateState>().popup = UIModule::PopupEvent{"T", "C"};
    story->calls.clear();
    // The name changes after the text was stored and applied, which shows that [name] is filled in
    // anew at each application.
    play->playerName = "Aki";

    SceneStateManager::ReapplyState(engine);
    EXPECT_EQ(story->texts.back(), "Hello Aki");
    EXPECT_TRUE(sound->LastCalls().empty());
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Message:T:C"), 0);
    EXPECT_TRUE(ui->IsReady());

    // The ordinary application now delivers the events that the reapplication held back, each
    // exactly once.
    SceneStateManager::ApplyState(engine);
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "Message:T:C"), 1);
    ASSERT_EQ(sound->LastCalls().size(), 1u);
    EXPECT_EQ(sound->LastCalls()[0].clip, "chime");
}

TEST_F(SceneState, AnApplicationWithoutAnEngineDoesNothing) {
    SceneStateManager::GetState().Permanent<UIModule::PermanentState>().text = "x";
    SceneStateManager::RequestApply();
    SceneStateManager::ApplyState(Handle<CommandEngine>());
    // Without an engine the request stays pending and no text reaches the story.
    EXPECT_TRUE(SceneStateManager::IsApplyRequested());
    EXPECT_TRUE(story->texts.empty());
}

}  // namespace
}  // namespace quillora::test
