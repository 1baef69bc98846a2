/*
 * Turns anchors, pivot, position and size into a rectangle and a local position. The setters store
 * their values and end in Recalculate, which caches the result in m_rect, moves the owner, reports
 * a new size and carries on to the child rectangles. WorldCorners and ContainsWorldPoint read that
 * cache, so a field changed without Recalculate would leave them stale.
 */
#include "platform/widgets/rect_transform.h"

#include "platform/scene/component_type.h"
#include "platform/widgets/layout.h"

namespace quillora::inline platform {

void RectTransform::Describe(ComponentType<RectTransform>& type) {
    type.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
}
REGISTER_COMPONENT(RectTransform, Component);

void RectTransform::OnCreate() {
    // Forced, so that children are worked out even if this rectangle equals its initial value.
    Recalculate(true);
}

void RectTransform::OnEnable() {
    Recalculate(false);
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    m_anchorMin = anchor;
    Recalculate(false);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    m_anchorMax = anchor;
    Recalculate(false);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    Recalculate(false);
}

void RectTransform::SetPivot(Vec2 pivot) {
    m_pivot = pivot;
    Recalculate(false);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    m_anchoredPosition = position;
    Recalculate(false);
}

void RectTransform::SetSizeDelta(Vec2 size) {
    m_sizeDelta = size;
    Recalculate(false);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Moves the min corner and leaves the max where it is. With pivot 0.5, size 100 and a change
    // of 10, the size becomes 90 and the position rises by 5: min goes from -50 to -40, max stays
    // at 50.
    const Vec2 change = offset - OffsetMin();
    m_sizeDelta -= change;
    m_anchoredPosition += change * (Vec2(1.0f) - m_pivot);
    Recalculate(false);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    // The mirror case: with pivot 0.25 a change of 20 adds 20 to the size and 5 to the position,
    // so min stays.
    const Vec2 change = offset - OffsetMax();
    m_sizeDelta += change;
    m_anchoredPosition += change * m_pivot;
    Recalculate(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Handle<RectTransform> parent = ParentRect();
    const float parentSize = parent ? parent->Size()[i] : 0.0f;
    // The anchors already supply their share of the parent, and the delta makes up the rest. In a
    // parent of 200 with anchors 0.25 and 0.75 that share is 100, so a size of 150 stores 50.
    m_sizeDelta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    Recalculate(false);
}

void RectTransform::PlaceInParent(Axis axis, float inset, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Horizontally from the left edge, vertically from the top one, as rows and columns are read.
    const float anchor = axis == Axis::Horizontal ? 0.0f : 1.0f;
    // Both anchors on one edge make the size independent of the parent's.
    m_anchorMin[i] = anchor;
    m_anchorMax[i] = anchor;
    m_sizeDelta[i] = size;
    // An inset of 10, a size of 40 and a pivot of 0.5 give 30 horizontally and -30 vertically,
    // since y grows upwards.
    m_anchoredPosition[i] = axis == Axis::Horizontal ? inset + size * m_pivot[i] : -inset - size * (1.0f - m_pivot[i]);
    Recalculate(false);
}

void RectTransform::SetRootSize(Vec2 size) {
    if (m_rootSize != size) {
        m_rootSize = size;
        Recalculate(false);
    }
}

Handle<RectTransform> RectTransform::ParentRect() const {
    const Handle<Object> parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Object& owner = Owner();
    // Goes around from the min corner; PointerRouter::Reaches relies on 0 and 2 being opposite.
    return {owner.TransformPoint({m_rect.min, 0.0f}), owner.TransformPoint({m_rect.min.x, m_rect.max.y, 0.0f}),
            owner.TransformPoint({m_rect.max, 0.0f}), owner.TransformPoint({m_rect.max.x, m_rect.min.y, 0.0f})};
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
    const Vec3 local = Owner().InverseTransformPoint(world);
    return m_rect.Contains(Vec2(local));
}

void RectTransform::Refresh() {
    Recalculate(true);
}

void RectTransform::Recalculate(bool force) {
    Object& owner = Owner();
    Vec2 size = m_sizeDelta;
    Vec2 position = m_anchoredPosition;
    const Handle<RectTransform> parent = m_rootSize ? nullptr : ParentRect();
    if (m_rootSize) {
        size = *m_rootSize;
        position = Vec2(0.0f);
    } else if (parent) {
        const Rect area = parent->LocalRect();
        // In a parent from -100 to 100, anchors 0 and 0.5 give -100 and 0. A size delta of -20
        // then makes the size 80, and a pivot of 0.5 puts the position at -50 plus the anchored
        // one.
        const Vec2 low = area.min + m_anchorMin * area.Size();
        const Vec2 high = area.min + m_anchorMax * area.Size();
        size += high - low;
        position += low + (high - low) * m_pivot;
    }
    // The pivot is the origin of the rectangle's own space: size 80 with pivot 0.25 runs from -20
    // to 60.
    const Rect rect{-m_pivot * size, (Vec2(1.0f) - m_pivot) * size};
    const bool resized = rect.Size() != m_rect.Size();
    // A new pivot shifts the rectangle without resizing it: the children must follow, but
    // listeners hear nothing.
    const bool changed = rect != m_rect;
    // Stored before anyone is told, so that listeners and children read the new rectangle.
    m_rect = rect;
    const Vec3 local = owner.LocalPosition();
    if (Vec2(local) != position) {
        owner.SetLocalPosition({position, local.z});
    }
    if (resized) {
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            if (auto* listener = dynamic_cast<RectListener*>(&owner.ComponentAt(i))) {
                CatchAndLog([&] { listener->OnRectTransformDimensionsChange(); });
            }
        }
        onResized.Emit();
        LayoutRebuilder::MarkForRebuild(*this);
    }
    // Children depend on this rectangle and not on where it lies, so a mere move ends here unless
    // forced.
    if (changed || force) {
        for (int i = 0; i < owner.ChildCount(); ++i) {
            if (const Handle<RectTransform> child = owner.ChildAt(i).GetComponent<RectTransform>()) {
                child->Recalculate(force);
            }
        }
    }
}

}  // namespace quillora::inline platform
