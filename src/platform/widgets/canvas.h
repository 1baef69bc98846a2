#pragma once

#include <vector>

#include "platform/render/camera.h"
#include "platform/widgets/graphic.h"

namespace quillora::inline platform {

/// A layer of widgets drawn flat on the screen, in screen pixels: over everything, or with a camera and its effects.
/// It draws the Graphics below its object in hierarchy order. A canvas below another one is drawn as part of it,
/// unless it sets `overrideSorting`, and then it is a layer of its own with its own `sortingOrder`; it takes the
/// camera of the canvas above it.
///
/// The canvas's own RectTransform covers the screen, in canvas units; `scaleFactor` of the screen's pixels make one
/// unit. A CanvasScaler on the same object sets that factor.
class Canvas : public ScreenLayer {
public:
    static void Describe(ComponentType<Canvas>& type);
    Canvas();

    void Draw(DrawList& list) override;

    /// Whether this is the canvas that draws itself: a top one, or a nested one with overrideSorting.
    bool IsRootCanvas() const;
    /// The canvas that draws this one's widgets.
    Canvas& DrawingCanvas();

    /// The pixels of the screen or the camera's target.
    Vec2 PixelSize() const;
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    /// From a point of the world below this canvas to target pixels, and back.
    Mat4 WorldToPixels() const;
    Vec2 WorldToScreen(Vec3 world) const;
    /// The screen pixels that a rectangle below this canvas spans: the bounds of its corners.
    Rect ScreenRectOf(const RectTransform& rect) const;
    /// The point on the plane of `rect` that lies under a screen point, in the rectangle's own units; absent when the
    /// rectangle is seen edge-on.
    std::optional<Vec2> ScreenToLocal(const RectTransform& rect, Vec2 screen) const;

    /// Sizes the root rectangle to the screen. The layout phase does it every frame.
    void FitToScreen();

    bool overrideSorting = false;

protected:
    void OnCreate() override;

private:
    void DrawSubtree(DrawList& list, Object& object, const Mat4& worldToPixels, float alpha, const ClipRegion& clip);

    float m_scaleFactor = 1.0f;
};

/// Sets the scale of the canvas on its object, so that the interface has the same proportions on every window.
class CanvasScaler : public Component {
public:
    static void Describe(ComponentType<CanvasScaler>& type);

    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };

    /// The scale that the canvas takes for a screen of this size, in real pixels.
    float ScaleFor(Vec2 screenPixels, float density) const;

    Mode mode = Mode::ConstantPixelSize;
    /// ConstantPixelSize: one unit is this many of the desktop's points, so the interface keeps its size on a
    /// dense screen, drawn with all its pixels.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize: the screen size that the interface was made for, and whether the width (0) or the
    /// height (1), or a blend of them, decides the scale.
    Vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;
};

/// Fades, disables and lets the pointer through a whole subtree. Groups nest: their alphas multiply, and an
/// `ignoreParentGroups` group stops the groups above it from reaching further down.
class CanvasGroup : public Component {
public:
    static void Describe(ComponentType<CanvasGroup>& type);

    float alpha = 1.0f;
    /// When false, no Selectable below reacts.
    bool interactable = true;
    /// When false, the pointer passes through everything below.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// What the groups at and above `object` make of it.
    static float AlphaOf(const Object& object);
    static bool AllowsInteraction(const Object& object);
    static bool BlocksRaycasts(const Object& object);
};

}  // namespace quillora::inline platform
