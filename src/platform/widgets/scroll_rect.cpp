/*
 * Moves a content rectangle behind a view by changing its anchored position, driven by drags, the
 * wheel, scrollbars or its own speed. ContentBounds and OffsetToFit measure how far the content
 * has left an edge uncovered, and the input handlers and OnLateUpdate build on that correction.
 * During a drag, OnDrag places the content while OnLateUpdate only gathers speed; afterwards
 * OnLateUpdate glides it, springs it back or stops it at the edge. The normalized position is
 * derived from the bounds on demand, and OnLateUpdate compares it with the last one seen to raise
 * onValueChanged.
 */
#include "platform/widgets/scroll_rect.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/core/clock.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"

namespace quillora::inline platform {
namespace {

/// Below this, in canvas units a second, gliding stops.
constexpr float RESTING_SPEED = 1.0f;
/// Closer than this, in canvas units, a spring snaps to its rest, so that still content leaves frames unchanged.
constexpr float RESTING_DISTANCE = 0.05f;
/// What the round trip through world space may leave of a content that fits.
constexpr float FITS = 0.001f;

}  // namespace

// The result keeps the sign of the overshoot. A pull of 100 in a view of 200 gives (1 - 1 / 1.275)
// * 200, about 43.
float RubberBand(float overshoot, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    return (1.0f - 1.0f / (std::abs(overshoot) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overshoot < 0.0f ? -1.0f : 1.0f);
}

// The polynomial in `decay` stands in for exp(x), which keeps the step stable at long frame times.
// From 0 towards 10 at rest, with a smooth time of 0.1 and a step of 0.02, x is 0.4 and decay
// about 0.67, so the result is about 0.62 and the velocity about 54.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // An elasticity of 0 would otherwise divide by zero in the next line.
    smoothTime = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * pull) * decay;
    float result = target + (change + pull) * decay;
    // It never passes the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

void ScrollRect::Describe(ComponentType<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Enum("movementType", &ScrollRect::movementType, {"Unrestricted", "Elastic", "Clamped"})
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Enum("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility, {"Permanent", "AutoHide"})
        .Enum("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility, {"Permanent", "AutoHide"})
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Field("onBeginDrag", &ScrollRect::onBeginDrag)
        .Field("onDrag", &ScrollRect::onDrag)
        .Field("onEndDrag", &ScrollRect::onEndDrag)
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}
REGISTER_COMPONENT(ScrollRect, Component);

void ScrollRect::OnCreate() {
    ConnectScrollbars();
}

void ScrollRect::OnEnable() {
    ConnectScrollbars();
    if (content) {
        // Speed is measured from this position during a drag, so a move made while disabled must
        // not count as one frame's travel.
        m_previousPosition = content->AnchoredPosition();
    }
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

Handle<RectTransform> ScrollRect::ViewRect() const {
    return viewport ? viewport : Owner().GetComponent<RectTransform>();
}

// The corners go through world space, so a scaled or rotated content yields the upright box around
// it in the view's units.
Rect ScrollRect::ContentBounds() const {
    const Handle<RectTransform> view = ViewRect();
    if (!content || !view) {
        return {};
    }
    // Starts inside out, so that the first corner sets both ends.
    Rect bounds{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec3& corner : content->WorldCorners()) {
        const Vec2 local = view->Owner().InverseTransformPoint(corner);
        bounds.min = glm::min(bounds.min, local);
        bounds.max = glm::max(bounds.max, local);
    }
    // Content smaller than the view counts as large as the view, and lies in it as its pivot says: a short list
    // whose pivot is at its top stays at the top.
    const Vec2 missing = glm::max(view->Size() - bounds.Size(), Vec2(0.0f));
    // A content 100 high in a view 300 high misses 200. With its pivot at the top (1), the lower
    // end drops by 200 and the upper end stays.
    bounds.min -= missing * content->Pivot();
    bounds.max += missing * (Vec2(1.0f) - content->Pivot());
    return bounds;
}

// Returns only the correction that remains after `delta`, not the whole move. Callers add it to an
// anchored position, so the content's parent has to share the view's scale and orientation.
Vec2 ScrollRect::OffsetToFit(Vec2 delta) const {
    const Handle<RectTransform> view = ViewRect();
    if (!content || !view || movementType == MovementType::Unrestricted) {
        return {};
    }
    const Rect viewBounds = view->LocalRect();
    const Rect bounds = ContentBounds();
    Vec2 offset{};
    for (int axis = 0; axis < 2; ++axis) {
        if (!Moves(axis)) {
            continue;
        }
        const float min = bounds.min[axis] + delta[axis];
        const float max = bounds.max[axis] + delta[axis];
        // The bounds are at least as large as the view, apart from rounding, so at most one end
        // can leave a gap. With a view from -100 to 100 and content from -150 to 150 moved by 70,
        // the lower end lies at -80 and the offset is -20.
        if (min > viewBounds.min[axis] + FITS) {
            offset[axis] = viewBounds.min[axis] - min;
        } else if (max < viewBounds.max[axis] - FITS) {
            offset[axis] = viewBounds.max[axis] - max;
        }
    }
    return offset;
}

// Needs a content, which the callers check. An axis that is switched off keeps its present
// position, and an unchanged position is not set again, so a resting content causes no new layout
// work.
void ScrollRect::MoveContentTo(Vec2 position) {
    Vec2 current = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (Moves(axis)) {
            current[axis] = position[axis];
        }
    }
    if (current != content->AnchoredPosition()) {
        content->SetAnchoredPosition(current);
    }
}

std::optional<Vec2> ScrollRect::PointerInView(Vec2 screen) const {
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    const Handle<RectTransform> view = ViewRect();
    return canvas && view ? canvas->ScreenToLocal(*view, screen) : std::nullopt;
}

void ScrollRect::OnInitializePotentialDrag(PointerEvent& event) {
    if (event.button == MouseButton::Left) {
        // Content gliding from an earlier drag halts here. One that is past its edge in Elastic
        // mode still springs back, since OnLateUpdate also acts on the offset alone.
        m_velocity = {};
    }
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
    const std::optional<Vec2> pointer = PointerInView(event.position);
    if (event.button != MouseButton::Left || !content || !pointer) {
        return;
    }
    // Both starting points are kept so that OnDrag can work from the total travel; adding up
    // single steps would let the content drift away from the pointer.
    m_pointerStart = *pointer;
    m_contentStart = content->AnchoredPosition();
    m_dragging = true;
    onBeginDrag.Emit(event);
}

void ScrollRect::OnDrag(PointerEvent& event) {
    const std::optional<Vec2> pointer = PointerInView(event.position);
    if (!m_dragging || !content || !pointer) {
        return;
    }
    const Vec2 current = content->AnchoredPosition();
    Vec2 position = m_contentStart + (*pointer - m_pointerStart);
    // The bounds still describe the content where it is now, so the planned move is passed as a
    // difference from there.
    const Vec2 offset = OffsetToFit(position - current);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 viewSize = ViewRect()->Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // The offset has just put the content on its edge, and this lets part of the pull
                // show again. Pulled 20 too far in a view of 200, the offset is -20 and the
                // content ends about 10.4 past the edge.
                position[axis] -= RubberBand(offset[axis], viewSize[axis]);
            }
        }
    }
    MoveContentTo(position);
    onDrag.Emit(event);
}

// The velocity gathered during the drag is left in place, and OnLateUpdate glides on with it.
void ScrollRect::OnEndDrag(PointerEvent& event) {
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    onEndDrag.Emit(event);
}

void ScrollRect::OnScroll(PointerEvent& event) {
    if (!content || m_dragging) {
        return;
    }
    Vec2 notches = event.scroll;
    // The wheel turns one way: a view that moves along one axis only takes it for that axis.
    if (vertical && !horizontal) {
        // The stronger of the two wheel directions wins, so a sideways wheel also scrolls a
        // vertical list.
        notches = {0.0f, std::abs(notches.x) > std::abs(notches.y) ? notches.x : notches.y};
    } else if (horizontal && !vertical) {
        // The sign is turned for the vertical wheel: one notch up becomes -1 along x, and the
        // content moves right, back towards its left end.
        notches = {std::abs(notches.y) > std::abs(notches.x) ? -notches.y : notches.x, 0.0f};
    }
    // Turned away from the user, the wheel goes back towards the top, so the content moves down.
    const Vec2 current = content->AnchoredPosition();
    Vec2 position = current - notches * scrollSensitivity;
    // The wheel stops hard at the edge, in Elastic mode too; only Unrestricted lets it go further.
    position += OffsetToFit(position - current);
    m_velocity = {};
    MoveContentTo(position);
}

void ScrollRect::OnLateUpdate() {
    if (!content || !ViewRect()) {
        return;
    }
    // The scrollbar fields are public and may be assigned at any time, so the connections are
    // compared with them every frame.
    ConnectScrollbars();
    const float delta = Clock::RealDeltaTime();
    const Vec2 current = content->AnchoredPosition();
    const Vec2 offset = OffsetToFit({});
    // Runs for an offset without speed as well, as when the content or view was resized and left a
    // gap.
    if (!m_dragging && delta > 0.0f && (offset != Vec2(0.0f) || m_velocity != Vec2(0.0f))) {
        Vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = m_velocity[axis];
            // The spring takes over the gliding speed, so content that runs past its edge slows
            // down there and returns instead of turning abruptly.
            if (Moves(axis) && movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                const float target = current[axis] + offset[axis];
                position[axis] = SmoothDamp(current[axis], target, speed, elasticity, delta);
                if (std::abs(target - position[axis]) < RESTING_DISTANCE) {
                    position[axis] = target;
                    speed = 0.0f;
                }
            } else if (Moves(axis) && inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 falls to about 367 after half a second and to
                // 135 after a whole one, however many frames that took.
                speed *= std::pow(decelerationRate, delta);
                if (std::abs(speed) < RESTING_SPEED) {
                    speed = 0.0f;
                }
                position[axis] += speed * delta;
            } else {
                speed = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            const Vec2 beyond = OffsetToFit(position - current);
            position += beyond;
            // Stopped by the edge.
            for (int axis = 0; axis < 2; ++axis) {
                if (beyond[axis] != 0.0f) {
                    // Otherwise the remaining speed would push against the edge in the following
                    // frames.
                    m_velocity[axis] = 0.0f;
                }
            }
        }
        MoveContentTo(position);
    }
    if (m_dragging && inertia && delta > 0.0f) {
        const Vec2 speed = (content->AnchoredPosition() - m_previousPosition) / delta;
        // Blends in a tenth of a second's worth of samples: a frame of 0.016 s counts for 0.16,
        // and one of 0.1 s or more replaces the old speed. Holding the pointer still before
        // letting go therefore lets the speed die away.
        m_velocity = glm::mix(m_velocity, speed, std::min(delta * 10.0f, 1.0f));
    }
    // Updated outside drags too, so the first sample of a drag covers one frame only.
    m_previousPosition = content->AnchoredPosition();
    UpdateScrollbars();
    const Vec2 normalized = NormalizedPosition();
    // The first position is recorded silently, since nothing has changed yet. The scrollbars are
    // already up to date when listeners are told.
    if (m_lastNormalized != normalized) {
        const bool first = !m_lastNormalized;
        m_lastNormalized = normalized;
        if (!first) {
            onValueChanged.Emit(normalized);
        }
    }
}

// With a view from -100 to 100 and content from -300 to 100, 200 is hidden and the result is (-100
// + 300) / 200 = 1, the top. Content pulled past an edge gives values outside 0 to 1.
Vec2 ScrollRect::NormalizedPosition() const {
    const Handle<RectTransform> view = ViewRect();
    if (!content || !view) {
        return {};
    }
    const Rect viewBounds = view->LocalRect();
    const Rect bounds = ContentBounds();
    Vec2 normalized{};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.Size()[axis] - viewBounds.Size()[axis];
        // With nothing hidden there is no range to divide by, and the axis reads 0.
        normalized[axis] = hidden > 0.0f ? (viewBounds.min[axis] - bounds.min[axis]) / hidden : 0.0f;
    }
    return normalized;
}

// The inverse of NormalizedPosition. It neither clamps its argument nor asks whether the axis may
// be dragged, so code can scroll an axis that is closed to the user.
void ScrollRect::SetNormalizedPosition(Vec2 position) {
    const Handle<RectTransform> view = ViewRect();
    if (!content || !view) {
        return;
    }
    const Rect viewBounds = view->LocalRect();
    const Rect bounds = ContentBounds();
    Vec2 moved = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.Size()[axis] - viewBounds.Size()[axis];
        if (hidden > 0.0f) {
            // For 0.25 with 200 hidden and a view starting at -100, the content must start at
            // -150; if it starts at -300 now, it moves by 150.
            const float min = viewBounds.min[axis] - position[axis] * hidden;
            moved[axis] += min - bounds.min[axis];
        }
    }
    m_velocity = {};
    if (moved != content->AnchoredPosition()) {
        content->SetAnchoredPosition(moved);
    }
    UpdateScrollbars();
}

// The other axis is handed back its current value, but the gliding stops on both.
void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition({position, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({NormalizedPosition().x, position});
}

// The connected handles remember which bars hold a subscription. Repeated calls thus never
// subscribe twice, and a replaced or cleared bar is let go before the new one is taken.
void ScrollRect::ConnectScrollbars() {
    const auto follow = [this](Handle<Scrollbar>& connected, const Handle<Scrollbar>& wanted, int axis) {
        if (connected == wanted) {
            return;
        }
        if (connected) {
            connected->onValueChanged.Disconnect(*this);
        }
        connected = wanted;
        if (connected) {
            // A bar knows only its own axis, so the other is read afresh at the moment of the
            // change.
            connected->onValueChanged.Connect(*this, [this, axis](float value) {
                Vec2 position = NormalizedPosition();
                position[axis] = value;
                SetNormalizedPosition(position);
            });
        }
    };
    follow(m_connectedHorizontal, horizontalScrollbar, 0);
    follow(m_connectedVertical, verticalScrollbar, 1);
}

void ScrollRect::UpdateScrollbars() {
    const Handle<RectTransform> view = ViewRect();
    if (!content || !view) {
        return;
    }
    const Rect viewBounds = view->LocalRect();
    const Rect bounds = ContentBounds();
    const Vec2 overshoot = glm::abs(OffsetToFit({}));
    const Vec2 normalized = NormalizedPosition();
    const std::array bars{std::pair(horizontalScrollbar, horizontalScrollbarVisibility),
                          std::pair(verticalScrollbar, verticalScrollbarVisibility)};
    for (int axis = 0; axis < 2; ++axis) {
        const auto& [bar, visibility] = bars[axis];
        if (!bar) {
            continue;
        }
        const float length = bounds.Size()[axis];
        // A content pulled past its edge shows a shorter handle, as if it were longer.
        const float size =
            length > 0.0f ? (viewBounds.Size()[axis] - overshoot[axis]) / (length + overshoot[axis]) : 1.0f;
        // With 200 of 800 in view the handle takes 0.25 of the bar; pulled 100 past the edge, it
        // shrinks to 100 / 900, about 0.11.
        bar->SetSize(std::clamp(size, 0.0f, 1.0f));
        // A notification would come back through SetNormalizedPosition and clear the velocity,
        // ending every glide after one frame.
        bar->SetValueWithoutNotify(normalized[axis]);
        if (visibility == ScrollbarVisibility::AutoHide) {
            // Half a unit of slack keeps rounding from switching the bar on and off when the
            // content just fits.
            const bool needed = length - viewBounds.Size()[axis] > 0.5f;
            if (bar->Owner().IsActiveSelf() != needed) {
                bar->Owner().SetActive(needed);
            }
        }
    }
}

}  // namespace quillora::inline platform
