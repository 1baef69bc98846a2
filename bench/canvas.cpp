// What the story's stage costs a frame at 720 x 1280: three parallax layers of full-screen pictures under a moving
// camera, and three mesh figures of 50 slots each walking across it while they idle.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "bench/support/figures.h"
#include "canvas/runtime/canvas_manager.h"
#include "content/resources/resources_provider.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/render/render_system.h"
#include "platform/scene/template.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::bench {
namespace {

// Frames 0 to 59 run but are not recorded, so both lists in Measure end up with exactly
// MEASURED_FRAMES entries.
constexpr int WARM_UP_FRAMES = 60;
constexpr int MEASURED_FRAMES = 600;
constexpr int SLOTS = 50;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// The content of the stage: the sample's pictures, the figure's atlas, and texts made here.
class BenchContent : public content::ResourcesProvider {
public:
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override {
        // The texts are asked first, so a name held there hides a file of the same name. Otherwise
        // the first folder that has the file wins, and a name found nowhere gives nullopt.
        if (const auto found = texts.find(name); found != texts.end()) {
            return Bytes(found->second.begin(), found->second.end());
        }
        for (const Path& folder : {ProgramFolder() / "sample/assets", ProgramFolder() / "fixtures/canvas"}) {
            if (std::optional<Bytes> bytes = TryReadFile(folder / name)) {
                return bytes;
            }
        }
        return std::nullopt;
    }

    // Keyed by the exact name that is requested. A value may be binary too, as the atlas page is,
    // because a std::string keeps zero bytes.
    std::map<std::string, std::string> texts;
};

/// A figure of 50 bending meshes, each on a pair of bones that idles a little out of step with its neighbours.
std::string FigureJson() {
    std::string bones = R"({"name": "root"})";
    std::string slots;
    std::string displays;
    std::string keys;
    for (int i = 0; i < SLOTS; ++i) {
        // Ten columns, 30 apart and centred on 0, with a new row 70 higher after every tenth slot:
        // i = 23 gives x = -45 and y = -140.
        const int x = (i % 10) * 30 - 135;
        const int y = -(i / 10) * 70;
        // The index of bone a{i} in the bone list: root is 0 and each slot appends a, then b. Slot
        // 3 therefore has bones 7 and 8. The weights and poses below refer to bones by this
        // number, so the order of appending must not change.
        const int lower = 1 + 2 * i;
        bones += fmt::format(R"(, {{"name": "a{0}", "parent": "root", "transform": {{"x": {1}, "y": {2}}}}},
            {{"name": "b{0}", "parent": "a{0}", "transform": {{"y": -30}}}})",
                             i, x, y);
        slots += fmt::format(R"({}{{"name": "s{}", "parent": "a{}"}})", i ? ", " : "", i, i);
        // Six vertices in three rows of two, from y up to y - 60. Each weight entry is a bone
        // count followed by pairs of bone index and weight: the bottom row follows the lower bone,
        // the top row the upper one, and the middle row, at the joint, half of each, which makes
        // the mesh bend. The vertices already include x and y, so the slot pose is the identity
        // and the bone poses carry the bones' positions, y and y - 30.
        displays += fmt::format(
            R"({}{{"name": "s{}", "display": [{{"name": "body", "type": "mesh",
            "vertices": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}],
            "uvs": [0, 1, 1, 1, 0, 0.5, 1, 0.5, 0, 0, 1, 0], "triangles": [0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4],
            "weights": [1, {}, 1, 1, {}, 1, 2, {}, 0.5, {}, 0.5, 2, {}, 0.5, {}, 0.5, 1, {}, 1, 1, {}, 1],
            "slotPose": [1, 0, 0, 1, 0, 0],
            "bonePose": [{}, 1, 0, 0, 1, {}, {}, {}, 1, 0, 0, 1, {}, {}]}}]}})",
            i ? ", " : "", i, x - 10, y, x + 10, y, x - 10, y - 30, x + 10, y - 30, x - 10, y - 60, x + 10, y - 60,
            lower, lower, lower, lower + 1, lower, lower + 1, lower + 1, lower + 1, lower, x, y, lower + 1, x, y - 30);
        // The durations always add up to the animation's 48 frames: for i = 5 they are 6, 24 and
        // 18. The bone swings up in the first span, back in the second and rests in the third. It
        // starts and ends at -20, so the loop closes without a jump, and i % 12 sets the
        // neighbours out of step.
        keys += fmt::format(R"({}{{"name": "b{}", "rotateFrame": [{{"duration": {}, "tweenEasing": 0, "rotate": -20}},
            {{"duration": 24, "tweenEasing": 0, "rotate": 20}}, {{"duration": {}, "tweenEasing": 0, "rotate": -20}},
            {{"duration": 0, "rotate": -20}}]}})",
                            i ? ", " : "", i, 1 + i % 12, 23 - i % 12);
    }
    return fmt::format(R"({{"version": "5.5", "frameRate": 24, "armature": [{{"name": "crowd", "bone": [{}],
        "slot": [{}], "skin": [{{"slot": [{}]}}],
        "animation": [{{"name": "idle", "duration": 48, "playTimes": 0, "bone": [{}]}}]}}]}})",
                       bones, slots, displays, keys);
}

// The pictures are centred and 40 units larger than the canvas each way, which leaves 20 beyond
// every edge. The figure's path must match the key that Measure gives its JSON in the texts.
constexpr std::string_view SCENE = R"(<canvas w="720" h="1280">
  <layer name="sky" camera="background" influence="0.3"/>
  <layer name="scenery" camera="background" influence="0.6"/>
  <layer name="room" camera="character" influence="1"/>
  <node name="sky" layer="sky"><image path="places/night/sky.png" x="360" y="640" w="760" h="1320"/></node>
  <node name="island" layer="scenery"><image path="places/night/island.png" x="360" y="640" w="760" h="1320"/></node>
  <node name="deck" layer="room"><image path="places/night/deck.png" x="360" y="640" w="760" h="1320"/></node>
  <node name="crowd" layer="room"><dragonbones path="crowd/crowd_ske.json" armature="crowd" animation="idle"/></node>
</canvas>)";

/// Notes when each frame's work before drawing begins and ends; as the newest system it runs last in each phase.
class PhaseClock : public System {
public:
    void OnPhase(Phase phase) override {
        if (phase == Phase::Io) {
            m_start = Clock::now();
        } else if (phase == Phase::LateUpdate) {
            lastUpdate = Clock::now() - m_start;
        }
    }

    // Holds the latest frame only, so it has to be read after each Frame() and before the next.
    Clock::duration lastUpdate{};

private:
    Clock::time_point m_start;
};

}  // namespace

void Measure() {
    const test::TemporaryFolder folder;
    // An optional, so that Measure can end the runtime itself before it works out the figures,
    // while the temporary folder still exists.
    std::optional<Runtime> runtime(
        std::in_place,
        RuntimeOptions{
            .dataFolder = folder / "data", .cacheFolder = folder / "cache", .windowWidth = 720, .windowHeight = 1280});
    auto content = std::make_shared<BenchContent>();
    content->texts["stage.xml"] = SCENE;
    content->texts["crowd/crowd_ske.json"] = FigureJson();
    content->texts["crowd/crowd_tex.json"] = ReadTextFile(ProgramFolder() / "fixtures/canvas/figures/pip/pip_tex.json");
    // The atlas names its page beside the figure.
    const Bytes page = ReadFile(ProgramFolder() / "fixtures/canvas/figures/pip/pip_tex.png");
    content->texts["crowd/pip_tex.png"] = std::string(page.begin(), page.end());
    // Must come before the stage is loaded, since stage.xml and the figure's files exist only in
    // this provider's texts.
    content::ResourcesProvider::SetProvider(content);

    Instantiate("Prefabs/Canvas/Stage");
    if (!canvas::CanvasManager::Load("stage.xml")) {
        throw Error("the stage did not load");
    }
    for (const char* name : {"sky", "island", "deck"}) {
        canvas::CanvasManager::AddObject(name, name);
    }
    const std::array<std::string, 3> figures = {"left", "middle", "right"};
    // The three figures share one node as their template and stand at x = 120, 360 and 600.
    for (size_t i = 0; i < figures.size(); ++i) {
        canvas::CanvasManager::AddObject(figures[i], "crowd");
        canvas::CanvasManager::SetPos(figures[i], Vec2(120.0f + 240.0f * static_cast<float>(i), 900.0f), 0.8f);
    }
    canvas::CanvasManager::ApplyLoad();
    // Stops the run if the first figure has no skeleton, as the times of a stage without its
    // figures would look better than they are.
    if (!canvas::CanvasManager::GetObject("left")->Children()[0]->Children()[0]->DragonBones()) {
        throw Error("the figures were not built");
    }

    PhaseClock& phases = runtime->Provide(std::make_shared<PhaseClock>());
    std::vector<double> frameTimes;
    std::vector<double> updateTimes;
    for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
        // The figures walk to and fro, and the camera pans, so every frame differs.
        if (frame % 120 == 0) {
            for (size_t i = 0; i < figures.size(); ++i) {
                // The target switches sides every 120 frames: the middle figure heads for 420 at
                // frame 0, for 300 at frame 120 and for 420 again at 240.
                const float x = 120.0f + 240.0f * static_cast<float>(i) + (frame % 240 == 0 ? 60.0f : -60.0f);
                canvas::CanvasManager::SetPos(figures[i], Vec2(x, 900.0f), 0.8f, 2.0f, {});
            }
        }
        // Swings 40 units to either side, with a full cycle in about 314 frames.
        canvas::CanvasManager::SetCameraPos({40.0f * std::sin(static_cast<float>(frame) * 0.02f), 0.0f});
        // Started after the moves are set, so the calls that steer the stage are not part of the
        // frame's time.
        const auto start = Clock::now();
        runtime->Frame();
        if (frame >= WARM_UP_FRAMES) {
            frameTimes.push_back(Milliseconds(Clock::now() - start));
            updateTimes.push_back(Milliseconds(phases.lastUpdate));
        }
    }
    // What was measured, to be looked at: screenshots/canvas.png beside the program.
    test::Screenshot("canvas");
    content::ResourcesProvider::SetProvider(nullptr);
    runtime.reset();

    std::ranges::sort(frameTimes);
    double updateSum = 0.0;
    for (const double time : updateTimes) {
        updateSum += time;
    }
    // With 600 sorted times the index is 594, so five frames were as slow or slower.
    Report("frame_p99_ms", frameTimes[frameTimes.size() * 99 / 100], "ms");
    Report("frame_update_ms", updateSum / static_cast<double>(updateTimes.size()), "ms");
}

}  // namespace quillora::bench
