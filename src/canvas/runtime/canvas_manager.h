#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/runtime/canvas_object.h"
#include "canvas/scene/canvas_data.h"
#include "canvas/scene/keyframe_animation.h"
#include "content/cache/shared_animations.h"
#include "foundation/scene_singleton.h"

namespace quillora::canvas {

/// The working state of the canvas, which outlives the story scene's manager object.
struct CanvasState {
    static constexpr int ANIMATIONS_CACHE_COUNT = 16;
    static constexpr float OBJECT_Z_SPACING = 1.0f;

    bool applyLoad = false;
    std::shared_ptr<CanvasData> canvas;
    std::vector<std::unique_ptr<CanvasObject>> objects;
    std::vector<std::string> deleteObjects;
    std::vector<std::unique_ptr<CanvasLayer>> layers;
    CameraNode camera;
    int width = 0;
    int height = 0;
    /// Set by the scene editor while it edits: every scene loaded meanwhile gets the editor's own layer on top.
    bool editorMode = false;
    std::unique_ptr<content::SharedTextures> textures;
    std::unique_ptr<content::SharedAnimations<Animation>> animations;
    /// Objects taken out of the list while the frame may still be inside them.
    std::vector<std::unique_ptr<CanvasObject>> released;
};

/// Calls back once, and switches itself off, when the video player on its own object is prepared.
class WaitForPrepare : public Component {
public:
    Action onComplete;

protected:
    void OnUpdate() override;
};

/// The story scene's 2D canvas. It loads a scene file, builds its camera-bound layers, and keeps the named objects
/// that the stage adds, steers and removes while a chapter plays. Every operation names its object; one that finds
/// none answers false and changes nothing, and still calls a completion callback that would otherwise wait for it.
///
/// Variable changes are applied together at the next load pass, and removals at the next frame or addition.
class CanvasManager : public SceneSingleton<CanvasManager> {
public:
    enum class EffectName { NORMAL, GREYSCALE, SEPIA };
    static constexpr std::string_view EDITOR_LAYER = "Editor";
    static constexpr std::string_view EDITOR_CAMERA = "editor";

    static void Describe(ComponentType<CanvasManager>& type);
    static CanvasState& State();

    static bool Load(const std::string& fileName);
    /// False, with the stage left empty, for a scene without a positive size.
    static bool Load(std::shared_ptr<CanvasData> data);
    static void Clear();
    static void ClearObjects();
    /// While on, each scene loaded gains a last layer, EDITOR_LAYER, drawn by the foreground camera for the editor's
    /// marks, which follows the canvas camera fully. A scene already loaded keeps its layers until it is loaded again.
    static void SetEditorMode(bool on) { State().editorMode = on; }
    static bool IsInEditorMode() { return State().editorMode; }
    static int Width() { return State().width; }
    static int Height() { return State().height; }

    static bool AddObject(const std::string& name, const std::string& type);
    static bool AddObject(const std::string& name, const SceneNodePtr& desc);
    static bool RemoveObject(const std::string& name);
    static bool SetObjectVar(const std::string& objectName, const std::string& name, std::optional<std::string> value);
    static bool SetAnim(const std::string& name, const std::string& anim, const std::string& part);
    static bool SetAnim(const std::string& name, const std::string& anim, int count, int layer, Action onFinish);
    static bool SetSpeak(const std::string& name, const std::string& voice, float scale);
    static bool SetPos(const std::string& name, Vec2 pos, float scale = 1.0f);
    /// At the place of an object, an object's part ("object.child") or a scene node.
    static bool SetPos(const std::string& name, const std::string& pos);
    static bool SetPos(const std::string& name, Vec2 pos, float scale, float time, Action onFinish);
    static bool SetFlip(const std::string& name, bool flip);
    static bool SetEffect(const std::string& name, const std::string& effect);
    static bool SetColor(const std::string& name, const Color& color);
    static bool ShowObject(const std::string& name, bool show, const std::string& part = {});

    /// Null for an empty name and for one that waits for removal.
    static CanvasObject* GetObject(const std::string& name);
    static int GetIdx(const std::string& name);
    static PosScale GetObjectPosScale(const std::string& objectName);
    static void ApplyDeletion();
    static void ApplyLoad();
    /// Ends speech, moves and finite figure animations at once.
    static void FinishAnimations();
    static std::shared_ptr<Animation> GetAnimation(const std::string& name);
    /// The object whose image has an opaque texel under the pointer, front-most first.
    static std::optional<std::string> HitTest();
    static std::optional<std::string> HitTest(Vec2 screenPos);

    /// Moves `front` directly in front of `back`.
    static void Reorder(const std::string& back, const std::string& front);
    static void UpdateDrawOrder();
    static Vec2 CameraPos();
    static void SetCameraPos(Vec2 pos);
    static float CameraScale();
    static void SetCameraScale(float scale);
    static Vec2 ScreenToCanvas(Vec2 pos);
    static CanvasLayer* GetLayer(const std::string& name);
    static void OnResize();

    /// The canvas's materials; each is a fresh default when the scene does not set one.
    static MaterialPtr Material(std::string_view which);

    MaterialPtr SepiaMaterial;
    MaterialPtr GrayScaleMaterial;
    MaterialPtr SpriteDefaultMaterial;
    MaterialPtr ColorOnlyMaterial;
    MaterialPtr ScrollMaterial;
    MaterialPtr SeparateAlphaMaterial;
    MaterialPtr DisplaceMaterial;
    MaterialPtr SpineMaterial;
    SpritePtr IconMove;
    SpritePtr IconCorner;
    SpritePtr IconPin;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static void Step(int dt);
    static std::unique_ptr<CanvasObject> TakeOut(size_t index);

    int m_prevScreenW = 0;
    int m_prevScreenH = 0;
};

}  // namespace quillora::canvas
