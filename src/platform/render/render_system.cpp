/*
 * Gathers the cameras, layers and world renderers of the scenes, records them into a draw list and
 * hands that list to the GPU. In the Draw phase the new list is compared with the last one shown,
 * and an equal list costs no drawing unless the window was exposed. A capture takes the same
 * recording path, but draws into an offscreen texture and leaves the shown list alone.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/device/window.h"
#include "platform/render/gpu/gpu.h"
#include "platform/scene/world.h"

namespace quillora::inline platform {

RenderSystem::RenderSystem() : m_draws(!Runtime::Options().headless) {}

void RenderSystem::FindParticipants() {
    const World& world = Shared<World>();
    // The version is stored and compared in one step. It starts out empty, so the first call walks
    // the scenes. The lists stay right only while every change that matters to the walk below also
    // moves the version.
    if (std::exchange(m_structureVersion, world.StructureVersion()) == world.StructureVersion()) {
        return;
    }
    m_cameras.clear();
    m_worldRenderers.clear();
    m_layersInHierarchyOrder.clear();
    const auto visit = [this](const auto& self, const Object& object, bool onLayer) -> void {
        // Handed down by value: a layer's object and everything below it keep their renderers out
        // of the world list, while siblings are not affected.
        onLayer = onLayer || object.GetComponent<ScreenLayer>();
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (!component.IsEnabled()) {
                continue;
            }
            if (auto* camera = dynamic_cast<Camera*>(&component)) {
                m_cameras.emplace_back(camera);
            } else if (auto* layer = dynamic_cast<ScreenLayer*>(&component)) {
                m_layersInHierarchyOrder.emplace_back(layer);
            } else if (auto* renderer = onLayer ? nullptr : dynamic_cast<Renderer*>(&component)) {
                m_worldRenderers.emplace_back(renderer);
            }
        }
        for (int i = 0; i < object.ChildCount(); ++i) {
            if (object.ChildAt(i).IsActive()) {
                self(self, object.ChildAt(i), onLayer);
            }
        }
    };
    for (const Handle<Object>& scene : world.Scenes()) {
        visit(visit, *scene, false);
    }
}

const std::vector<Handle<ScreenLayer>>& RenderSystem::Layers() {
    FindParticipants();
    // Sorted afresh from hierarchy order on each call, so that layers of equal rank keep that
    // order whatever the last sort gave.
    m_layers = m_layersInHierarchyOrder;
    std::ranges::stable_sort(m_layers, [](const auto& first, const auto& second) { return first->IsBehind(*second); });
    return m_layers;
}

void RenderSystem::Record(DrawList& list) {
    const std::vector<Handle<ScreenLayer>> layers = Layers();
    std::vector<Handle<Camera>> cameras = m_cameras;
    std::ranges::stable_sort(cameras, {}, [](const Handle<Camera>& camera) { return camera->depth; });

    const Vec2 size = Shared<Window>().Size();
    list.Reset(size);
    list.BeginPass(nullptr, PixelProjection(size), Color::Black());
    // A camera that holds a picture of the screen stands for itself and every camera before it, which then draw
    // nothing: a blurred backdrop under a dialog costs what a still screen does, however the stage moves beneath.
    const auto held = std::ranges::find_if(cameras.rbegin(), cameras.rend(), [&](const Handle<Camera>& camera) {
        return !camera->targetTexture && camera->HoldsPicture(list);
    });
    m_recordedHeld = held != cameras.rend();
    if (m_recordedHeld) {
        (*held)->RecordHeld(list);
    }
    // Without a held picture, held.base() is the first camera and all are recorded. With cameras
    // A, B and C, of which B holds one, it is C, so only C is recorded on top of B's picture.
    for (auto camera = held.base(); camera != cameras.end(); ++camera) {
        (*camera)->Record(list, m_worldRenderers, layers);
    }
    for (const Handle<ScreenLayer>& layer : layers) {
        if (!layer->camera) {
            list.BeginPass(nullptr, PixelProjection(size));
            CatchAndLog([&] { layer->Draw(list); });
        }
    }
    list.DropHiddenWork();
}

const TexturePtr& RenderSystem::UnseenScreen() {
    return m_unseenScreen = Texture::RenderTarget(Shared<Window>().Size(), m_unseenScreen);
}

Bitmap RenderSystem::Capture() {
    onBeforeCapture.Emit();
    Record(m_recorded);
    Shared<Gpu>().Execute(m_recorded, UnseenScreen());
    return Shared<Gpu>().ReadScreen(m_unseenScreen);
}

void RenderSystem::OnPhase(Phase phase) {
    if (phase != Phase::Draw || !m_draws) {
        return;
    }
    Window& window = Shared<Window>();
    if (window.IsMinimized()) {
        return;
    }
    Record(m_recorded);
    // TakeExposed stands first so that it is called even when the lists differ.
    if (!window.TakeExposed() && m_recorded == m_shown) {
        return;
    }
    Gpu& gpu = Shared<Gpu>();
    if (Runtime::Options().headless) {
        gpu.Execute(m_recorded, UnseenScreen());
        gpu.Finish();
    } else {
        gpu.Execute(m_recorded);
        window.Present();
    }
    // The older list becomes the buffer for the next recording, which resets it.
    std::swap(m_recorded, m_shown);
    ++m_framesDrawn;
    // A picture held from this frame on gives the pixels just drawn: the list that lays it stands for the screen, so
    // that the next frame, which draws from it, is not drawn again for that alone.
    const auto holds = [this](const Handle<Camera>& camera) {
        return !camera->targetTexture && camera->HoldsPicture(m_shown);
    };
    // Here m_shown is the list just drawn. The second recording is not executed; it only becomes
    // what the next frame is compared with. A frame that was already laid from a held picture
    // needs none.
    if (!m_recordedHeld && std::ranges::any_of(m_cameras, holds)) {
        Record(m_recorded);
        std::swap(m_recorded, m_shown);
    }
}

}  // namespace quillora::inline platform
