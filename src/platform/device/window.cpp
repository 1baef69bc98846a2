/*
 * Owns the SDL video system, the window and its OpenGL ES context, and turns SDL's events into the
 * app's input. In the Input phase OnPhase starts a new input frame and drains SDL's queue through
 * Handle, which feeds m_input, rereads the size or pauses the app. SDL counts points from the
 * top-left corner and the app counts pixels from the bottom-left, so positions pass through
 * PointsToPixels and PixelsToPoints, which rest on m_pixels and m_density. A headless app has no
 * window until RequireContext is called, and its size lives in m_pixels alone.
 */
#include "platform/device/window.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/error.h"
#include "platform/device/input_codes.h"

namespace quillora::inline platform {
namespace {

constexpr glm::ivec2 PREFERRED_SIZE{720, 1280};
constexpr glm::ivec2 HEADLESS_DISPLAY{1920, 1080};
constexpr int MINIMUM_SIDE = 240;
/// Leaves room for the title bar.
constexpr float DISPLAY_SHARE = 0.92f;

bool IsPortrait(Orientation orientation) {
    return orientation == Orientation::Portrait || orientation == Orientation::PortraitUpsideDown;
}

bool IsLandscape(Orientation orientation) {
    return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

InputEvent FromKeyboard(const SDL_KeyboardEvent& event) {
    using enum InputEvent::Type;
    // Searching by code maps both Enter keys to Return. A code that is not in the table becomes
    // Other, so the event is still recorded.
    const auto code = std::ranges::find(KEY_CODES, event.keysym.sym, &std::pair<Key, SDL_Keycode>::second);
    const auto pressed = event.repeat != 0 ? KeyRepeat : KeyDown;
    return {.type = event.type == SDL_KEYUP ? KeyUp : pressed,
            .key = code == KEY_CODES.end() ? Key::Other : code->first,
            .shift = (event.keysym.mod & KMOD_SHIFT) != 0,
            .control = (event.keysym.mod & KMOD_CTRL) != 0};
}

}  // namespace

Window::VideoSystem::VideoSystem(bool headless) {
    // Hints outlive a window, so the driver forced by an earlier headless one is dropped here.
    // What remains is the user's own SDL_VIDEODRIVER, if set.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (headless) {
        // The override priority beats the environment variable, which would win over a plain
        // SDL_SetHint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // The stop signals are the program's own (CatchStopSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL otherwise holds the screen saver off while video runs; SetNeverSleep does so on request.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front also reaches the app as a press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Long compositions then arrive whole as SDL_TEXTEDITING_EXT instead of being cut to the short
    // event's buffer.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw Error("cannot open a window: {}", SDL_GetError());
    }
    // Without a display SDL falls back on a driver that shows nothing, which would look like a hang.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // A driver that the user named is accepted even if it shows nothing.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy")) {
        // The destructor does not run when the constructor throws, so the subsystem is closed
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot open a window: no display was found");
    }
}

Window::VideoSystem::~VideoSystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Window()
    : m_headless(Runtime::Options().headless),
      m_video(m_headless),
      m_window(nullptr, SDL_DestroyWindow),
      m_context(nullptr, SDL_GL_DeleteContext) {
    const glm::ivec2 asked{Runtime::Options().windowWidth, Runtime::Options().windowHeight};
    // Both sides must be positive for the asked size to count. It is then taken as it is, without
    // fitting it to the display.
    m_pixels = asked.x > 0 && asked.y > 0 ? asked : FitToDisplay(PREFERRED_SIZE);
    // SDL can switch text input on when video starts. It stays off until StartTextInput, so typing
    // makes no text events before a field asks for them.
    SDL_StopTextInput();
    if (!m_headless) {
        RequireContext();
    }
}

Window::~Window() = default;

// Creates the window and context on the first call and returns at once on later ones. When it
// throws, m_context is still empty, so a later call tries again.
void Window::RequireContext() {
    if (m_context) {
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    // Headless pictures are drawn into textures; the window only carries the context.
    const glm::ivec2 size = m_headless ? glm::ivec2(1) : m_pixels;
    m_window.reset(SDL_CreateWindow("Quillora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (m_window) {
        m_context.reset(SDL_GL_CreateContext(m_window.get()));
    }
    if (!m_context) {
        throw Error("cannot draw with OpenGL ES 3.0: {}", SDL_GetError());
    }
    if (!m_headless) {
        SDL_SetWindowMinimumSize(m_window.get(), MINIMUM_SIDE, MINIMUM_SIDE);
        SDL_GL_SetSwapInterval(1);
        // The desktop may have given another size than the one asked for, and the density is known
        // only now.
        ReadSize();
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(m_window.get());
}

// Shrinks a size to fit the display, keeps its proportions and never enlarges it. With 1920 by
// 1080 usable, 720 by 1280 has room factors of 2.45 and 0.776; the smaller one gives 559 by 994.
glm::ivec2 Window::FitToDisplay(glm::ivec2 points) const {
    SDL_Rect usable;
    // The constructor calls this before there is a window, so the first display is measured then.
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window.get()) : 0;
    if (m_headless || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return points;
    }
    const Vec2 room = Vec2(usable.w, usable.h) * DISPLAY_SHARE / Vec2(points);
    return glm::round(Vec2(points) * std::min({room.x, room.y, 1.0f}));
}

void Window::ReadSize() {
    int widthInPoints = 0;
    SDL_GetWindowSize(m_window.get(), &widthInPoints, nullptr);
    SDL_GL_GetDrawableSize(m_window.get(), &m_pixels.x, &m_pixels.y);
    // A side of 0 would break later divisions by the size.
    m_pixels = glm::max(m_pixels, 1);
    // Pixels per point: 1440 pixels across a window 720 points wide give 2.
    m_density = static_cast<float>(m_pixels.x) / static_cast<float>(std::max(widthInPoints, 1));
}

void Window::Resize(int width, int height) {
    // For a headless app this is the whole change; otherwise ReadSize below replaces it with what
    // the desktop granted.
    m_pixels = glm::max(glm::ivec2(width, height), 1);
    if (!m_headless) {
        const glm::ivec2 points = glm::round(Vec2(m_pixels) / m_density);
        // A maximised or minimised window would not take the new size, so it is restored first.
        SDL_RestoreWindow(m_window.get());
        SDL_SetWindowSize(m_window.get(), points.x, points.y);
        ReadSize();
    }
}

glm::ivec2 Window::DisplaySize() const {
    SDL_Rect bounds;
    if (m_headless || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window.get()), &bounds) != 0) {
        return HEADLESS_DISPLAY;
    }
    return glm::round(Vec2(bounds.w, bounds.h) * m_density);
}

Rect Window::SafeArea() const {
    return {m_insetLeftBottom, Size() - m_insetRightTop};
}

void Window::SetSafeAreaInsets(Vec2 leftBottom, Vec2 rightTop) {
    m_insetLeftBottom = leftBottom;
    m_insetRightTop = rightTop;
}

Orientation Window::DeviceOrientation() const {
    // A square window counts as landscape.
    return Width() < Height() ? Orientation::Portrait : Orientation::LandscapeLeft;
}

void Window::LockOrientation(Orientation orientation) {
    // Only a new lock reshapes: the same one again must not undo what the user did with the window.
    const Orientation previous = std::exchange(m_lockedOrientation, orientation);
    // Turning needs a change of family and a window of the wrong shape. Going from LandscapeLeft
    // to LandscapeRight, or locking a square window, leaves the size alone.
    const bool turn = (IsPortrait(orientation) && !IsPortrait(previous) && Width() > Height()) ||
                      (IsLandscape(orientation) && !IsLandscape(previous) && Width() < Height());
    if (turn) {
        // The sides are swapped, converted to points for the display's bounds, and converted back
        // for Resize. At density 1, 1280 by 720 asks for 720 by 1280, which may then shrink to
        // fit.
        const glm::ivec2 pixels = Vec2(FitToDisplay(Vec2(Height(), Width()) / m_density)) * m_density;
        Resize(pixels.x, pixels.y);
        if (!m_headless) {
            // The value carries the display's index, so the window is centred on the display it is
            // on and does not jump to the first.
            const auto centred =
                static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(m_window.get())));
            SDL_SetWindowPosition(m_window.get(), centred, centred);
        }
    }
}

void Window::SetTitle(const std::string& title) {
    if (m_window) {
        SDL_SetWindowTitle(m_window.get(), title.c_str());
    }
}

void Window::SetNeverSleep(bool neverSleep) {
    neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

bool Window::NeverSleeps() const {
    return SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

std::string Window::Clipboard() const {
    // SDL allocates the text and the caller must release it with SDL_free.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Window::SetClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void Window::StartTextInput(const Rect& caret) {
    // Pixels count upwards, so the caret's top edge is max.y.
    const glm::ivec2 topLeft = PixelsToPoints({caret.min.x, caret.max.y});
    const glm::ivec2 size = caret.Size() / m_density;
    SDL_Rect area{topLeft.x, topLeft.y, size.x, size.y};
    SDL_SetTextInputRect(&area);
    // While input is already active, a call only moves the rectangle beside which the input method
    // shows its candidates.
    if (SDL_IsTextInputActive() == SDL_FALSE) {
        SDL_StartTextInput();
    }
}

void Window::StopTextInput() {
    SDL_StopTextInput();
}

// Aims at the middle of the point, so that PixelsToPoints leads back to the same one. At density 2
// and height 1000, point (10, 20) becomes pixel (21, 959), and (21, 41) / 2 rounds down to (10,
// 20).
Vec2 Window::PointsToPixels(glm::ivec2 points) const {
    const Vec2 pixels = (Vec2(points) + 0.5f) * m_density;
    return {pixels.x, Size().y - pixels.y};
}

glm::ivec2 Window::PixelsToPoints(Vec2 pixels) const {
    return glm::floor(Vec2(pixels.x, Size().y - pixels.y) / m_density);
}

void Window::OnPhase(Phase phase) {
    if (phase != Phase::Input) {
        return;
    }
    // This must come before the queue is read, or it would wipe the events just added.
    m_input.BeginFrame();
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        Handle(event);
    }
}

void Window::Handle(const SDL_Event& event) {
    using enum InputEvent::Type;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            m_input.Add({.type = PointerMove, .position = PointsToPixels({event.motion.x, event.motion.y})});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons beyond the three in the table are dropped. The place in the table is the
            // MouseButton's value.
            if (const auto code = std::ranges::find(BUTTON_CODES, event.button.button); code != BUTTON_CODES.end()) {
                m_input.Add({.type = event.type == SDL_MOUSEBUTTONDOWN ? PointerDown : PointerUp,
                             .position = PointsToPixels({event.button.x, event.button.y}),
                             .button = static_cast<MouseButton>(code - BUTTON_CODES.begin())});
            }
            break;
        case SDL_MOUSEWHEEL:
            m_input.Add({.type = Wheel, .wheel = {event.wheel.preciseX, event.wheel.preciseY}});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            m_input.Add(FromKeyboard(event.key));
            break;
        case SDL_TEXTINPUT:
            m_input.Add({.type = Text, .text = event.text.text});
            break;
        case SDL_TEXTEDITING:
            m_input.Add({.type = Composition, .text = event.edit.text});
            break;
        case SDL_TEXTEDITING_EXT:
            m_input.Add({.type = Composition, .text = event.editExt.text});
            // SDL leaves this buffer to the receiver. It is released only after Add's event has
            // copied the text into its own string.
            SDL_free(event.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            Handle(event.window);
            break;
        case SDL_QUIT:
            Runtime::Current().Close();
            break;
        default:
            break;
    }
}

void Window::Handle(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            if (!m_headless) {
                ReadSize();
            }
            // A new size also leaves the old picture out of date, so it counts as exposed too.
            [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
            m_exposed = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Restored also arrives when a maximised window shrinks back. Comparing with
            // m_minimized calls SetPaused only on a real change.
            if (const bool minimized = event.event == SDL_WINDOWEVENT_MINIMIZED; minimized != m_minimized) {
                m_minimized = minimized;
                m_exposed = true;
                Runtime::Current().SetPaused(minimized);
            }
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // With no left button held, the pointer moves to (-1, -1), outside the window, so
            // nothing stays under it. During a drag it keeps its last position.
            if (!Input::PointerHeld()) {
                m_input.Add({.type = InputEvent::Type::PointerMove, .position = Vec2(-1.0f)});
            }
            break;
        default:
            break;
    }
}

}  // namespace quillora::inline platform
