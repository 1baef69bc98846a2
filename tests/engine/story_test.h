#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/resources/resources_provider.h"
#include "engine/command_engine.h"
#include "engine/command_thread.h"
#include "engine/modules/background_module.h"
#include "engine/modules/camera_module.h"
#include "engine/modules/canvas_module.h"
#include "engine/modules/character_module.h"
#include "engine/modules/small_modules.h"
#include "engine/modules/sound_module.h"
#include "engine/modules/ui_module.h"
#include "engine/state/expressions.h"
#include "support/runtime_test.h"

namespace quillora::test {

using namespace engine;

/// The play of our own tests: a save in memory, and a record of the chapter flow.
class RecordingPlay : public StoryPlay {
public:
    bool HasLoadedSave() const override { return loaded; }
    Expressions* Variables() override { return loaded ? &variables : nullptr; }
    void AppendHistory(int commandId) override { history.push_back(commandId); }
    void SaveGame(int commandId) override { saves.push_back(commandId); }
    /// Like the real play, the chapter's end destroys the thread's object.
    void EndChapter(bool forEpisodeEnd) override;
    void JumpToChapter(const std::string& episodeName, const std::string& chapterName) override;
    void JumpCommand(int commandId) override;
    void AutoStop() override;
    std::string PlayerName() const override { return playerName; }
    void PushMetric(const std::string& key, const std::string& value) override { metrics.push_back(key + "=" + value); }
    bool TakeChoiceMade() override { return std::exchange(choiceMade, false); }

    bool loaded = true;
    Expressions variables;
    std::vector<int> history;
    std::vector<int> saves;
    /// "EndChapter(false)", "JumpToChapter(ep,ch)", "AutoStop".
    std::vector<std::string> calls;
    std::vector<std::string> metrics;
    std::string playerName = "Mio";
    bool choiceMade = false;
    Handle<CommandThread> thread;
};

/// The story's interface of our own tests: it records what it is asked to show.
class RecordingStory : public StoryInterface {
public:
    bool IsTyping() const override { return typing; }
    void CompleteTyping() override;
    void SetPaused(bool paused) override { calls.push_back(paused ? "Paused" : "Unpaused"); }
    Routine InputNickName() override;
    void OpenQuestion(const ChoiceStartCommand& choice) override;
    void ChangeText(const std::string& text, bool animated) override;
    void ChangeSpeakerText(const std::string& speaker) override { calls.push_back("Speaker:" + speaker); }
    void RestartTextAnimation() override { calls.push_back("RestartText"); }
    void SetTextBoxHidden(bool hidden) override { calls.push_back(hidden ? "HideText" : "ShowText"); }
    void SetUIHidden(bool hidden) override { calls.push_back(hidden ? "HideUI" : "ShowUI"); }
    void ShowMessage(const std::string& message, const std::string& title, std::function<void()> onOk) override;
    void Fade(FadeType type, float seconds) override;
    void Flash(Vec3 color) override;
    void ShowSurvey(const std::optional<std::string>& title, const std::optional<std::string>& description,
                    const std::optional<std::string>& param) override;

    /// The lines shown, in order.
    std::vector<std::string> texts;
    std::vector<std::string> calls;
    bool typing = false;
    /// Picks this option (from 0) as soon as a menu opens; none waits for a pick.
    std::optional<int> pickAtOnce;
    const ChoiceStartCommand* question = nullptr;
    std::function<void()> onOk;
    /// The name the prompt enters once `nameGiven` is set.
    RecordingPlay* play = nullptr;
    bool nameGiven = false;
    int prompts = 0;
    Handle<CommandEngine> engine;
};

/// Drama content of our own: files that a test adds, then files below the folders, by their relative names.
class StageResources : public content::ResourcesProvider {
public:
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override;
    std::optional<std::string> GetResourcePath(const std::string& name) override;

    /// A 16-bit stereo WAV of a sine at `frequency` Hz.
    void AddTone(const std::string& name, double seconds, float amplitude = 0.2f, float frequency = 440.0f);

    std::vector<Path> folders;
    std::map<std::string, Bytes> files;
};

/// A story scene: the scene-state manager, the nine stage modules and the engine object, started.
class StoryTest : public RuntimeTest {
protected:
    StoryTest();
    ~StoryTest() override;

    /// Makes the story scene, and starts it with a frame.
    void BuildStage();
    /// Ends the app and starts it again with a new story scene; the save lives on.
    void RestartApp();

    /// A new thread on `script`, loaded at `commandId`, as the play starts a chapter.
    CommandThread& Start(std::string_view script, int commandId = 1);
    /// Start, then Run once the thread is ready, and a frame.
    CommandThread& Play(std::string_view script, int commandId = 1);
    /// The player's tap: automatic play off, then Next, then a frame.
    void Tap();
    /// Picks an option of the open menu, as the menu does.
    void Pick(int option);
    std::string LastText() const { return story->texts.empty() ? "" : story->texts.back(); }
    std::string WantedState() const { return SceneStateManager::GetState().ToJson(); }

    std::shared_ptr<StageResources> resources = std::make_shared<StageResources>();
    std::shared_ptr<RecordingPlay> play = std::make_shared<RecordingPlay>();
    std::shared_ptr<RecordingStory> story = std::make_shared<RecordingStory>();
    Handle<CommandEngine> engine;
    Handle<CommandThread> thread;
    Handle<CharacterModule> characters;
    Handle<BackgroundModule> background;
    Handle<CameraModule> camera;
    Handle<SoundModule> sound;
    Handle<UIModule> ui;
};

}  // namespace quillora::test
