#pragma once

#include "platform/widgets/scrollbar.h"

namespace quillora::inline platform {

/// A view onto a content larger than itself, which the user drags or scrolls with the wheel. The viewport should
/// carry a mask, so that the content is clipped to it. Let go, the content glides on and slows down; at an edge it
/// stops, or is pulled back like a rubber band. Drags that start on a button inside reach it too, since a button takes
/// no drag itself.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    static void Describe(ComponentType<ScrollRect>& type);

    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide };

    /// From 0 at the left or bottom to 1 at the right or top. Setting it stops the gliding.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);

    /// In canvas units a second.
    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    /// The rectangle through which the content is seen: `viewport`, or else this object's.
    Handle<RectTransform> ViewRect() const;
    /// The content's rectangle, in the view's units.
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Roughly the seconds that the content takes to spring back inside.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The part of its speed that gliding content keeps after a second.
    float decelerationRate = 0.135f;
    /// Canvas units for one notch of the wheel.
    float scrollSensitivity = 40.0f;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;

    /// Told of every change of the normalized position.
    Signal<Vec2> onValueChanged;
    Signal<PointerEvent> onBeginDrag;
    Signal<PointerEvent> onDrag;
    Signal<PointerEvent> onEndDrag;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    bool Moves(int axis) const { return axis == 0 ? horizontal : vertical; }
    /// How far the content must move to be back inside the view, if it were moved by `delta` first.
    Vec2 OffsetToFit(Vec2 delta) const;
    void MoveContentTo(Vec2 position);
    std::optional<Vec2> PointerInView(Vec2 screen) const;
    void UpdateScrollbars();
    void ConnectScrollbars();

    bool m_dragging = false;
    Vec2 m_velocity{};
    Vec2 m_pointerStart{};
    Vec2 m_contentStart{};
    Vec2 m_previousPosition{};
    std::optional<Vec2> m_lastNormalized;
    Handle<Scrollbar> m_connectedHorizontal;
    Handle<Scrollbar> m_connectedVertical;
};

/// How far the content is seen to move when it is pulled `overshoot` past its edge: less and less the further it goes,
/// and never as far as `viewSize`.
float RubberBand(float overshoot, float viewSize);

/// Moves `current` towards `target` as a critically damped spring that takes about `smoothTime` seconds, keeping its
/// speed in `velocity` between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace quillora::inline platform
