/*
 * Builds SDL events by hand and pushes them into SDL's queue, from which Window reads them in its
 * next Input phase. Pointer positions are converted back to SDL's points first, so they take the
 * same way through Window::Handle as real ones. Nothing here touches Input directly, so its state
 * changes only once that phase has run.
 */
#include "platform/device/synthetic_input.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/text.h"
#include "platform/device/input_codes.h"
#include "platform/device/window.h"

namespace quillora::inline platform {
namespace {

void Push(SDL_Event event) {
    // The queue exists only while the window does.
    Shared<Window>();
    SDL_PushEvent(&event);
}

void PushButton(Uint32 type, Vec2 position, MouseButton button) {
    const glm::ivec2 at = Shared<Window>().PixelsToPoints(position);
    Push({.button = {.type = type, .button = BUTTON_CODES[static_cast<size_t>(button)], .x = at.x, .y = at.y}});
}

void PushKey(Uint32 type, Key key, SyntheticInput::Modifiers modifiers) {
    // The table has an entry for each key but Count, so the search finds one. Return gives
    // SDLK_RETURN, which stands before the keypad's Enter.
    const SDL_Keycode code = std::ranges::find(KEY_CODES, key, &std::pair<Key, SDL_Keycode>::first)->second;
    // These flags mark this one event. They do not press a modifier key, so Input::ShiftHeld and
    // ControlHeld stay as they were.
    const auto held = static_cast<Uint16>((modifiers.shift ? KMOD_LSHIFT : 0) | (modifiers.control ? KMOD_LCTRL : 0));
    Push({.key = {.type = type, .keysym = {.sym = code, .mod = held}}});
}

void PushWindowEvent(SDL_WindowEventID what) {
    Push({.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(what)}});
}

}  // namespace

void SyntheticInput::MovePointer(Vec2 position) {
    const glm::ivec2 at = Shared<Window>().PixelsToPoints(position);
    Push({.motion = {.type = SDL_MOUSEMOTION, .x = at.x, .y = at.y}});
}

void SyntheticInput::PressPointer(Vec2 position, MouseButton button) {
    PushButton(SDL_MOUSEBUTTONDOWN, position, button);
}

void SyntheticInput::ReleasePointer(Vec2 position, MouseButton button) {
    PushButton(SDL_MOUSEBUTTONUP, position, button);
}

void SyntheticInput::TurnWheel(Vec2 notches) {
    Push({.wheel = {.type = SDL_MOUSEWHEEL, .preciseX = notches.x, .preciseY = notches.y}});
}

void SyntheticInput::PressKey(Key key, Modifiers modifiers) {
    PushKey(SDL_KEYDOWN, key, modifiers);
}

void SyntheticInput::ReleaseKey(Key key) {
    PushKey(SDL_KEYUP, key, {});
}

void SyntheticInput::TypeText(std::string_view text) {
    if (SDL_IsTextInputActive() == SDL_FALSE) {
        return;
    }
    // An SDL text event holds only 32 bytes, so each code point travels in its own event and no
    // text is cut short.
    for (const char32_t character : ToUtf32(text)) {
        SDL_Event event{.text = {.type = SDL_TEXTINPUT}};
        SDL_utf8strlcpy(event.text.text, ToUtf8(std::u32string_view(&character, 1)).c_str(), sizeof event.text.text);
        Push(event);
    }
}

void SyntheticInput::ComposeText(std::string_view text) {
    SDL_Event event{.edit = {.type = SDL_TEXTEDITING}};
    // A composition goes out as one event, and what does not fit is dropped at a character
    // boundary.
    SDL_utf8strlcpy(event.edit.text, std::string(text).c_str(), sizeof event.edit.text);
    Push(event);
}

void SyntheticInput::MinimizeWindow() {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
}

void SyntheticInput::RestoreWindow() {
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
}

void SyntheticInput::CloseWindow() {
    Push({.quit = {.type = SDL_QUIT}});
}

}  // namespace quillora::inline platform
