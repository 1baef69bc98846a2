// The story engine on a long chapter: parsing it, and resuming on its last line, which replays every command before.
#include <algorithm>
#include <chrono>

#include "bench/support/figures.h"
#include "engine/command_engine.h"
#include "engine/command_thread.h"
#include "engine/modules/background_module.h"
#include "engine/modules/camera_module.h"
#include "engine/modules/canvas_module.h"
#include "engine/modules/character_module.h"
#include "engine/modules/small_modules.h"
#include "engine/modules/sound_module.h"
#include "engine/modules/ui_module.h"
#include "engine/script/command_parser.h"
#include "engine/state/scene_state.h"
#include "platform/core/error.h"
#include "platform/scene/object.h"
#include "support/runtime_test.h"

namespace quillora::bench {
namespace {

using namespace engine;

constexpr int REPEATS = 5;

/// A chapter of about `lines` lines in the mix a drama has: dialogue, characters, stage calls, variables, an if-block
/// and a choice in every stretch, ending on a line of dialogue.
std::string Chapter(int lines) {
    std::string text;
    for (int stretch = 0; stretch * 20 < lines - 1; ++stretch) {
        text += fmt::format(R"((Mio)This is line {} of the chapter, and it says a little more than it needs to.
@Mio change_expression(smile)
@Ren enter(casual, calm, x:{})
background(room_{})
bgm(theme)
se(step)
set_expression(visits = visits + 1)
(Ren)She waited by the window.
if(visits > 3)
{{
(Ren)You came back.
}}
else
{{
(Ren)First time?
}}
choice
{{
Stay @cnd(visits > 1)
{{
(Mio)I will stay.
}}
Leave
}}
)",
                            stretch, stretch % 7, stretch % 5);
    }
    return text + "(Mio)The lamp was still warm.";
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double ParseMs(const std::string& text) {
    double best = 1e9;
    for (int i = 0; i < REPEATS; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Script script = CommandParser::Parse(text);
        best = std::min(best, Milliseconds(std::chrono::steady_clock::now() - start));
        if (script.Count() == 0) {
            throw Error("the chapter parsed into nothing");
        }
    }
    return best;
}

/// Loads the chapter on its last command in a story scene, which fast-forwards through everything before it.
double ResumeMs(const std::string& text) {
    Object& stage = Object::Create("Story");
    stage.AddComponent<SceneStateManager>();
    stage.AddComponent<BackgroundModule>();
    stage.AddComponent<CanvasModule>();
    stage.AddComponent<CharacterModule>();
    stage.AddComponent<CommonModule>();
    stage.AddComponent<SoundModule>();
    stage.AddComponent<SteamModule>();
    stage.AddComponent<UIModule>();
    stage.AddComponent<VideoModule>();
    stage.AddComponent<CameraModule>();
    CommandEngine& engine = stage.AddComponent<CommandEngine>();
    test::RunFrames(1);

    double best = 1e9;
    for (int i = 0; i < REPEATS; ++i) {
        CommandThread& thread = Object::Create("chapter", stage).AddComponent<CommandThread>();
        thread.Init(engine, text, 1);
        const int last = thread.Commands().Count();
        const auto start = std::chrono::steady_clock::now();
        thread.Load(last);
        best = std::min(best, Milliseconds(std::chrono::steady_clock::now() - start));
        if (!thread.IsReadyToPlay() || thread.CommandId() != last) {
            throw Error("the resume stopped at command {} of {}", thread.CommandId(), last);
        }
        Destroy(thread.Owner());
        test::RunFrames(1);
    }
    Destroy(stage);
    test::RunFrames(1);
    return best;
}

}  // namespace

void Measure() {
    const test::TemporaryFolder folder;
    Runtime runtime(test::TestOptions(folder.Root()));
    const std::string half = Chapter(25'000);
    const std::string full = Chapter(50'000);

    const double parseHalf = ParseMs(half);
    const double parseFull = ParseMs(full);
    Report("parse_50k_ms", parseFull, "ms");
    // About 2 when the cost grows linearly with the length.
    Report("parse_50k_over_25k", parseFull / parseHalf, "ratio");

    const double resumeHalf = ResumeMs(half);
    const double resumeFull = ResumeMs(full);
    Report("resume_50k_ms", resumeFull, "ms");
    Report("resume_50k_over_25k", resumeFull / resumeHalf, "ratio");
}

}  // namespace quillora::bench
