#pragma once

#include <bitset>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace quillora::inline platform {

enum class MouseButton { Left, Right, Middle };

/// The keys that something in the app listens for; all the rest are Other.
enum class Key {
    Other,
    Backspace,
    Delete,
    Return,
    Escape,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    C,
    H,
    V,
    X,
    Count
};

/// The key of that name, as the enumeration spells it ("Escape", "Return"); nothing for another name or Other.
std::optional<Key> KeyNamed(std::string_view name);

struct InputEvent {
    enum class Type { PointerMove, PointerDown, PointerUp, Wheel, KeyDown, KeyRepeat, KeyUp, Text, Composition };

    Type type;
    /// Where the pointer was, in screen pixels.
    Vec2 position{};
    MouseButton button = MouseButton::Left;
    Vec2 wheel{};
    Key key = Key::Other;
    bool shift = false;
    bool control = false;
    /// What was typed, or what the input method is still composing.
    std::string text;
};

/// The pointer and the keyboard as of this frame. Nothing is ever consumed: a press on a button shows here too.
/// Positions are screen pixels from the bottom-left corner. The mouse is the finger, and a touch screen is a mouse.
class Input {
public:
    static Vec2 PointerPosition() { return Current().m_position; }
    /// Down and up are true only in the frame in which it happened; a quick click can be both.
    static bool PointerDown(MouseButton button = MouseButton::Left) { return Current().m_down[Bit(button)]; }
    static bool PointerUp(MouseButton button = MouseButton::Left) { return Current().m_up[Bit(button)]; }
    static bool PointerHeld(MouseButton button = MouseButton::Left) { return Current().m_held[Bit(button)]; }
    /// 1 while the finger is on the screen, from the frame it lands to the frame it lifts.
    static int TouchCount() { return PointerHeld() || PointerUp() ? 1 : 0; }
    /// Notches turned this frame; y is positive away from the user.
    static Vec2 Wheel() { return Current().m_wheel; }

    static bool KeyDown(Key key) { return Current().m_down[Bit(key)]; }
    static bool KeyUp(Key key) { return Current().m_up[Bit(key)]; }
    static bool KeyHeld(Key key) { return Current().m_held[Bit(key)]; }
    static bool ShiftHeld() { return KeyHeld(Key::LeftShift) || KeyHeld(Key::RightShift); }
    static bool ControlHeld() { return KeyHeld(Key::LeftControl) || KeyHeld(Key::RightControl); }

    /// Whether any key or button went down this frame.
    static bool AnyDown() { return Current().m_down.any(); }

    /// This frame's events in the order in which they came.
    static std::span<const InputEvent> Events() { return Current().m_events; }

private:
    friend class Window;

    static constexpr size_t BUTTON_COUNT = 3;
    using Flags = std::bitset<BUTTON_COUNT + static_cast<size_t>(Key::Count)>;

    static const Input& Current();
    static size_t Bit(MouseButton button) { return static_cast<size_t>(button); }
    static size_t Bit(Key key) { return BUTTON_COUNT + static_cast<size_t>(key); }

    void BeginFrame();
    void Add(InputEvent event);

    Vec2 m_position{-1.0f};
    Vec2 m_wheel{};
    Flags m_down;
    Flags m_up;
    Flags m_held;
    std::vector<InputEvent> m_events;
};

}  // namespace quillora::inline platform
