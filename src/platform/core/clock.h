#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quillora::inline platform {

/// The app's sense of time, in seconds. Scaled time is the story's: it stands still at a time scale of 0 and in the
/// background. Real time always runs. Both change only between frames.
class Clock {
public:
    Clock();

    static float DeltaTime();
    static float RealDeltaTime();
    /// Since the app started.
    static double Time();
    static double RealTime();
    static std::int64_t FrameCount();

    static float TimeScale();
    static void SetTimeScale(float scale);

    /// The wall clock, in seconds since 1970.
    static double UtcNow();
    /// The wall clock in the user's zone, in strftime's notation.
    static std::string LocalTimeText(const char* format);
    /// Moves the wall clock without running frames.
    static void AdvanceUtc(double seconds);

private:
    friend class Runtime;
    void BeginFrame();

    std::chrono::steady_clock::time_point m_lastFrame = std::chrono::steady_clock::now();
    std::int64_t m_frame = 0;
    float m_scale = 1.0f;
    double m_delta = 0.0;
    double m_realDelta = 0.0;
    double m_time = 0.0;
    double m_realTime = 0.0;
    double m_utcOffset = 0.0;
};

}  // namespace quillora::inline platform
