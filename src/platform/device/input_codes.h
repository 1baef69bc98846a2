#pragma once

#include <array>
#include <utility>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include "platform/device/input.h"

// SDL's numbers for our keys and buttons. Where a key has two, the first is the usual one.
namespace quillora::inline platform {

inline constexpr auto KEY_CODES = std::to_array<std::pair<Key, SDL_Keycode>>({
    {Key::Backspace, SDLK_BACKSPACE},
    {Key::Delete, SDLK_DELETE},
    {Key::Return, SDLK_RETURN},
    {Key::Return, SDLK_KP_ENTER},
    {Key::Escape, SDLK_ESCAPE},
    {Key::Tab, SDLK_TAB},
    {Key::Space, SDLK_SPACE},
    {Key::Left, SDLK_LEFT},
    {Key::Right, SDLK_RIGHT},
    {Key::Up, SDLK_UP},
    {Key::Down, SDLK_DOWN},
    {Key::Home, SDLK_HOME},
    {Key::End, SDLK_END},
    {Key::LeftShift, SDLK_LSHIFT},
    {Key::RightShift, SDLK_RSHIFT},
    {Key::LeftControl, SDLK_LCTRL},
    {Key::RightControl, SDLK_RCTRL},
    {Key::A, SDLK_a},
    {Key::C, SDLK_c},
    {Key::H, SDLK_h},
    {Key::V, SDLK_v},
    {Key::X, SDLK_x},
    {Key::Other, SDLK_UNKNOWN},
});

/// In the order of MouseButton.
inline constexpr std::array<Uint8, 3> BUTTON_CODES = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};

}  // namespace quillora::inline platform
