#pragma once

#include <optional>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/scene/component.h"
#include "platform/widgets/pointer_events.h"

namespace quillora::inline platform {

class Button;
class Canvas;
class Graphic;
class RectTransform;

/// Turns each frame's pointer input into the events of the widgets under it: `Shared<PointerRouter>()`, which the
/// first canvas brings into being. It also keeps the selected object, to which keys go, and presses the button that a
/// key is bound to. A key reaches only what a click would: a dialog's close key acts on the front dialog alone, and
/// nothing behind a dialog hears a key.
class PointerRouter : public System {
public:
    /// In screen pixels, scaled by the window's density: how far a press must move before it is a drag.
    static constexpr float DRAG_THRESHOLD_POINTS = 10.0f;

    PointerRouter();

    /// The Graphics under a screen point, front to back, that catch the pointer.
    std::vector<Handle<Graphic>> RaycastAll(Vec2 screen);
    /// The frontmost of them.
    Handle<Graphic> Raycast(Vec2 screen);
    /// Whether the pointer is over a widget that catches it, so that the world below should leave it alone.
    bool IsPointerOverWidget();

    Handle<Object> Selected() const { return m_selected; }
    /// Tells the old and the new selection. Empty selects nothing.
    void SetSelected(Handle<Object> object);

    /// What the pointer presses, and what it drags, while the button is held.
    Handle<Object> PressedObject() const { return m_pressHandler; }
    Handle<Object> DraggedObject() const { return m_dragHandler; }

    /// Sends an event to the nearest component of the handler kind at or above `start`, going further up for as long
    /// as handlers pass it on. Answers the object whose handler kept it.
    template <class Handler, class Call>
    static Handle<Object> SendUp(Handle<Object> start, PointerEvent& event, Call call);

    /// The frontmost button bound to the key that a click on it would reach now, if any.
    Handle<Button> ShortcutFor(Key key);

    /// The nearest object at or above `start` with a component of the handler kind.
    template <class Handler>
    static Handle<Object> FindHandler(Handle<Object> start);

    void OnPhase(Phase phase) override;

private:
    void Route(const InputEvent& input);
    void Move(Vec2 position);
    void Press(Vec2 position, MouseButton button);
    void Release(Vec2 position, MouseButton button);
    void Scroll(Vec2 position, Vec2 notches);
    void PressShortcut(const InputEvent& input);
    /// Whether a click somewhere on the rectangle would reach the handler.
    bool Reaches(const Canvas& canvas, const RectTransform& rect, const Handle<Object>& handler);
    void UpdateHover(Handle<Object> hit, PointerEvent& event);
    PointerEvent MakeEvent(Vec2 position, Handle<Graphic> hit) const;

    Handle<Object> m_selected;
    /// What the pointer was last over, from the hit object up to the top.
    std::vector<Handle<Object>> m_hovered;
    Handle<Object> m_hoveredObject;
    Vec2 m_lastPosition{-1.0f};

    std::optional<MouseButton> m_pressedButton;
    Vec2 m_pressPosition{};
    Handle<Object> m_pressHit;
    Handle<Object> m_pressHandler;
    Handle<Object> m_clickHandler;
    Handle<Object> m_dragHandler;
    bool m_dragging = false;
};

}  // namespace quillora::inline platform

#include "platform/widgets/pointer_router_impl.h"
