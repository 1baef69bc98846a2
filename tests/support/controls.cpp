/*
 * Finds controls in the loaded scenes and works them through synthetic input, so that a click
 * takes the road of a real one instead of calling a handler. Each step of input is followed by a
 * run of frames, which lets the app see one state before the next replaces it. ClickControl joins
 * the parts: it looks a name up, takes the middle of its rectangle and clicks there.
 */
#include "support/controls.h"

#include <gtest/gtest.h>

#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/selectable.h"
#include "support/runtime_test.h"

namespace quillora::test {

Handle<Object> FindShownControl(std::string_view name) {
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        for (const Handle<Object>& object : scene->Subtree(Search::ActiveOnly)) {
            if (object->Name() != name) {
                continue;
            }
            const Handle<Canvas> canvas = object->GetComponentInParent<Canvas>();
            // A match that fails here does not end the search, since a later object of the same
            // name may be shown. Canvas and RectTransform are both required because ScreenCenterOf
            // needs them, and ClickControl uses its result without a check.
            if (canvas && canvas->IsShown() && object->GetComponent<RectTransform>()) {
                return object;
            }
        }
    }
    return {};
}

std::optional<Rect> ScreenRectOf(const Object& object) {
    const Handle<RectTransform> rect = object.GetComponent<RectTransform>();
    const Handle<Canvas> canvas = object.GetComponentInParent<Canvas>();
    if (!rect || !canvas) {
        return std::nullopt;
    }
    return canvas->ScreenRectOf(*rect);
}

std::optional<Vec2> ScreenCenterOf(const Object& object) {
    const std::optional<Rect> rect = ScreenRectOf(object);
    return rect ? std::optional(rect->Center()) : std::nullopt;
}

void ClickAt(Vec2 position) {
    SyntheticInput::MovePointer(position);
    RunFrames();
    SyntheticInput::PressPointer(position);
    RunFrames();
    SyntheticInput::ReleasePointer(position);
    RunFrames();
}

std::vector<Handle<Object>> ReachableControls() {
    std::vector<Handle<Object>> reachable;
    const Rect screen{Vec2(0.0f), Shared<Window>().Size()};
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        for (const Handle<Object>& object : scene->Subtree(Search::ActiveOnly)) {
            // Keeps only objects that take the click themselves: a label whose click goes to the
            // button around it is passed over, and the button is listed once.
            if (PointerRouter::FindHandler<PointerClickHandler>(object) != object) {
                continue;
            }
            const Handle<Selectable> selectable = object->GetComponent<Selectable>();
            const Handle<Canvas> canvas = object->GetComponentInParent<Canvas>();
            // A Selectable is optional; an object that handles clicks without one counts as
            // interactable.
            if ((selectable && !selectable->IsInteractable()) || !canvas || !canvas->IsShown()) {
                continue;
            }
            const std::optional<Vec2> middle = ScreenCenterOf(*object);
            if (!middle || !screen.Contains(*middle)) {
                continue;
            }
            const Handle<Graphic> hit = Shared<PointerRouter>().Raycast(*middle);
            // What is hit may be a graphic inside the control, so the handler it leads to is
            // compared, not the graphic's own object.
            if (hit && PointerRouter::FindHandler<PointerClickHandler>(hit->Owner()) == object) {
                reachable.push_back(object);
            }
        }
    }
    return reachable;
}

void Drag(Vec2 from, Vec2 to, int frames) {
    SyntheticInput::MovePointer(from);
    RunFrames();
    SyntheticInput::PressPointer(from);
    RunFrames();
    for (int step = 1; step <= frames; ++step) {
        // Steps count from 1 because the pointer already rests at `from`: over 10 frames from x 0
        // to x 100 it visits 10, 20 and so on, and the last step lands on `to`.
        SyntheticInput::MovePointer(glm::mix(from, to, static_cast<float>(step) / static_cast<float>(frames)));
        RunFrames();
    }
    SyntheticInput::ReleasePointer(to);
    RunFrames();
}

void Type(std::string_view text) {
    SyntheticInput::TypeText(text);
    RunFrames();
}

void PressKeyOnce(Key key) {
    SyntheticInput::PressKey(key);
    RunFrames();
    SyntheticInput::ReleaseKey(key);
    RunFrames();
}

void ClickControl(std::string_view name) {
    const Handle<Object> control = FindShownControl(name);
    // The assertion returns from this function only, which guards the dereference below; the
    // calling test runs on unless it checks for the failure.
    ASSERT_TRUE(control) << name << " is not shown";
    ClickAt(*ScreenCenterOf(*control));
}

}  // namespace quillora::test
