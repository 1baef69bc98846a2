// What a still picture costs in a real window: the main loop must wait, not draw, while nothing changes.
#include <optional>

#include "bench/support/figures.h"
#include "platform/core/error.h"
#include "platform/core/task.h"
#include "platform/device/main_loop.h"
#include "platform/device/window.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/components/text_mesh.h"
#include "platform/render/render_system.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::bench {
namespace {

constexpr double WARM_UP_SECONDS = 2.0;
constexpr double MEASURED_SECONDS = 6.0;

SpriteRenderer& AddPicture(const std::string& file, Vec3 position) {
    auto& picture = Object::Create(file).AddComponent<SpriteRenderer>();
    picture.sprite =
        Sprite::Create(Texture::Decode(ReadFile(ProgramFolder() / "sample/assets/places" / file)), Vec2(0.5f), 1.0f);
    picture.Owner().SetLocalPosition(position);
    return picture;
}

/// A night sea with an island and a deck, and a line of text: a moment of the story while the player reads.
Camera& BuildStillPicture() {
    const Vec2 size = Shared<Window>().Size();
    auto& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.Owner().SetLocalPosition({0.0f, 0.0f, -100.0f});
    camera.orthographicSize = size.y / 2.0f;
    camera.clear = true;
    AddPicture("night/sky.png", {0.0f, 0.0f, 3.0f});
    AddPicture("night/island.png", {60.0f, 40.0f, 2.0f});
    AddPicture("night/deck.png", {0.0f, -size.y / 3.0f, 1.0f});
    auto& line = Object::Create("Line").AddComponent<TextMesh>();
    line.text = "The lamp was <b>still</b> warm.";
    line.unitsPerPoint = 1.0f;
    line.Owner().SetLocalPosition({-size.x / 2.0f + 40.0f, -size.y / 2.0f + 200.0f, 0.0f});
    return camera;
}

}  // namespace

void Measure() {
    const test::TemporaryFolder folder;
    std::optional<Runtime> runtime(
        std::in_place,
        RuntimeOptions{
            .dataFolder = folder / "data", .cacheFolder = folder / "cache", .windowWidth = 720, .windowHeight = 1280});
    Camera& camera = BuildStillPicture();

    double cpuAtStart = 0.0;
    double realAtStart = 0.0;
    double percent = 0.0;
    std::int64_t framesAtStart = 0;
    std::int64_t framesDrawn = 0;
    const RenderSystem& render = Shared<RenderSystem>();
    camera.StartTask([&]() -> Routine {
        co_await RealSeconds(WARM_UP_SECONDS);
        cpuAtStart = CpuSeconds();
        realAtStart = WallSeconds();
        framesAtStart = render.FramesDrawn();
        co_await RealSeconds(MEASURED_SECONDS);
        percent = 100.0 * (CpuSeconds() - cpuAtStart) / (WallSeconds() - realAtStart);
        framesDrawn = render.FramesDrawn() - framesAtStart;
        // What was measured, to be looked at: screenshots/idle.png beside the program.
        test::Screenshot("idle");
        Runtime::Current().Quit();
    });
    RunMainLoop();
    runtime.reset();

    Report("idle_cpu_percent", percent, "%");
    Report("idle_frames_drawn", static_cast<double>(framesDrawn), "frames");
}

}  // namespace quillora::bench
