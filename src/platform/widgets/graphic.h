#pragma once

#include "platform/render/components/renderer.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::inline platform {

class Canvas;

/// How a Graphic is drawn this frame: from its rectangle's units to the canvas's target pixels.
struct WidgetPaint {
    DrawList& list;
    Mat4 transform;
    /// Target pixels to one unit of the rectangle, for what must be sharp, such as text.
    float pixelsPerUnit = 1.0f;
};

/// Something that a canvas draws in its rectangle, and that the pointer can hit. Graphics are drawn in hierarchy
/// order, so a later sibling lies over an earlier one.
class Graphic : public Renderer, public RectListener {
public:
    static void Describe(ComponentType<Graphic>& type);

    /// Multiplies what is drawn.
    Color color;
    /// Set by a control to show its state; multiplies `color`.
    Color stateTint;
    /// Whether the pointer stops here, or passes through to what lies behind.
    bool raycastTarget = true;

    Handle<RectTransform> Rectangle() const;
    /// The canvas that draws it, which is the nearest above it.
    Handle<Canvas> OwningCanvas() const;

    /// Tells the Graphic that what it draws must be worked out again, and its layout too if it is measured.
    virtual void SetVerticesDirty();
    void SetLayoutDirty();

    /// Whether a screen point falls on it; by default anywhere in its rectangle.
    virtual bool HitsScreenPoint(Vec2 screen) const;

    /// Draws onto the canvas. Nothing is drawn when `color` and the groups above leave it invisible.
    virtual void DrawWidget(const WidgetPaint& paint) = 0;
    /// Only its canvas draws it.
    void Draw(DrawList&) final {}

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Catches the pointer over its rectangle and draws nothing: the area that a tap on the story goes to.
class HitTarget : public Graphic {
public:
    void DrawWidget(const WidgetPaint&) override {}
};

}  // namespace quillora::inline platform
