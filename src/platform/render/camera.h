#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/render/components/renderer.h"

namespace quillora::inline platform {

class ScreenEffect;
class ScreenLayer;

/// A set of render layers. Templates write "all", "none" or the layers' numbers: "8 9".
struct LayerMask {
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Only(int layer) { return {1U << layer}; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1) != 0; }
    bool operator==(const LayerMask&) const = default;

    std::uint32_t bits = ~0U;
};

/// How a picture of another shape is laid over a view.
enum class PictureFit { Inside, Outside, Vertically, Horizontally, Stretch };

/// Where a picture of this size lies when it is fitted to `view` and centred in it.
Rect FitPicture(Vec2 size, const Rect& view, PictureFit fit);

/// A view of the world, looking along its object's z axis: a smaller z is nearer. Cameras draw one over another by
/// rising depth. Each draws the world, then its canvases, then its near picture, and then applies the image effects
/// that are enabled on its object.
class Camera : public Component {
public:
    static void Describe(ComponentType<Camera>& type);
    Camera();

    /// The first running camera with `isMain`.
    static Handle<Camera> Main();

    Mat4 ViewProjection() const;
    /// Of its target, or of the screen.
    Vec2 PixelSize() const;
    /// Screen points are pixels from the bottom-left corner, with z the distance in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;

    void Record(DrawList& list, std::span<const Handle<Renderer>> renderers,
                std::span<const Handle<ScreenLayer>> layers);
    /// Whether one of its screen effects holds a picture that stands for all that this camera and those before it
    /// drew into its target.
    bool HoldsPicture(const DrawList& list) const;
    /// In place of Record while it holds a picture: lays the last held one on its target and applies only the effects
    /// after it.
    void RecordHeld(DrawList& list);

    float depth = 0.0f;
    bool isMain = false;
    LayerMask cullingMask;
    /// Whether it paints its target in `backgroundColor` first, or leaves what earlier cameras drew.
    bool clear = false;
    Color backgroundColor = Color::Black();

    bool orthographic = true;
    /// Half the height of the view, in world units.
    float orthographicSize = 5.0f;
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    /// A render target to draw into instead of the screen.
    TexturePtr targetTexture;
    /// Shown over all else that this camera draws, fitted to its frame; a full-screen video plays here.
    TexturePtr nearPicture;
    PictureFit nearPictureFit = PictureFit::Inside;
    /// When set, everything that this camera draws, its canvases and effects included, stays inside this rectangle
    /// of its target: world units of its orthographic view, about the target's centre. The target around it keeps what
    /// lay there before. It stays put on the target while the camera moves or shakes.
    std::optional<Rect> frame;

    /// The frame in the pixels of a target of this size, on whole pixels; the whole target without one.
    Rect FramePixels(Vec2 size) const;

private:
    Mat4 Projection() const;
    Mat4 View() const;
    std::vector<ScreenEffect*> ScreenEffects() const;
    void SetFrameOf(DrawList& list, Vec2 size) const;
    /// Draws the renderers that it sees into `target`; see-through render groups each into a picture of their own.
    void RecordWorld(DrawList& list, std::span<const Handle<Renderer>> renderers, const TexturePtr& target);

    /// Held only while an effect needs them.
    std::array<TexturePtr, 2> m_workTargets;
    /// Held only while a render group is drawn apart.
    TexturePtr m_groupTarget;
};

/// Something drawn flat on the screen along with everything below its object, in pixels; a canvas is one.
class ScreenLayer : public Component {
public:
    static void Describe(ComponentType<ScreenLayer>& type);
    ScreenLayer();

    virtual void Draw(DrawList& list) = 0;

    /// False while its camera is switched off.
    bool IsShown() const { return IsActiveAndEnabled() && (!camera || camera->IsActiveAndEnabled()); }
    /// Orders layers as they are drawn.
    bool IsBehind(const ScreenLayer& other) const;

    /// The camera with which it is drawn, and whose effects reach it. Without one it lies over all cameras.
    Handle<Camera> camera;
    /// Among the layers of the same camera.
    int sortingOrder = 0;
};

}  // namespace quillora::inline platform
