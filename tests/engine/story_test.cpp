/*
 * Implements the fixture on which the story tests run: resources served from memory or fixture
 * folders, a play and a story interface that write down what they are asked to do, and the stage
 * itself. StoryTest installs the resources, builds the stage and wires the recorders to the
 * engine. A test then calls Start or Play to run a script and moves it on with Tap and Pick,
 * reading the results from the recorded calls and texts.
 */
#include "story_test.h"

#include <cmath>

#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/media/mixer/audio_mixer.h"

namespace quillora::test {

std::optional<Bytes> StageResources::LoadDataImplementation(const std::string& name) {
    // Files held in memory win over those on disk, so a test can replace a fixture file under the
    // same name.
    if (const auto found = files.find(name); found != files.end()) {
        return found->second;
    }
    const std::optional<std::string> path = GetResourcePath(name);
    return path ? TryReadFile(*path) : std::nullopt;
}

std::optional<std::string> StageResources::GetResourcePath(const std::string& name) {
    // A leading slash is dropped, so "/a/b" is looked up as "a/b" in each folder. Normalizing
    // first turns "a/../../b" into "../b", which the check below then refuses.
    const Path relative = Path(name).lexically_normal().relative_path();
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    // The first folder that has the file wins, so the order of the folders matters.
    for (const Path& folder : folders) {
        if (std::filesystem::is_regular_file(folder / relative)) {
            return (folder / relative).string();
        }
    }
    return std::nullopt;
}

void StageResources::AddTone(const std::string& name, double seconds, float amplitude, float frequency) {
    constexpr int RATE = AudioMixer::SAMPLE_RATE;
    // A frame is two 16-bit samples, hence the 4 bytes a frame in the sizes below.
    const auto frames = static_cast<std::uint32_t>(seconds * RATE);
    ByteWriter writer;
    writer.Append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so of the 44-byte header 36 count, plus the
    // samples.
    writer.Write(36 + frames * 4);
    writer.Append("WAVEfmt ");
    writer.Write<std::uint32_t>(16);
    writer.Write<std::uint16_t>(1);
    writer.Write<std::uint16_t>(2);
    writer.Write<std::uint32_t>(RATE);
    writer.Write<std::uint32_t>(RATE * 4);
    writer.Write<std::uint16_t>(4);
    writer.Write<std::uint16_t>(16);
    writer.Append("data");
    writer.Write(frames * 4);
    for (std::uint32_t index = 0; index < frames; ++index) {
        const double sample = amplitude * std::sin(2 * M_PI * frequency * index / RATE);
        // An amplitude of 1 peaks at 32767, the largest 16-bit value; a larger one would not fit.
        const auto value = static_cast<std::int16_t>(std::lround(sample * 32767));
        writer.Write(value);
        writer.Write(value);
    }
    files[name] = writer.Release();
}

void RecordingPlay::EndChapter(bool forEpisodeEnd) {
    calls.push_back(fmt::format("EndChapter({})", forEpisodeEnd));
    // Destroying the owner ends the thread, after which the handle tests as empty. The call is
    // recorded either way.
    if (thread) {
        Destroy(thread->Owner());
    }
}

void RecordingPlay::JumpToChapter(const std::string& episodeName, const std::string& chapterName) {
    calls.push_back("JumpToChapter(" + episodeName + "," + chapterName + ")");
    if (thread) {
        Destroy(thread->Owner());
    }
}

// Unlike the other requests, this one leaves no entry in the recorded calls.
void RecordingPlay::JumpCommand(int commandId) {
    if (thread) {
        thread->Jump(commandId);
    }
}

void RecordingPlay::AutoStop() {
    calls.push_back("AutoStop");
    if (thread) {
        thread->StopAuto();
    }
}

void RecordingStory::CompleteTyping() {
    typing = false;
    calls.push_back("CompleteTyping");
}

Routine RecordingStory::InputNickName() {
    ++prompts;
    calls.push_back("NamePrompt");
    // The prompt stays open until the test sets nameGiven. The name must be set before the state
    // is applied again, as that is what shows the current line with the new name.
    co_await Until([this] { return nameGiven; });
    play->playerName = "Aki";
    SceneStateManager::ReapplyState(engine);
}

void RecordingStory::OpenQuestion(const ChoiceStartCommand& choice) {
    // Keeps the address of the command, not a copy, so it is valid only as long as the script that
    // owns it.
    question = &choice;
    calls.push_back("Question");
    if (pickAtOnce && engine) {
        // An index out of range throws here, and so does a negative one, which the cast turns into
        // a huge number.
        choice.choices.at(static_cast<size_t>(*pickAtOnce))->Execute(*engine);
    }
}

void RecordingStory::ChangeText(const std::string& text, bool) {
    texts.push_back(text);
    // Typing never ends by itself here: it lasts until CompleteTyping or the test clears the flag.
    typing = true;
}

void RecordingStory::ShowMessage(const std::string& message, const std::string& title, std::function<void()> ok) {
    // The record has the title first, the reverse of the parameters.
    calls.push_back("Message:" + title + ":" + message);
    onOk = std::move(ok);
}

void RecordingStory::Fade(FadeType type, float seconds) {
    calls.push_back(fmt::format("Fade:{}:{}", type == FadeType::IN ? "in" : "out", FormatNumber(seconds)));
}

void RecordingStory::Flash(Vec3 color) {
    calls.push_back(fmt::format("Flash:{},{},{}", FormatNumber(color.x), FormatNumber(color.y), FormatNumber(color.z)));
}

void RecordingStory::ShowSurvey(const std::optional<std::string>& title, const std::optional<std::string>& description,
                                const std::optional<std::string>& param) {
    // A missing value is written as "null", which keeps it apart from an empty string.
    calls.push_back("Survey:" + title.value_or("null") + ":" + description.value_or("null") + ":" +
                    param.value_or("null"));
}

StoryTest::StoryTest() {
    content::ResourcesProvider::SetProvider(resources);
    BuildStage();
}

StoryTest::~StoryTest() {
    content::ResourcesProvider::SetProvider(nullptr);
}

void StoryTest::RestartApp() {
    Restart();
    content::ResourcesProvider::SetProvider(resources);
    // The old handle belongs to the app before the restart. The play's own calls, saves and
    // variables are left alone, so a test can resume from them.
    play->thread = {};
    story->texts.clear();
    story->calls.clear();
    BuildStage();
}

void StoryTest::BuildStage() {
    Object& stage = Object::Create("Story");
    stage.AddComponent<SceneStateManager>();
    // The camera comes first here, and must still be offered commands and applied last.
    camera = stage.AddComponent<CameraModule>();
    background = stage.AddComponent<BackgroundModule>();
    stage.AddComponent<CanvasModule>();
    characters = stage.AddComponent<CharacterModule>();
    stage.AddComponent<CommonModule>();
    sound = stage.AddComponent<SoundModule>();
    stage.AddComponent<SteamModule>();
    ui = stage.AddComponent<UIModule>();
    stage.AddComponent<VideoModule>();
    engine = stage.AddComponent<CommandEngine>();
    // The engine gets its play and story before the first frame runs at the end of this method.
    engine->SetPlay(play);
    engine->SetStoryInterface(story);
    story->play = play.get();
    story->engine = engine;
    RunFrames(1);
}

CommandThread& StoryTest::Start(std::string_view script, int commandId) {
    // The thread has an object of its own under the engine's, so ending a chapter destroys the
    // thread and leaves the stage standing.
    Object& child = Object::Create("chapter", engine->Owner());
    thread = child.AddComponent<CommandThread>();
    play->thread = thread;
    thread->Init(engine, script, commandId);
    thread->Load(commandId);
    return *thread;
}

CommandThread& StoryTest::Play(std::string_view script, int commandId) {
    Start(script, commandId);
    // The wait also ends if the thread is destroyed while it loads, so the handle is tested again
    // before Run.
    EXPECT_TRUE(RunUntil([&] { return !thread || thread->IsReadyToPlay(); }));
    if (thread) {
        thread->Run();
    }
    RunFrames(1);
    return *thread;
}

void StoryTest::Tap() {
    if (thread) {
        thread->StopAuto();
        thread->Next();
    }
    RunFrames(1);
}

void StoryTest::Pick(int option) {
    ASSERT_NE(story->question, nullptr);
    story->question->choices.at(static_cast<size_t>(option))->Execute(*engine);
    // Forgetting the question makes a second Pick fail until another one opens.
    story->question = nullptr;
    RunFrames(1);
}

}  // namespace quillora::test
