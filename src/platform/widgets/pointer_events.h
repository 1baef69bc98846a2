#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/device/input.h"

namespace quillora::inline platform {

class Object;
class Camera;

/// What a widget hears of the pointer. Positions are screen pixels from the bottom-left corner.
struct PointerEvent {
    Vec2 position{};
    /// Since the last event of this press, or of the hover.
    Vec2 delta{};
    Vec2 pressPosition{};
    MouseButton button = MouseButton::Left;
    /// Notches of the wheel; y is positive away from the user.
    Vec2 scroll{};
    /// The object that the pointer is over, and the one whose handler took the press.
    Handle<Object> hovered;
    Handle<Object> pressed;
    /// Whether the press has turned into a drag; a drag ends without a click.
    bool dragging = false;
    /// The camera of the canvas that was hit; empty over an overlay.
    Handle<Camera> camera;

    /// Called by a handler that does not want the event after all: it goes on to the nearest handler of the same
    /// kind above the handler's object. That is how a drag on a button inside a list scrolls the list.
    void PassToParent() { m_passed = true; }
    bool WasPassed() const { return m_passed; }
    void ResetPass() { m_passed = false; }

private:
    bool m_passed = false;
};

// The handlers that a component implements to hear of the pointer. The router finds, for each kind of event, the
// nearest component at or above the object under the pointer that implements the kind.

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};

/// Goes to whoever took the down, wherever the pointer is let go.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};

/// The press was let go over the object that took it, and did not become a drag.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

/// Told at the press, before any drag, so that a list can stop its inertia.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEvent& event) = 0;
};

/// The pointer moved past the drag threshold while pressed.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};

/// Goes to whoever took the begin-drag.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEvent& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};

/// The wheel turned over the object.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& event) = 0;
};

/// The object became, or stopped being, the one that keys go to.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};

class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace quillora::inline platform
