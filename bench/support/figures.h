#pragma once

#include <string_view>

namespace quillora::bench {

/// A benchmark is one file in bench/, built as the program bench_<file> and run by `./dev bench` in a virtual display.
/// The file defines Measure(), which sets up what it needs, measures and reports each figure:
///
///     void quillora::bench::Measure() {
///         const auto start = std::chrono::steady_clock::now();
///         ParseFiftyThousandLines();
///         Report("parse_50k_ms", MillisecondsSince(start), "ms");
///     }
///
/// A figure is printed as one `name value unit` line. An exception from Measure() fails the program with its message.
void Measure();

void Report(std::string_view name, double value, std::string_view unit);

/// The processor time of all the process's threads, the graphics driver's included, in seconds.
double CpuSeconds();
/// A steady clock in seconds.
double WallSeconds();
/// The high-water mark of a process's resident memory, in megabytes; 0 when it cannot be read.
double PeakResidentMb(int process);

}  // namespace quillora::bench
