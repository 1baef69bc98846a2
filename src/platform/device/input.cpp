/*
 * Folds a stream of events into the pointer and keyboard state of one frame. Window clears the
 * frame's part with BeginFrame, then hands each translated event to Add, which updates the bit
 * sets, position and wheel total before storing the event. The static readers reach that state
 * through Current, which is the shared Window's Input.
 */
#include "platform/device/input.h"

#include <algorithm>
#include <array>

#include "platform/device/window.h"

namespace quillora::inline platform {

std::optional<Key> KeyNamed(std::string_view name) {
    // In the order of the enumeration, which starts with Other.
    static constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> NAMES = {
        "Other",        "Backspace", "Delete", "Return", "Escape", "Tab",       "Space",      "Left",
        "Right",        "Up",        "Down",   "Home",   "End",    "LeftShift", "RightShift", "LeftControl",
        "RightControl", "A",         "C",      "H",      "V",      "X"};
    const auto found = std::ranges::find(NAMES, name);
    if (found == NAMES.end() || found == NAMES.begin()) {
        return std::nullopt;
    }
    return static_cast<Key>(found - NAMES.begin());
}

const Input& Input::Current() {
    return Shared<Window>().m_input;
}

void Input::BeginFrame() {
    // m_held is kept, because a key that stays down sends no second KeyDown.
    m_down.reset();
    m_up.reset();
    m_wheel = {};
    m_events.clear();
}

void Input::Add(InputEvent event) {
    const auto change = [this](size_t bit, bool held) {
        (held ? m_down : m_up).set(bit);
        m_held[bit] = held;
    };
    using enum InputEvent::Type;
    switch (event.type) {
        case PointerDown:
        case PointerUp:
            change(Bit(event.button), event.type == PointerDown);
            [[fallthrough]];
        case PointerMove:
            m_position = event.position;
            break;
        case Wheel:
            m_wheel += event.wheel;
            break;
        case KeyDown:
        case KeyUp:
            change(Bit(event.key), event.type == KeyDown);
            break;
        default:
            break;
    }
    // Keys, text and the wheel carry no position of their own, so they get the pointer's last one.
    event.position = m_position;
    m_events.push_back(std::move(event));
}

}  // namespace quillora::inline platform
