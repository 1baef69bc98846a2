#pragma once

#include <vector>

#include "platform/core/runtime.h"
#include "platform/render/camera.h"

namespace quillora::inline platform {

/// Draws the scenes: `Shared<RenderSystem>()`, which the first camera or canvas brings into being. Each frame is
/// recorded as a draw list and reaches the graphics device only if it differs from the one on the screen.
class RenderSystem : public System {
public:
    RenderSystem();

    /// The screen as it would be drawn now.
    Bitmap Capture();

    /// A headless app draws only when its pixels are read. This has it draw as a window would, for benchmarks.
    void SetDrawsUnseen(bool draws) { m_draws = draws; }
    /// How many frames have reached the graphics device.
    std::int64_t FramesDrawn() const { return m_framesDrawn; }
    /// The list of the picture on the screen.
    const DrawList& Shown() const { return m_shown; }

    /// The canvases that are active and enabled, back to front.
    const std::vector<Handle<ScreenLayer>>& Layers();

    void OnPhase(Phase phase) override;

    /// Raised before a capture, so that what is worked out once a frame can catch up.
    Signal<> onBeforeCapture;

private:
    void FindParticipants();
    void Record(DrawList& list);
    const TexturePtr& UnseenScreen();

    bool m_draws;
    std::int64_t m_framesDrawn = 0;
    DrawList m_recorded;
    DrawList m_shown;
    TexturePtr m_unseenScreen;
    /// Whether the last list recorded lays a held picture in place of what it stands for.
    bool m_recordedHeld = false;

    std::optional<std::uint64_t> m_structureVersion;
    std::vector<Handle<Camera>> m_cameras;
    std::vector<Handle<Renderer>> m_worldRenderers;
    std::vector<Handle<ScreenLayer>> m_layersInHierarchyOrder;
    std::vector<Handle<ScreenLayer>> m_layers;
};

}  // namespace quillora::inline platform
