/*
 * Turns time points into whole epoch seconds and back, and measures the distance between two
 * moments in UTC calendar days.
 */
#include "foundation/time_util.h"

#include <cmath>

#include "platform/core/clock.h"

namespace quillora::inline foundation::TimeUtil {

using std::chrono::floor;

double SecondsSinceEpoch() {
    return std::floor(Clock::UtcNow());
}

double ToEpochSeconds(TimePoint timestamp) {
    return static_cast<double>(floor<std::chrono::seconds>(timestamp - Epoch).count());
}

TimePoint FromEpochSeconds(double totalSeconds) {
    return Epoch + std::chrono::milliseconds(std::llround(totalSeconds * 1000.0));
}

// Each time is floored to its day first, so 23:59 and 00:01 of the next day are 1 apart, not 0.
int CalcDaysSpan(TimePoint time1, TimePoint time2) {
    return static_cast<int>(std::abs((floor<std::chrono::days>(time1) - floor<std::chrono::days>(time2)).count()));
}

bool IsToday(double timestamp) {
    return CalcDaysSpan(FromEpochSeconds(timestamp), FromEpochSeconds(SecondsSinceEpoch())) == 0;
}

}  // namespace quillora::inline foundation::TimeUtil
