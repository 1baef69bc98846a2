#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

enum class Axis { Horizontal, Vertical };

/// Told when the rectangle of its object changes size, on every component of that object that implements it.
class RectListener {
public:
    virtual ~RectListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

/// The rectangle of a widget, placed in its parent's rectangle. The anchors are fractions of the parent's rectangle,
/// from its bottom-left corner; where they meet, the widget keeps its size, and where they spread, it stretches with
/// the parent. The pivot is the point, as a fraction of the widget's own rectangle, that sits at `anchoredPosition`
/// from the anchors and about which the object turns and scales. Units are the canvas's; y points up.
///
/// It owns the x and y of its object's local position, which follow from the fields above; rotation and scale stay
/// the object's own.
class RectTransform : public Component {
public:
    static void Describe(ComponentType<RectTransform>& type);

    Vec2 AnchorMin() const { return m_anchorMin; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    Vec2 Pivot() const { return m_pivot; }
    Vec2 AnchoredPosition() const { return m_anchoredPosition; }
    /// What the rectangle adds to the distance between its anchors.
    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);

    /// The corners' distances from their anchors: bottom-left and top-right.
    Vec2 OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    Vec2 OffsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vec2(1.0f) - m_pivot); }
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);

    /// Around the pivot, in the object's own units.
    Rect LocalRect() const { return m_rect; }
    Vec2 Size() const { return m_rect.Size(); }
    /// Keeps the anchors, and grows or shrinks about the pivot to this size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors one side at the parent's edge, `inset` inside it, with this size: what layout groups use.
    void PlaceInParent(Axis axis, float inset, float size);

    /// Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vec3, 4> WorldCorners() const;
    /// Whether a point in world space falls inside, seen along the object's z axis.
    bool ContainsWorldPoint(Vec3 world) const;
    /// The rectangle of the parent, or the root's own for a rectangle with no RectTransform above it.
    Handle<RectTransform> ParentRect() const;

    /// Works out the rectangle and the object's position again, and those of the rectangles below. The rectangles
    /// keep themselves current, so this is needed only after the object was given another parent.
    void Refresh();
    /// For the canvas: a root rectangle whose size the canvas decides.
    void SetRootSize(Vec2 size);

    /// Raised after the size changed, before the listeners of the objects below hear of theirs.
    Signal<> onResized;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Recalculate(bool force);

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
    std::optional<Vec2> m_rootSize;
    Rect m_rect{Vec2(-50.0f), Vec2(50.0f)};
};

}  // namespace quillora::inline platform
