#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/build_info.h"
#include "platform/core/files.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"

namespace quillora::inline platform {

/// The steps of one frame, in order.
enum class Phase { Input, Io, Start, Update, Routines, Animation, LateUpdate, Layout, Draw, EndOfFrame, Destruction };

/// A part of the running app that works in some phases of every frame. It joins the frame when Shared<T>() makes it.
class System : public Tracked {
public:
    virtual void OnPhase(Phase) {}
    /// Called on every system, newest first, before any shared state is freed.
    virtual void OnShutdown() {}
};

/// What the outside world hands to the app when it starts.
struct RuntimeOptions {
    /// Searched in order for built-in resources.
    std::vector<Path> resourceFolders{ProgramFolder() / "resources"};
    /// What must be kept, and what can be fetched again.
    Path dataFolder;
    Path cacheFolder;
    /// Laid over the built-in settings.
    std::optional<Path> settingsFile;

    /// No display, sound device, browser or desktop is touched.
    bool headless = false;
    bool developmentBuild = BuiltForDevelopment();
    /// The window's size in pixels, where it should not be fitted to the display.
    int windowWidth = 0;
    int windowHeight = 0;

    /// Every frame takes this many seconds, and the wall clock follows the frames.
    std::optional<double> fixedStep;
    /// The UTC time at the start, in seconds since 1970.
    std::optional<double> startTime;
    std::optional<std::uint32_t> randomSeed;
};

/// One run of the app. It owns all state that is shared across the program, so a test can start, stop and restart the
/// app in one process. Only one exists at a time, and only the main thread uses it.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static bool Exists();
    static const RuntimeOptions& Options() { return Current().m_options; }

    /// Runs every phase once.
    void Frame();

    /// Sends the app to the background or brings it back; `onPause` hears of each change.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }

    /// From any thread: something that the app waits for has arrived (a reply, a resolved result), so the next frame
    /// need not wait for its turn. The main loop still keeps a short gap between frames. Without an app, nothing.
    static void RequestFrame();
    /// Sleeps until `due`, or until a frame is requested and `earliest` has come. True when it was asked for.
    bool SleepUntilFrame(std::chrono::steady_clock::time_point due, std::chrono::steady_clock::time_point earliest);

    /// Asks the main loop to end.
    void Quit() { m_quitRequested = true; }
    /// Ends the app as closing its window does: it goes to the background first, which saves what is kept there.
    void Close() {
        SetPaused(true);
        Quit();
    }
    bool QuitRequested() const { return m_quitRequested; }
    bool IsShuttingDown() const { return m_shuttingDown; }

    /// The shared T, or null when nothing has made or provided it yet.
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindShared(typeid(T)));
    }

    /// Makes `value` the shared T. This is how an outside service is handed to the app under its interface.
    template <class T>
    T& Provide(std::shared_ptr<T> value) {
        T& result = *value;
        System* system = nullptr;
        if constexpr (std::is_polymorphic_v<T>) {
            system = dynamic_cast<System*>(&result);
        }
        AddShared(typeid(T), std::move(value), system);
        return result;
    }

    Signal<bool> onPause;

private:
    void* FindShared(std::type_index type) const;
    void AddShared(std::type_index type, std::shared_ptr<void> value, System* system);

    struct FrameRequests;

    RuntimeOptions m_options;
    std::unique_ptr<FrameRequests> m_frameRequests;
    std::unordered_map<std::type_index, void*> m_sharedByType;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_shared;
    std::vector<System*> m_systems;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_shuttingDown = false;
};

[[noreturn]] void ThrowNotProvided(const std::type_info& type);

/// The one T of the running app, made on first use and freed when the app ends, newest first. A T that cannot be
/// made without arguments must have been provided.
template <class T>
T& Shared() {
    Runtime& runtime = Runtime::Current();
    if (T* existing = runtime.Find<T>()) {
        return *existing;
    }
    if constexpr (std::is_default_constructible_v<T>) {
        return runtime.Provide(std::make_shared<T>());
    } else {
        ThrowNotProvided(typeid(T));
    }
}

}  // namespace quillora::inline platform
