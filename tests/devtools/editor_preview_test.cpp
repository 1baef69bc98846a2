/*
 * Runs the editor's preview on a small real stage: a script plays up to a chosen command, and
 * pointer, wheel and keys move objects and the camera. The fixture loads the base scene, adds the
 * stage prefab and the modules, and hosts the preview in a component that steps it once a frame.
 * After Init the preview's engine appears only some frames later, so the tests wait for it before
 * they touch threads or the canvas. Script and command index sit in data shared by all previews,
 * which the fixture clears at the end along with the canvas and the resource provider.
 */
#include "devtools/editor/editor_preview.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "canvas/runtime/canvas_manager.h"
#include "content/resources/resources_provider.h"
#include "devtools/editor/editor_interact_manager.h"
#include "engine/modules/background_module.h"
#include "engine/modules/camera_module.h"
#include "engine/modules/canvas_module.h"
#include "engine/modules/character_module.h"
#include "engine/modules/small_modules.h"
#include "engine/modules/sound_module.h"
#include "engine/modules/ui_module.h"
#include "engine/state/scene_state.h"
#include "platform/core/files.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"
#include "support/runtime_test.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using namespace engine;
using canvas::CanvasManager;
using devtools::EditorInteractManager;
using devtools::EditorPreview;

/// Content from the canvas fixtures and from texts that a test adds.
class PreviewResources : public content::ResourcesProvider {
public:
    // Texts added by a test come first and hide a fixture file of the same name. A name found in
    // neither place gives nullopt instead of an error.
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override {
        if (const auto found = files.find(name); found != files.end()) {
            return found->second;
        }
        const Path file = Fixture("canvas") / name;
        return std::filesystem::is_regular_file(file) ? std::optional(ReadFile(file)) : std::nullopt;
    }
    std::map<std::string, Bytes> files;
};

/// What a preview host does: the preview's input step once a frame.
class PreviewHost : public Component {
public:
    Handle<EditorPreview> preview;

protected:
    // The handle is used without a check, so it has to be set before the host's first frame, as
    // the fixture's constructor does.
    void OnUpdate() override { preview->Update(); }
};

/// A 180 x 320 screen over the 720 x 1280 canvas, so canvas point p is screen pixel p / 4 while the camera rests.
class Preview : public RuntimeTest {
protected:
    Preview() {
        Shared<Window>().Resize(180, 320);
        // The provider is in place before the scene and the prefab are loaded, so content they ask
        // for already comes from it.
        content::ResourcesProvider::SetProvider(resources);
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames(1);
        Instantiate("Prefabs/Canvas/Stage");
        Object& stage = Object::Create("Story");
        stage.AddComponent<SceneStateManager>();
        stage.AddComponent<CameraModule>();
        stage.AddComponent<BackgroundModule>();
        stage.AddComponent<CanvasModule>();
        stage.AddComponent<CharacterModule>();
        stage.AddComponent<CommonModule>();
        stage.AddComponent<SoundModule>();
        stage.AddComponent<SteamModule>();
        stage.AddComponent<UIModule>();
        stage.AddComponent<VideoModule>();
        Object& link = Object::Create("EditorInteractManager");
        link.AddComponent<EditorInteractManager>();
        preview = link.AddComponent<EditorPreview>();
        link.AddComponent<PreviewHost>().preview = preview;
        RunFrames(1);
    }
    // These three outlive the fixture: a script, an object or a provider left behind would turn up
    // in the next test.
    ~Preview() override {
        EditorPreview::Shared() = {};
        CanvasManager::Clear();
        content::ResourcesProvider::SetProvider(nullptr);
    }

    std::shared_ptr<canvas::CanvasData> Canvas() {
        const std::string text = R"(<canvas w="720" h="1280">
  <layer name="back" camera="background" influence="1"/>
  <layer name="middle" camera="character" influence="1"/>
  <node name="background" layer="back"><image x="720" y="1280" w="1440" h="2560"/></node>
  <node name="sign" layer="middle"><image path="art/sign.png" w="200" h="200"/></node>
</canvas>)";
        // The text is stored under a made-up name before Load asks the provider for it, so no file
        // is needed. The background picture is twice as wide and high as the canvas, which leaves
        // room around the view for the camera to pan.
        resources->files["preview/scene.xml"] = Bytes(text.begin(), text.end());
        auto data = std::make_shared<canvas::CanvasData>();
        EXPECT_TRUE(data->Load("preview/scene.xml"));
        return data;
    }

    /// The preview threads under the engine.
    size_t Threads() const {
        size_t count = 0;
        // Threads are found as children of the engine's object, so the engine must exist. It is
        // still there after Finish, when the count is expected to be 0.
        for (const Handle<Object>& child : preview->Engine()->Owner().Children()) {
            count += child->GetComponent<CommandThread>() ? 1 : 0;
        }
        return count;
    }

    // The canvas point (300, 660) becomes screen pixel (75, 165). Once the camera has moved or
    // zoomed, this no longer holds.
    static Vec2 ScreenOf(Vec2 canvas) { return canvas * 0.25f; }

    // Shared with the provider slot, so a test can still add files after the constructor has
    // handed it over.
    std::shared_ptr<PreviewResources> resources = std::make_shared<PreviewResources>();
    Handle<EditorPreview> preview;
};

TEST_F(Preview, RunsToThePreviewCommandWithOneThreadAtATime) {
    // Before any preview, a jump only stores the command.
    preview->Jump(3);
    EXPECT_EQ(EditorPreview::Shared().previewCommandIdx, 3);
    EXPECT_FALSE(preview->PreviewThread());

    // The last wait takes 30 seconds, so the thread cannot reach the end of the script by itself
    // while the test watches it.
    EditorPreview::Shared().script = "wait(0.01)\nwait(0.01)\nwait(0.01)\nwait(30)\n";
    preview->Init(Canvas());
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(preview->Engine()); }));
    ASSERT_TRUE(preview->PreviewThread());
    // The handle turns false when its thread is destroyed, which is how the checks below notice
    // that the old thread is gone.
    const Handle<CommandThread> first = preview->PreviewThread();
    ASSERT_TRUE(RunUntil([&] { return first->CommandId() >= 3 && !first->IsReadyToPlay(); }, 5.0));

    // A jump back ends the old thread before the new one starts, so the old one never changes the stage again.
    preview->Jump(1);
    RunFrames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(Threads(), 1u);
    const Handle<CommandThread> second = preview->PreviewThread();
    ASSERT_TRUE(second);
    // Setting a script restarts the preview even when the text is the same, so the second thread
    // is replaced too.
    preview->SetScript(EditorPreview::Shared().script);
    RunFrames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(Threads(), 1u);

    // A command beyond the end stops at the last one.
    preview->Jump(99);
    EXPECT_EQ(EditorPreview::Shared().previewCommandIdx, 4);

    preview->Finish();
    RunFrames(1);
    EXPECT_FALSE(preview->PreviewThread());
    EXPECT_EQ(Threads(), 0u);
}

TEST_F(Preview, StopsAfterThePreviewCommandCountingFromOne) {
    // The preview's engine has no play, so nothing is saved on the way.
    EditorPreview::Shared().script = "wait(0.01)\nwait(0.01)\nwait(0.01)\n";
    preview->Init(Canvas());
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(preview->Engine()); }));
    for (const int idx : {0, 1, 2}) {
        preview->Jump(idx);
        const Handle<CommandThread> thread = preview->PreviewThread();
        ASSERT_TRUE(thread) << idx;
        // The three waits add up to 0.03 seconds, so a thread that did not hold at its command
        // would have run out long before this.
        RunSeconds(0.3);
        ASSERT_TRUE(thread) << idx;
        // The id is that of the next command. Index 0 counts as 1, so both stop after the first
        // command with id 2, and index 2 stops after the second with id 3.
        EXPECT_EQ(thread->CommandId(), std::max(idx, 1) + 1) << idx;
        EXPECT_FALSE(thread->IsEnd()) << idx;
    }
}

TEST_F(Preview, DragsObjectsAndMovesAndZoomsTheCamera) {
    preview->Init(Canvas());
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(preview->Engine()); }));
    ASSERT_TRUE(CanvasManager::AddObject("background", "background"));
    ASSERT_TRUE(CanvasManager::AddObject("sign", "sign"));
    CanvasManager::SetPos("sign", Vec2(360, 640));
    CanvasManager::ApplyLoad();
    RunFrames(1);
    // With the sign at (360, 640), this grip lies 60 to the left of its place and 20 above it, so
    // a drag that made the object jump to the pointer would show up in the position.
    const Vec2 grip{300, 660};
    ASSERT_EQ(CanvasManager::HitTest(ScreenOf(grip)), "sign");

    // Press, move and release get a frame each, because the preview reads the input once a frame
    // and would miss steps that fell together.
    const auto drag = [&](Vec2 from, Vec2 to) {
        SyntheticInput::PressPointer(ScreenOf(from));
        RunFrames(1);
        SyntheticInput::MovePointer(ScreenOf(to));
        RunFrames(1);
        SyntheticInput::ReleasePointer(ScreenOf(to));
        RunFrames(1);
    };
    // With Shift, 100 right and 52 up (whole screen pixels) add 1.52 to the scale and keep the place.
    EditorInteractManager::Instance()->InstantMessage(R"({"cmd_":"OnKey","shift":true})");
    drag(grip, grip + Vec2(100, 52));
    canvas::PosScale placed = CanvasManager::GetObjectPosScale("sign");
    // The two distances are added and divided by 100: 100 + 52 gives 1.52, on top of the starting
    // scale of 1.
    EXPECT_NEAR(placed.Scale, 2.52f, 0.005f);
    EXPECT_NEAR(placed.Pos.x, 360.0f, 0.01f);
    EXPECT_NEAR(placed.Pos.y, 640.0f, 0.01f);

    // The Shift state stays as the last message left it, so it must be taken back before the plain
    // drag.
    EditorInteractManager::Instance()->InstantMessage(R"({"cmd_":"OnKey","shift":false})");
    CanvasManager::SetPos("sign", Vec2(360, 640), 1.0f);
    RunFrames(1);
    drag(grip, grip + Vec2(100, 52));
    placed = CanvasManager::GetObjectPosScale("sign");
    // Without Shift the same drag moves the sign by its full way on the canvas: 360 + 100 and 640
    // + 52.
    EXPECT_NEAR(placed.Pos.x, 460.0f, 0.5f);
    EXPECT_NEAR(placed.Pos.y, 692.0f, 0.5f);
    EXPECT_NEAR(placed.Scale, 1.0f, 0.01f);

    // A press on the background pans the camera and leaves every object where it is.
    const Vec2 camera = CanvasManager::CameraPos();
    // The sign now stands near (460, 692), well away from this press, so only the background is
    // under the pointer.
    drag({100, 100}, {140, 100});
    EXPECT_NE(CanvasManager::CameraPos(), camera);
    EXPECT_NEAR(CanvasManager::GetObjectPosScale("sign").Pos.x, 460.0f, 0.5f);
    EXPECT_NEAR(CanvasManager::GetObjectPosScale("background").Pos.x, 0.0f, 0.5f);

    // The wheel zooms by a quarter, held between 0.1 and 10.
    struct Zoom {
        float from;
        float notches;
        float to;
    };
    // One notch up turns 1 into 1.25. From 9 it would give 11.25, which is held at 10, and one
    // notch down from 0.12 would fall below 0.1 and is held there.
    for (const Zoom zoom : {Zoom{1.0f, 1.0f, 1.25f}, Zoom{9.0f, 1.0f, 10.0f}, Zoom{0.12f, -1.0f, 0.1f}}) {
        CanvasManager::SetCameraScale(zoom.from);
        SyntheticInput::TurnWheel({0.0f, zoom.notches});
        RunFrames(1);
        EXPECT_NEAR(CanvasManager::CameraScale(), zoom.to, 1e-4f) << zoom.from;
        // One more frame lets the wheel's turn pass, so it cannot act on the scale that the next
        // round sets.
        RunFrames(1);
    }
}

}  // namespace
}  // namespace quillora::test
