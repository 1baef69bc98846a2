#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/device/input.h"

struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace quillora::inline platform {

enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// The ways a screen may turn by itself. No monitor does, so on the desktop this is only remembered.
struct AutoRotation {
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
};

/// The app's one window, `Shared<Window>()`. It gathers each frame's input, and turns minimising into the app's pause
/// and closing into a pause followed by quitting. A headless app has an unseen window that behaves alike.
class Window : public System {
public:
    /// Throws when there is no display or no OpenGL ES 3.0.
    Window();
    ~Window() override;

    /// The screen, in real pixels.
    int Width() const { return m_pixels.x; }
    int Height() const { return m_pixels.y; }
    Vec2 Size() const { return m_pixels; }
    /// Pixels to one of the desktop's points: 2 on a typical dense screen.
    float Density() const { return m_density; }
    /// In pixels. It takes effect at once, as far as the window manager allows.
    void Resize(int width, int height);
    /// The monitor, in pixels.
    glm::ivec2 DisplaySize() const;

    /// The part of the screen that nothing covers: all of it, unless insets were set.
    Rect SafeArea() const;
    void SetSafeAreaInsets(Vec2 leftBottom, Vec2 rightTop);

    /// Follows the window's shape.
    Orientation DeviceOrientation() const;
    /// Turns the window on its side if it has the other shape.
    void LockOrientation(Orientation orientation);
    Orientation LockedOrientation() const { return m_lockedOrientation; }
    AutoRotation autoRotation;

    void SetTitle(const std::string& title);
    void SetNeverSleep(bool neverSleep);
    bool NeverSleeps() const;
    bool IsMinimized() const { return m_minimized; }

    std::string Clipboard() const;
    void SetClipboard(const std::string& text);

    /// Lets typed text through, and has the input method show its candidates beside `caret` (screen pixels).
    void StartTextInput(const Rect& caret);
    void StopTextInput();

    /// Between screen pixels and the desktop's points from the top-left corner, in which SDL's events are given.
    Vec2 PointsToPixels(glm::ivec2 points) const;
    glm::ivec2 PixelsToPoints(Vec2 pixels) const;

    /// For the renderer. Headless, the context is made only now, so a run that reads no pixels never pays for it.
    void RequireContext();
    void Present();
    /// Whether the desktop lost the window's picture since the last call.
    bool TakeExposed() { return std::exchange(m_exposed, false); }

    void OnPhase(Phase phase) override;

private:
    friend class Input;

    /// SDL's video system, for as long as this lives.
    struct VideoSystem {
        explicit VideoSystem(bool headless);
        ~VideoSystem();
    };

    glm::ivec2 FitToDisplay(glm::ivec2 points) const;
    void ReadSize();
    void Handle(const SDL_Event& event);
    void Handle(const SDL_WindowEvent& event);

    bool m_headless;
    VideoSystem m_video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> m_window;
    std::unique_ptr<void, void (*)(void*)> m_context;
    Input m_input;
    glm::ivec2 m_pixels{};
    float m_density = 1.0f;
    Vec2 m_insetLeftBottom{};
    Vec2 m_insetRightTop{};
    Orientation m_lockedOrientation = Orientation::Unknown;
    bool m_minimized = false;
    bool m_exposed = false;
};

}  // namespace quillora::inline platform
