#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/device/input.h"
#include "platform/scene/object.h"

namespace quillora::test {

/// The first object of that name in the loaded scenes that is active and on a canvas that is drawn, or none.
Handle<Object> FindShownControl(std::string_view name);
/// The object's rectangle on the screen, in pixels from the bottom-left corner.
std::optional<Rect> ScreenRectOf(const Object& object);
/// The middle of the object's rectangle on the screen, in pixels from the bottom-left corner.
std::optional<Vec2> ScreenCenterOf(const Object& object);
/// Presses and lets go where the named control is drawn, a frame each, as a person would. Fails the test when the
/// control is not shown.
void ClickControl(std::string_view name);
/// A press and a release at one point, a frame each.
void ClickAt(Vec2 position);
/// The controls that a click would reach now: each object that hears clicks, is interactable, and lies on a drawn
/// canvas inside the window, where nothing in front of it takes the click at its middle.
std::vector<Handle<Object>> ReachableControls();
/// A press at `from`, moved to `to` in even steps over `frames` frames, and let go there.
void Drag(Vec2 from, Vec2 to, int frames = 10);
/// Types finished text into whatever has the keyboard, and runs a frame.
void Type(std::string_view text);
/// Presses a key for a frame and lets it go.
void PressKeyOnce(Key key);

}  // namespace quillora::test
