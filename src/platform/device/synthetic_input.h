#pragma once

#include <string_view>

#include "platform/device/input.h"

namespace quillora::inline platform {

/// Puts events into SDL's queue as the desktop would, for tests and benchmarks. The next frame receives them.
/// Positions are screen pixels from the bottom-left corner.
class SyntheticInput {
public:
    struct Modifiers {
        bool shift;
        bool control;
    };

    static void MovePointer(Vec2 position);
    static void PressPointer(Vec2 position, MouseButton button = MouseButton::Left);
    static void ReleasePointer(Vec2 position, MouseButton button = MouseButton::Left);
    static void TurnWheel(Vec2 notches);

    static void PressKey(Key key, Modifiers modifiers = {});
    static void ReleaseKey(Key key);
    /// Finished text, which like real typing arrives only while something accepts text.
    static void TypeText(std::string_view text);
    /// What an input method shows while the user is still composing.
    static void ComposeText(std::string_view text);

    static void MinimizeWindow();
    static void RestoreWindow();
    static void CloseWindow();
};

}  // namespace quillora::inline platform
