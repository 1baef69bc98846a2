/*
 * Keeps one shared clock whose times change once a frame, in BeginFrame, and are read through
 * static methods. The wall clock is an offset plus either the system's time or, at a fixed step,
 * the real time summed over the frames.
 */
#include "platform/core/clock.h"

#include <algorithm>
#include <ctime>

#include "platform/core/runtime.h"

namespace quillora::inline platform {
namespace {

// After a hitch the story goes on from where it was, instead of leaping.
constexpr double LONGEST_STEP = 1.0 / 3.0;

double SystemUtc() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock::Clock() {
    const RuntimeOptions& options = Runtime::Options();
    // At a fixed step the offset is the starting time itself, because real time counts up from 0.
    m_utcOffset = options.startTime.value_or(SystemUtc());
    if (!options.fixedStep) {
        // Here the offset is only the distance from the system's clock, and 0 without a chosen
        // start.
        m_utcOffset = options.startTime ? *options.startTime - SystemUtc() : 0.0;
    }
}

float Clock::DeltaTime() {
    return static_cast<float>(Shared<Clock>().m_delta);
}
float Clock::RealDeltaTime() {
    return static_cast<float>(Shared<Clock>().m_realDelta);
}
double Clock::Time() {
    return Shared<Clock>().m_time;
}
double Clock::RealTime() {
    return Shared<Clock>().m_realTime;
}
std::int64_t Clock::FrameCount() {
    return Shared<Clock>().m_frame;
}
float Clock::TimeScale() {
    return Shared<Clock>().m_scale;
}
void Clock::SetTimeScale(float scale) {
    Shared<Clock>().m_scale = std::max(scale, 0.0f);
}

double Clock::UtcNow() {
    return Shared<Clock>().m_utcOffset + (Runtime::Options().fixedStep ? RealTime() : SystemUtc());
}

std::string Clock::LocalTimeText(const char* format) {
    const auto now = static_cast<std::time_t>(UtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // A text that does not fit the buffer makes strftime return 0, which gives an empty string.
    return {text, std::strftime(text, sizeof text, format, &local)};
}

void Clock::AdvanceUtc(double seconds) {
    Shared<Clock>().m_utcOffset += seconds;
}

void Clock::BeginFrame() {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> measured = now - std::exchange(m_lastFrame, now);
    m_realDelta = Runtime::Options().fixedStep.value_or(measured.count());
    // The limit applies before the scale: a 2 s hitch at scale 1 adds 2 to real time but a third
    // of a second to scaled time.
    m_delta = Runtime::Current().IsPaused() ? 0.0 : std::min(m_realDelta, LONGEST_STEP) * m_scale;
    m_realTime += m_realDelta;
    m_time += m_delta;
    ++m_frame;
}

}  // namespace quillora::inline platform
