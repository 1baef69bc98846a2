#pragma once

#include <chrono>

/// Time stamps are whole seconds since 1970 in UTC, carried in a double.
namespace quillora::inline foundation::TimeUtil {

using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

inline constexpr TimePoint Epoch{};

double SecondsSinceEpoch();
/// Rounds down.
double ToEpochSeconds(TimePoint timestamp);
TimePoint FromEpochSeconds(double totalSeconds);
/// The days between the two calendar dates, in either order.
int CalcDaysSpan(TimePoint time1, TimePoint time2);
bool IsToday(double timestamp);

}  // namespace quillora::inline foundation::TimeUtil
