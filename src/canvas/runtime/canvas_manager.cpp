/*
 * Runs the story scene's stage through static operations on one shared CanvasState, so most of
 * them need no manager instance. Load empties the stage and builds the camera layers from the
 * scene data; AddObject then appends instances of scene nodes to a list whose order is the draw
 * order, and the steering operations find an object by name and pass the call on. Each frame
 * refits the layers after a screen change, applies removals, then variable changes, then steps the
 * objects. Objects leave the list through `released`, which Step empties after its loop, so one
 * that is still running is not destroyed under itself.
 */
#include "canvas/runtime/canvas_manager.h"

#include <algorithm>

#include "canvas/stage/camera_manager.h"
#include "foundation/screen_util.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/device/input.h"
#include "platform/media/video/video_player.h"
#include "platform/scene/component_type.h"

namespace quillora::canvas {
namespace {

// Both limits are set on the texture cache at each scene load. The byte limit is 300 * 1024 *
// 1024, or 300 MiB.
constexpr int TEXTURE_CACHE_COUNT = 5;
constexpr int TEXTURE_CACHE_BYTES = 314'572'800;

}  // namespace

REGISTER_COMPONENT(CanvasManager, Component);
REGISTER_COMPONENT(WaitForPrepare, Component);

// Polls once a frame. A missing player counts as not prepared, so the component goes on waiting
// for one to appear.
void WaitForPrepare::OnUpdate() {
    const Handle<VideoPlayer> player = Owner().GetComponent<VideoPlayer>();
    if (!player || !player->IsPrepared()) {
        return;
    }
    // Switching off and emptying `onComplete` come before the call, so a callback that sets a new
    // one and enables the component again does not have its work undone.
    SetEnabled(false);
    if (const Action complete = std::exchange(onComplete, nullptr)) {
        complete();
    }
}

void CanvasManager::Describe(ComponentType<CanvasManager>& type) {
    type.Field("SepiaMaterial", &CanvasManager::SepiaMaterial)
        .Field("GrayScaleMaterial", &CanvasManager::GrayScaleMaterial)
        .Field("SpriteDefaultMaterial", &CanvasManager::SpriteDefaultMaterial)
        .Field("ColorOnlyMaterial", &CanvasManager::ColorOnlyMaterial)
        .Field("ScrollMaterial", &CanvasManager::ScrollMaterial)
        .Field("SeparateAlphaMaterial", &CanvasManager::SeparateAlphaMaterial)
        .Field("DisplaceMaterial", &CanvasManager::DisplaceMaterial)
        .Field("SpineMaterial", &CanvasManager::SpineMaterial)
        .Field("IconMove", &CanvasManager::IconMove)
        .Field("IconCorner", &CanvasManager::IconCorner)
        .Field("IconPin", &CanvasManager::IconPin);
}

CanvasState& CanvasManager::State() {
    return Shared<CanvasState>();
}

void CanvasManager::OnCreate() {
    // A scene that names none of its materials still draws every kind.
    const auto fill = [](MaterialPtr& material, std::string_view shader) {
        if (!material) {
            material = Material::Create(shader);
        }
    };
    fill(SepiaMaterial, "Sepia");
    fill(GrayScaleMaterial, "GrayScale");
    fill(SpriteDefaultMaterial, "Sprite");
    fill(ColorOnlyMaterial, "ColorOnly");
    fill(ScrollMaterial, "Scroll");
    fill(SeparateAlphaMaterial, "SeparateAlpha");
    fill(DisplaceMaterial, "Displace");
    fill(SpineMaterial, "Spine");
}

// A name without a branch here gets the sprite default, so a misspelt name shows as plain drawing
// and not as a null. Null stands for a missing manager.
MaterialPtr CanvasManager::Material(std::string_view which) {
    const Handle<CanvasManager> manager = Instance();
    if (!manager) {
        return nullptr;
    }
    if (which == "Sepia") {
        return manager->SepiaMaterial;
    }
    if (which == "GrayScale") {
        return manager->GrayScaleMaterial;
    }
    if (which == "ColorOnly") {
        return manager->ColorOnlyMaterial;
    }
    if (which == "Scroll") {
        return manager->ScrollMaterial;
    }
    if (which == "SeparateAlpha") {
        return manager->SeparateAlphaMaterial;
    }
    if (which == "Displace") {
        return manager->DisplaceMaterial;
    }
    if (which == "Spine") {
        return manager->SpineMaterial;
    }
    return manager->SpriteDefaultMaterial;
}

void CanvasManager::OnUpdate() {
    const int screenW = ScreenUtil::width();
    const int screenH = ScreenUtil::height();
    // The previous size starts at 0 x 0, so the first frame with a real screen size also lays out
    // the layers.
    if (screenW != m_prevScreenW || screenH != m_prevScreenH) {
        for (const auto& layer : State().layers) {
            layer->UpdateTransform();
        }
        m_prevScreenW = screenW;
        m_prevScreenH = screenH;
    }
    // Removals go first, so the load pass and the step do not touch objects that were already
    // cleared and wait to leave the list.
    ApplyDeletion();
    ApplyLoad();
    // Whole milliseconds, as the canvas counts: what is left of each frame is dropped.
    Step(static_cast<int>(Clock::DeltaTime() * 1000.0f));
}

// `dt` is in whole milliseconds: a frame of 0.0167 s gives 16, and one under a millisecond gives
// 0.
void CanvasManager::Step(int dt) {
    CanvasState& state = State();
    // The index and the size read again on each pass keep the loop valid when an update adds or
    // removes objects, which would break iterators. If an object at or before `i` is taken out,
    // the next one slides into its place and misses this step.
    for (size_t i = 0; i < state.objects.size(); ++i) {
        state.objects[i]->Update(dt);
    }
    // Destroys the objects taken out since the last step. It has to follow the loop, because one
    // of them may have been the object whose Update was running.
    state.released.clear();
}

bool CanvasManager::Load(const std::string& fileName) {
    // The old scene goes before the new file is read, so a failed read leaves an empty stage and
    // not the previous one.
    Clear();
    auto data = std::make_shared<CanvasData>();
    try {
        if (!data->Load(fileName)) {
            Log::Warning("The canvas scene {} cannot be read", fileName);
            return false;
        }
    } catch (const std::exception& failure) {
        Log::Warning("The canvas scene {} is not valid: {}", fileName, failure.what());
        return false;
    }
    return Load(std::move(data));
}

bool CanvasManager::Load(std::shared_ptr<CanvasData> data) {
    // Runs before the checks below, so a refused scene also leaves no objects or layers behind.
    Clear();
    const Handle<CanvasManager> manager = Instance();
    if (!data || data->Width() <= 0 || data->Height() <= 0 || !manager) {
        return false;
    }
    CanvasState& state = State();
    state.canvas = std::move(data);
    state.width = state.canvas->Width();
    state.height = state.canvas->Height();
    CameraManager::FrameStage(Vec2(state.width, state.height));
    state.camera.SetName("camera");
    // The outer loop runs over the camera types, so layers are grouped by camera and keep the
    // file's order within each group. With types A, B and declared layers b1, a1, b2, the result
    // is a1, b1, b2. UpdateDrawOrder and HitTest both rely on this order.
    for (const CameraManager::CAMERA_TYPE type : CameraManager::CAMERA_TYPES) {
        const std::string_view cameraName = CameraManager::TypeName(type);
        for (const CanvasData::Layer& declared : state.canvas->layers) {
            // GetLayer searches the layers built so far, so the first declaration of a name wins
            // and later ones are skipped. A layer whose camera matches none of the types is not
            // built.
            if (declared.camera != cameraName || declared.name.empty() || GetLayer(declared.name)) {
                continue;
            }
            state.layers.push_back(std::make_unique<CanvasLayer>(declared.name, declared.camera, manager->Owner()));
            state.camera.SetInfluence(declared.name, declared.influence);
        }
    }
    if (state.editorMode) {
        state.layers.push_back(
            std::make_unique<CanvasLayer>(std::string(EDITOR_LAYER), std::string(EDITOR_CAMERA), manager->Owner()));
        // The editor's marks sit on what they mark, so they pan and zoom as fully as the characters.
        state.camera.SetInfluence(std::string(EDITOR_LAYER), 1.0f);
    }
    // The cache is made at the first load and used again by later ones; Clear empties it but keeps
    // the object.
    if (!state.textures) {
        state.textures = std::make_unique<content::SharedTextures>();
    }
    state.textures->SetLimitCount(TEXTURE_CACHE_COUNT);
    state.textures->SetMemLimitCount(TEXTURE_CACHE_BYTES);
    UpdateDrawOrder();
    return true;
}

void CanvasManager::Clear() {
    CanvasState& state = State();
    // Objects go first: their groups build on the layers destroyed below and hold references to
    // textures until they are cleared.
    ClearObjects();
    state.width = 0;
    state.height = 0;
    CameraManager::FrameStage(std::nullopt);
    for (const auto& layer : state.layers) {
        layer->Destroy();
    }
    state.layers.clear();
    state.camera.Clear();
    state.camera.SetPos(Vec2(0.0f));
    state.camera.SetScale(1.0f);
    if (const Handle<CanvasManager> manager = Instance()) {
        for (const Handle<Object>& child : manager->Owner().Children()) {
            Destroy(child);
        }
    }
    if (state.textures) {
        state.textures->Clear();
    }
}

void CanvasManager::ClearObjects() {
    CanvasState& state = State();
    for (const auto& object : state.objects) {
        object->Clear();
    }
    // The frame may be inside one of them.
    for (auto& object : state.objects) {
        state.released.push_back(std::move(object));
    }
    // The moves above left null pointers in the list, so it must be emptied before anything walks
    // it again.
    state.objects.clear();
    // A removal left pending here would hide a new object of the same name from GetObject and then
    // take it out.
    state.deleteObjects.clear();
}

// `index` must be valid. Objects behind it move down by one, so indexes the caller holds above it
// are stale afterwards. The caller owns the result and has to see to the draw order.
std::unique_ptr<CanvasObject> CanvasManager::TakeOut(size_t index) {
    CanvasState& state = State();
    std::unique_ptr<CanvasObject> object = std::move(state.objects[index]);
    state.objects.erase(state.objects.begin() + static_cast<std::ptrdiff_t>(index));
    return object;
}

bool CanvasManager::AddObject(const std::string& name, const std::string& type) {
    if (name.empty()) {
        return false;
    }
    // GetIdx still finds objects that wait for removal. Without this pass, removing an object and
    // adding it again with the same type would match the cleared one below and return true with
    // nothing on stage.
    ApplyDeletion();
    CanvasState& state = State();
    const int index = GetIdx(name);
    if (index >= 0) {
        // An object of the same name and type is kept as it is, with its place and state. Another
        // type replaces it, and the new object goes to the end of the list, in front of the
        // others.
        if (state.objects[static_cast<size_t>(index)]->Type() == type) {
            return true;
        }
        state.objects[static_cast<size_t>(index)]->Clear();
        state.released.push_back(TakeOut(static_cast<size_t>(index)));
    }
    if (!state.canvas) {
        return false;
    }
    return AddObject(name, state.canvas->GetNode(type));
}

// Does not look for an object that already has this name; lookups find the first of two, so the
// caller must check.
bool CanvasManager::AddObject(const std::string& name, const SceneNodePtr& desc) {
    if (!desc) {
        return false;
    }
    // Removal goes by name, so a pending one for this name would otherwise take out the new object
    // as well.
    ApplyDeletion();
    CanvasState& state = State();
    state.objects.push_back(std::make_unique<CanvasObject>());
    state.objects.back()->Init(name, desc);
    UpdateDrawOrder();
    return true;
}

// The content is cleared now, but the object keeps its place until ApplyDeletion, so a loop over
// the list is not disturbed. GetObject hides it from here on, so a second removal returns false.
bool CanvasManager::RemoveObject(const std::string& name) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->Clear();
    State().deleteObjects.push_back(name);
    return true;
}

bool CanvasManager::SetObjectVar(const std::string& objectName, const std::string& name,
                                 std::optional<std::string> value) {
    CanvasObject* object = GetObject(objectName);
    if (!object) {
        return false;
    }
    object->SetVar(name, std::move(value));
    return true;
}

bool CanvasManager::SetAnim(const std::string& name, const std::string& anim, const std::string& part) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->SetObjectAnim(anim, part);
    return true;
}

bool CanvasManager::SetAnim(const std::string& name, const std::string& anim, int count, int layer, Action onFinish) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        // With no object there is nothing to wait for, so the callback runs at once. For a `count`
        // of 0 it is dropped instead, unlike in the timed SetPos, which calls it in each case.
        if (onFinish && count != 0) {
            onFinish();
        }
        return false;
    }
    object->SetObjectAnim(anim, count, layer, std::move(onFinish));
    return true;
}

bool CanvasManager::SetSpeak(const std::string& name, const std::string& voice, float scale) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->SetObjectSpeak(voice, scale);
    return true;
}

bool CanvasManager::SetPos(const std::string& name, Vec2 pos, float scale) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->CanvasGroup::SetPos(pos, scale);
    return true;
}

bool CanvasManager::SetPos(const std::string& name, const std::string& pos) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    // The place is read once, so the object does not follow the other one when that moves later.
    const PosScale place = GetObjectPosScale(pos);
    object->CanvasGroup::SetPos(place.Pos, place.Scale);
    return true;
}

bool CanvasManager::SetPos(const std::string& name, Vec2 pos, float scale, float time, Action onFinish) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        if (onFinish) {
            onFinish();
        }
        return false;
    }
    object->CanvasGroup::SetPos(pos, scale, time, std::move(onFinish));
    return true;
}

bool CanvasManager::SetFlip(const std::string& name, bool flip) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->Node().SetFlip(flip);
    return true;
}

bool CanvasManager::SetEffect(const std::string& name, const std::string& effect) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->SetEffect(effect);
    return true;
}

bool CanvasManager::SetColor(const std::string& name, const Color& color) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->SetObjectColor(color);
    return true;
}

bool CanvasManager::ShowObject(const std::string& name, bool show, const std::string& part) {
    CanvasObject* object = GetObject(name);
    if (!object) {
        return false;
    }
    object->Show(show, part);
    return true;
}

// The state keeps ownership. The pointer should not be kept across frames, as the object may be
// removed and destroyed by then.
CanvasObject* CanvasManager::GetObject(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    CanvasState& state = State();
    if (std::ranges::find(state.deleteObjects, name) != state.deleteObjects.end()) {
        return nullptr;
    }
    for (const auto& object : state.objects) {
        if (object->ObjectName() == name) {
            return object.get();
        }
    }
    return nullptr;
}

// Unlike GetObject, this also finds an object that waits for removal, since it still takes up a
// place in the list.
int CanvasManager::GetIdx(const std::string& name) {
    if (name.empty()) {
        return -1;
    }
    const auto& objects = State().objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->ObjectName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

PosScale CanvasManager::GetObjectPosScale(const std::string& objectName) {
    std::string name = objectName;
    std::string child;
    // Splits at the first dot: "a.b.c" gives "a" and "b.c". A leading dot does not split, so the
    // name is never cut to nothing.
    if (const size_t dot = objectName.find('.'); dot != std::string::npos && dot > 0) {
        name = objectName.substr(0, dot);
        child = objectName.substr(dot + 1);
    }
    if (CanvasObject* object = GetObject(name)) {
        return object->GetPosScale(child);
    }
    // A live object is preferred, as it may have moved from its scene position. Without one, the
    // node's own position and scale are used and the child part is ignored. A name that matches
    // neither gives a default PosScale.
    const CanvasState& state = State();
    if (state.canvas) {
        if (const SceneNodePtr node = state.canvas->GetNode(name)) {
            return {.Pos = node->GetPos(), .Scale = node->scale, .Influence = state.camera.GetInfluence(node->layer)};
        }
    }
    return {};
}

void CanvasManager::ApplyDeletion() {
    CanvasState& state = State();
    if (state.deleteObjects.empty()) {
        return;
    }
    // Walks backwards, so taking one out moves only objects already visited. The test comes before
    // the decrement, which stops the unsigned index at 0.
    for (size_t i = state.objects.size(); i-- > 0;) {
        if (std::ranges::find(state.deleteObjects, state.objects[i]->ObjectName()) != state.deleteObjects.end()) {
            state.released.push_back(TakeOut(i));
        }
    }
    state.deleteObjects.clear();
    UpdateDrawOrder();
}

void CanvasManager::ApplyLoad() {
    CanvasState& state = State();
    if (!state.applyLoad) {
        return;
    }
    // Lowered before the loop, so a request raised during the pass stays set for the next frame.
    state.applyLoad = false;
    for (size_t i = 0; i < state.objects.size(); ++i) {
        state.objects[i]->ApplyLoad();
    }
}

void CanvasManager::FinishAnimations() {
    CanvasState& state = State();
    // Finishing may run completion callbacks that change the list, hence the index loop, as in
    // Step.
    for (size_t i = 0; i < state.objects.size(); ++i) {
        state.objects[i]->FinishAnim(true);
    }
}

std::shared_ptr<Animation> CanvasManager::GetAnimation(const std::string& name) {
    CanvasState& state = State();
    // Made on first use. Clear does not touch this cache, so keyframe files stay loaded from one
    // scene to the next.
    if (!state.animations) {
        state.animations = std::make_unique<content::SharedAnimations<Animation>>();
        state.animations->SetLimitCount(CanvasState::ANIMATIONS_CACHE_COUNT);
    }
    try {
        return state.animations->Load(name);
    } catch (const std::exception& failure) {
        Log::Warning("The keyframe animation {} cannot be read: {}", name, failure.what());
        // Takes the failed name out of the cache, so no broken entry stays behind; the caller gets
        // null.
        state.animations->Remove(name, true);
        return nullptr;
    }
}

std::optional<std::string> CanvasManager::HitTest() {
    return HitTest(Input::PointerPosition());
}

std::optional<std::string> CanvasManager::HitTest(Vec2 screenPos) {
    const Rect screen{{0.0f, 0.0f},
                      {static_cast<float>(ScreenUtil::width()), static_cast<float>(ScreenUtil::height())}};
    if (!screen.Contains(screenPos)) {
        return std::nullopt;
    }
    CanvasState& state = State();
    // Last to first in both loops mirrors UpdateDrawOrder, so the first hit is the front-most. The
    // layer outranks the object: object 0 on layer 2 is found before object 5 on layer 1.
    for (size_t l = state.layers.size(); l-- > 0;) {
        const CanvasLayer& layer = *state.layers[l];
        // What lies beyond the stage's frame is not drawn, so it cannot be touched either.
        if (!layer.GetCamera() || !layer.GetCamera()->FramePixels(screen.max).Contains(screenPos)) {
            continue;
        }
        // Worked out for each layer, because the same pixel can be a different world point under
        // another camera.
        const Vec3 world = layer.GetCamera()->ScreenToWorld(Vec3(screenPos, 0.0f));
        for (size_t i = state.objects.size(); i-- > 0;) {
            if (state.objects[i]->HitTest(layer.Name(), world)) {
                return state.objects[i]->ObjectName();
            }
        }
    }
    return std::nullopt;
}

// A later place in the list is further to the front. An unknown name counts as index -1, and then
// the known one goes to the very front or back. A `front` already behind `back` in the list stays
// put, even with others between them.
void CanvasManager::Reorder(const std::string& back, const std::string& front) {
    CanvasState& state = State();
    const int backIndex = GetIdx(back);
    const int frontIndex = GetIdx(front);
    auto& objects = state.objects;
    bool moved = false;
    if (backIndex < 0 && frontIndex >= 0) {
        if (static_cast<size_t>(frontIndex) != objects.size() - 1) {
            objects.push_back(TakeOut(static_cast<size_t>(frontIndex)));
            moved = true;
        }
    } else if (frontIndex < 0 && backIndex > 0) {
        // `front` is unknown, so `back` goes to the start of the list, behind the others. At index
        // 0 it is there already.
        std::unique_ptr<CanvasObject> taken = TakeOut(static_cast<size_t>(backIndex));
        objects.insert(objects.begin(), std::move(taken));
        moved = true;
    } else if (backIndex >= 0 && frontIndex >= 0 && frontIndex < backIndex) {
        // For A, B, C, D with `back` C at 2 and `front` A at 0, taking A out leaves B, C, D, and
        // inserting at 2 gives B, C, A, D.
        std::unique_ptr<CanvasObject> taken = TakeOut(static_cast<size_t>(frontIndex));
        // Taking out the front one moved the back one down by one place.
        objects.insert(objects.begin() + backIndex, std::move(taken));
        moved = true;
    }
    if (moved) {
        UpdateDrawOrder();
    }
}

// Depth falls towards the front. With 3 objects and a spacing of 1, the layers get 0, -3, -6 and
// the objects 0, -1, -2, so object offsets never span the gap to the next layer. The gap depends
// on the number of objects, so this must run again when that changes.
void CanvasManager::UpdateDrawOrder() {
    CanvasState& state = State();
    const float count = static_cast<float>(state.objects.size());
    for (size_t i = 0; i < state.layers.size(); ++i) {
        state.layers[i]->SetZOrder(-static_cast<float>(i) * count * CanvasState::OBJECT_Z_SPACING);
    }
    for (size_t i = 0; i < state.objects.size(); ++i) {
        state.objects[i]->SetZOrder(-static_cast<float>(i) * CanvasState::OBJECT_Z_SPACING);
    }
}

// The camera node stores the opposite offset, as the content moves left when the camera goes
// right. SetCameraPos negates too, so a position set as (100, 0) is stored as (-100, 0) and read
// back as (100, 0).
Vec2 CanvasManager::CameraPos() {
    return -State().camera.Pos();
}

void CanvasManager::SetCameraPos(Vec2 pos) {
    State().camera.SetPos(-pos);
}

float CanvasManager::CameraScale() {
    return State().camera.Scale();
}

void CanvasManager::SetCameraScale(float scale) {
    State().camera.SetScale(scale);
}

// Uses the first layer that has a camera; with none, the position comes back unchanged.
Vec2 CanvasManager::ScreenToCanvas(Vec2 pos) {
    const CanvasState& state = State();
    for (const auto& layer : state.layers) {
        if (!layer->GetCamera()) {
            continue;
        }
        const Vec3 world = layer->GetCamera()->ScreenToWorld(Vec3(pos, 0.0f));
        // World units per canvas unit: the camera sees twice its orthographic size in height. With
        // size 5 and a canvas of 1920 x 1000, `k` is 0.01, so world (1, 2) becomes (100, 200), and
        // adding half the canvas gives (1060, 700). The world origin is the canvas centre.
        const float k = 2.0f * layer->GetCamera()->orthographicSize / static_cast<float>(state.height);
        return Vec2(world) / k + Vec2(state.width, state.height) / 2.0f;
    }
    return pos;
}

CanvasLayer* CanvasManager::GetLayer(const std::string& name) {
    for (const auto& layer : State().layers) {
        if (layer->Name() == name) {
            return layer.get();
        }
    }
    return nullptr;
}

void CanvasManager::OnResize() {
    // The height is 0 while no scene is loaded, and there is nothing to lay out then.
    if (State().height == 0) {
        return;
    }
    for (const auto& layer : State().layers) {
        if (layer->GetCamera()) {
            layer->UpdateTransform();
            layer->SetZOrder(0.0f);
        }
    }
}

}  // namespace quillora::canvas
