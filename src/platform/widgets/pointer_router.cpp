/*
 * Routes the frame's input events, in their order, to the handlers of widgets during the Input
 * phase. A pointer event is cast against the graphics of the shown root canvases, front to back,
 * and the object hit is where FindHandler or SendUp starts climbing to the component that takes
 * it. The press and drag fields carry a single press from Press through Move to Release, which
 * clears them. Shortcut keys go through the same raycast, so a key presses a button only where a
 * click would get through.
 */
#include "platform/widgets/pointer_router.h"

#include <algorithm>

#include "platform/device/window.h"
#include "platform/render/render_system.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/clip_source.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::inline platform {
namespace {

/// Whether every mask between the graphic and its canvas lets the point through.
bool PassesMasks(const Graphic& graphic, const Canvas& canvas, Vec2 screen) {
    // The walk starts at the parent, so a mask on the graphic's own object does not test that
    // graphic. The canvas's object is still tested before the loop stops.
    for (const Object* object = graphic.Owner().Parent().Get(); object; object = object->Parent().Get()) {
        for (int i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            if (auto* clip = dynamic_cast<ClipSource*>(&component);
                clip && component.IsEnabled() && !clip->PassesPointer(screen)) {
                return false;
            }
        }
        if (object == &canvas.Owner()) {
            break;
        }
    }
    return true;
}

// Appends parents before children and earlier siblings before later ones; RaycastAll reads the
// list backwards to meet the front first. An inactive object drops its whole subtree.
void CollectGraphics(Canvas& canvas, Object& object, std::vector<Handle<Graphic>>& found) {
    if (!object.IsActive()) {
        return;
    }
    // A nested canvas that sorts itself is left out together with its children. The starting
    // canvas is exempt, or it could skip itself and yield nothing.
    if (&object != &canvas.Owner()) {
        if (const Handle<Canvas> nested = object.GetComponent<Canvas>();
            nested && nested->IsEnabled() && nested->overrideSorting) {
            return;
        }
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        if (auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i)); graphic && graphic->IsEnabled()) {
            found.emplace_back(graphic);
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        CollectGraphics(canvas, object.ChildAt(i), found);
    }
}

/// Calls the handlers of that kind on one object only.
template <class Handler, class Call>
void SendTo(const Handle<Object>& object, Call call) {
    // The handle is tested again on each turn, because a handler may destroy the object between
    // two components.
    for (int i = 0; object && i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
        if (auto* handler = dynamic_cast<Handler*>(&component); handler && component.IsActiveAndEnabled()) {
            CatchAndLog([&] { call(*handler); });
        }
    }
}

// The object itself comes first and its topmost ancestor last; an empty handle gives an empty
// list.
std::vector<Handle<Object>> Lineage(Handle<Object> object) {
    std::vector<Handle<Object>> line;
    for (; object; object = object->Parent()) {
        line.push_back(object);
    }
    return line;
}

}  // namespace

PointerRouter::PointerRouter() {
    // The window must gather the frame's input before it is routed.
    Shared<Window>();
}

std::vector<Handle<Graphic>> PointerRouter::RaycastAll(Vec2 screen) {
    std::vector<Handle<Graphic>> hits;
    const std::vector<Handle<ScreenLayer>> layers = Shared<RenderSystem>().Layers();
    // The last layer is the frontmost, hence the reverse walk.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        auto* canvas = dynamic_cast<Canvas*>(layer->Get());
        if (!canvas || !canvas->IsRootCanvas() || !canvas->IsShown()) {
            continue;
        }
        std::vector<Handle<Graphic>> graphics;
        CollectGraphics(*canvas, canvas->Owner(), graphics);
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
            Graphic& candidate = **graphic;
            // The climb through the masks comes last, so it runs only for graphics that the point
            // already hits.
            if (candidate.raycastTarget && CanvasGroup::BlocksRaycasts(candidate.Owner()) &&
                candidate.HitsScreenPoint(screen) && PassesMasks(candidate, *canvas, screen)) {
                hits.push_back(*graphic);
            }
        }
    }
    return hits;
}

Handle<Graphic> PointerRouter::Raycast(Vec2 screen) {
    const std::vector<Handle<Graphic>> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool PointerRouter::IsPointerOverWidget() {
    return static_cast<bool>(Raycast(Input::PointerPosition()));
}

void PointerRouter::SetSelected(Handle<Object> object) {
    if (object == m_selected) {
        return;
    }
    // The new selection is stored before any handler runs, so a handler that asks for Selected()
    // already gets the new object.
    const Handle<Object> previous = std::exchange(m_selected, object);
    SendTo<DeselectHandler>(previous, [](DeselectHandler& handler) { handler.OnDeselect(); });
    // A deselect handler may have selected something else. That nested call has already told its
    // own object, so the outdated one must not hear OnSelect.
    if (m_selected == object) {
        SendTo<SelectHandler>(object, [](SelectHandler& handler) { handler.OnSelect(); });
    }
}

void PointerRouter::OnPhase(Phase phase) {
    if (phase != Phase::Input) {
        return;
    }
    for (const InputEvent& input : Input::Events()) {
        Route(input);
    }
}

void PointerRouter::Route(const InputEvent& input) {
    switch (input.type) {
        case InputEvent::Type::PointerMove:
            Move(input.position);
            break;
        case InputEvent::Type::PointerDown:
            Press(input.position, input.button);
            break;
        case InputEvent::Type::PointerUp:
            Release(input.position, input.button);
            break;
        case InputEvent::Type::Wheel:
            Scroll(input.position, input.wheel);
            break;
        case InputEvent::Type::KeyDown:
            PressShortcut(input);
            break;
        default:
            break;
    }
}

bool PointerRouter::Reaches(const Canvas& canvas, const RectTransform& rect, const Handle<Object>& handler) {
    const std::array<Vec3, 4> corners = rect.WorldCorners();
    // Corners 0 and 2 are the rectangle's min and max, so mixing between them covers its area on
    // screen.
    const Vec2 from = canvas.WorldToScreen(corners[0]);
    const Vec2 to = canvas.WorldToScreen(corners[2]);
    // The middle first, then a grid over the rest: a dialog's backdrop has its panel over its middle.
    std::vector<Vec2> points{(from + to) / 2.0f};
    // Both axes take 0.1, 0.3, 0.5, 0.7 and 0.9, which makes 25 points besides the middle. Each
    // costs a full raycast, but the search ends at the first that succeeds.
    for (float y = 0.1f; y < 1.0f; y += 0.2f) {
        for (float x = 0.1f; x < 1.0f; x += 0.2f) {
            points.push_back(glm::mix(from, to, Vec2(x, y)));
        }
    }
    return std::ranges::any_of(points, [&](Vec2 point) {
        const Handle<Graphic> hit = Raycast(point);
        // The hit may be a child, such as a button's label: the climb from it must end at this
        // very handler. A graphic in front that leads elsewhere does not count.
        return hit && FindHandler<PointerClickHandler>(hit->Owner()) == handler;
    });
}

Handle<Button> PointerRouter::ShortcutFor(Key key) {
    const std::vector<Handle<ScreenLayer>> layers = Shared<RenderSystem>().Layers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        auto* canvas = dynamic_cast<Canvas*>(layer->Get());
        if (!canvas || !canvas->IsRootCanvas() || !canvas->IsShown()) {
            continue;
        }
        std::vector<Handle<Object>> objects = canvas->Owner().Subtree(Search::ActiveOnly);
        // Where several buttons share a key, the first one reached from the end wins. One that is
        // covered is passed over and the search goes on behind it.
        for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
            const Handle<Button> button = (*object)->GetComponent<Button>();
            const Handle<RectTransform> rect = (*object)->GetComponent<RectTransform>();
            if (!button || !rect || !button->IsActiveAndEnabled() || !button->IsInteractable() ||
                std::ranges::find(button->keys, key) == button->keys.end()) {
                continue;
            }
            if (Reaches(*canvas, *rect, *object)) {
                return button;
            }
        }
    }
    return {};
}

void PointerRouter::PressShortcut(const InputEvent& input) {
    if (input.key == Key::Other || input.control) {
        return;
    }
    // A field that is being edited takes its keys, Return and Escape included.
    if (const Handle<InputField> field = m_selected ? m_selected->GetComponent<InputField>() : nullptr;
        field && field->IsFocused()) {
        return;
    }
    if (const Handle<Button> button = ShortcutFor(input.key)) {
        button->Press();
    }
}

PointerEvent PointerRouter::MakeEvent(Vec2 position, Handle<Graphic> hit) const {
    PointerEvent event;
    event.position = position;
    // The last position starts at -1, which stands for none yet, so the first event gets a zero
    // delta instead of a jump. After that a move from x 100 to 130 gives 30.
    event.delta = m_lastPosition.x < 0.0f ? Vec2(0.0f) : position - m_lastPosition;
    event.pressPosition = m_pressPosition;
    event.button = m_pressedButton.value_or(MouseButton::Left);
    event.hovered = hit ? Handle<Object>(hit->Owner()) : nullptr;
    event.pressed = m_pressHandler;
    event.dragging = m_dragging;
    if (hit) {
        if (const Handle<Canvas> canvas = hit->OwningCanvas()) {
            event.camera = canvas->camera;
        }
    }
    return event;
}

void PointerRouter::UpdateHover(Handle<Object> hit, PointerEvent& event) {
    // The length is compared as well, to notice an object that is still hit but now sits at
    // another depth in the tree.
    if (hit == m_hoveredObject && m_hovered.size() == Lineage(hit).size()) {
        return;
    }
    const std::vector<Handle<Object>> now = Lineage(hit);
    const std::vector<Handle<Object>> before = std::exchange(m_hovered, now);
    m_hoveredObject = hit;
    // Exits run first, from the old hit object upwards, then enters from the top down. Objects in
    // both lists hear nothing: going from a button's label to its icon leaves the button hovered.
    for (const Handle<Object>& object : before) {
        if (object && std::ranges::find(now, object) == now.end()) {
            SendTo<PointerExitHandler>(object, [&](PointerExitHandler& handler) { handler.OnPointerExit(event); });
        }
    }
    for (auto object = now.rbegin(); object != now.rend(); ++object) {
        if (*object && std::ranges::find(before, *object) == before.end()) {
            SendTo<PointerEnterHandler>(*object, [&](PointerEnterHandler& handler) { handler.OnPointerEnter(event); });
        }
    }
}

void PointerRouter::Move(Vec2 position) {
    const Handle<Graphic> hit = Raycast(position);
    PointerEvent event = MakeEvent(position, hit);
    // Stored after MakeEvent, which needs the old position for the delta.
    m_lastPosition = position;
    UpdateHover(event.hovered, event);
    if (!m_pressedButton) {
        return;
    }
    const float threshold = DRAG_THRESHOLD_POINTS * Shared<Window>().Density();
    // The distance is taken from the press and not from the last move, so slow movement adds up.
    // At a density of 2 the threshold is 20 pixels: 19 is still a click, 20 begins a drag.
    if (!m_dragging && m_pressHit && glm::distance(position, m_pressPosition) >= threshold) {
        event.dragging = true;
        m_dragHandler = SendUp<BeginDragHandler>(
            m_pressHit, event, [](BeginDragHandler& handler, PointerEvent& e) { handler.OnBeginDrag(e); });
        // If nobody takes the begin-drag, the press can still end as a click, and the next move
        // beyond the threshold offers it again.
        m_dragging = static_cast<bool>(m_dragHandler);
    }
    // This also runs in the move that began the drag, so OnBeginDrag is followed at once by a
    // first OnDrag.
    if (m_dragging && m_dragHandler) {
        event.dragging = true;
        SendUp<DragHandler>(m_dragHandler, event, [](DragHandler& handler, PointerEvent& e) { handler.OnDrag(e); });
    }
}

void PointerRouter::Press(Vec2 position, MouseButton button) {
    // While one button is held, others are ignored; Release drops their ups by the same field.
    if (m_pressedButton) {
        return;
    }
    // Brings the hover up to the press point. It must come before m_pressedButton is set, or it
    // could be taken for part of a drag. The raycast is then repeated, since hover handlers may
    // have changed the scene.
    Move(position);
    const Handle<Graphic> hit = Raycast(position);
    m_pressedButton = button;
    m_pressPosition = position;
    m_dragging = false;
    m_dragHandler = nullptr;
    m_pressHit = hit ? Handle<Object>(hit->Owner()) : nullptr;
    // Built after the button and position are stored, as MakeEvent copies both. Who takes the
    // press is not known yet, so event.pressed is empty here.
    PointerEvent event = MakeEvent(position, hit);
    event.delta = Vec2(0.0f);

    // A press on empty space, or where nothing at or above the hit can be selected, clears the
    // selection.
    const Handle<Object> selectable = FindHandler<SelectHandler>(m_pressHit);
    if (selectable != m_selected) {
        SetSelected(selectable);
    }
    m_pressHandler = SendUp<PointerDownHandler>(
        m_pressHit, event, [](PointerDownHandler& handler, PointerEvent& e) { handler.OnPointerDown(e); });
    // Kept apart from the press handler, because the down and the click may be taken by different
    // objects. With no taker for the down, the click's object counts as the pressed one.
    m_clickHandler = FindHandler<PointerClickHandler>(m_pressHit);
    if (!m_pressHandler) {
        m_pressHandler = m_clickHandler;
    }
    SendUp<InitializePotentialDragHandler>(
        m_pressHit, event,
        [](InitializePotentialDragHandler& handler, PointerEvent& e) { handler.OnInitializePotentialDrag(e); });
}

void PointerRouter::Release(Vec2 position, MouseButton button) {
    if (m_pressedButton != button) {
        return;
    }
    // This last move may deliver a drag or even begin one. At a density of 1, a press released 50
    // pixels away with no move between gets begin, drag and end, and no click, if something takes
    // the begin-drag.
    Move(position);
    const Handle<Graphic> hit = Raycast(position);
    PointerEvent event = MakeEvent(position, hit);
    event.delta = Vec2(0.0f);
    if (m_pressHandler) {
        SendUp<PointerUpHandler>(m_pressHandler, event,
                                 [](PointerUpHandler& handler, PointerEvent& e) { handler.OnPointerUp(e); });
    }
    const Handle<Object> hitObject = hit ? Handle<Object>(hit->Owner()) : nullptr;
    // The release must lead to the same click handler as the press did, though not to the same
    // graphic.
    if (!m_dragging && m_clickHandler && m_clickHandler == FindHandler<PointerClickHandler>(hitObject)) {
        SendUp<PointerClickHandler>(m_clickHandler, event,
                                    [](PointerClickHandler& handler, PointerEvent& e) { handler.OnPointerClick(e); });
    }
    if (m_dragging && m_dragHandler) {
        SendUp<EndDragHandler>(m_dragHandler, event,
                               [](EndDragHandler& handler, PointerEvent& e) { handler.OnEndDrag(e); });
    }
    // Cleared only after the handlers have run, so that they can still ask for PressedObject() and
    // DraggedObject().
    m_pressedButton.reset();
    m_pressHit = nullptr;
    m_pressHandler = nullptr;
    m_clickHandler = nullptr;
    m_dragHandler = nullptr;
    m_dragging = false;
}

// Leaves the hover and the last position alone, so the next move still reports its whole delta.
void PointerRouter::Scroll(Vec2 position, Vec2 notches) {
    const Handle<Graphic> hit = Raycast(position);
    PointerEvent event = MakeEvent(position, hit);
    event.scroll = notches;
    SendUp<ScrollHandler>(event.hovered, event, [](ScrollHandler& handler, PointerEvent& e) { handler.OnScroll(e); });
}

}  // namespace quillora::inline platform
