#include "bench/support/figures.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include <fmt/format.h>

namespace quillora::bench {

void Report(std::string_view name, double value, std::string_view unit) {
    fmt::print("{} {:.3f} {}\n", name, value, unit);
    // Each figure is seen as soon as it is known, also when a later one fails.
    std::fflush(stdout);
}

double PeakResidentMb(int process) {
    // The file reports no size, so it is read line by line.
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

}  // namespace quillora::bench

int main(int, char** argv) {
    try {
        quillora::bench::Measure();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", argv[0], error.what());
        return EXIT_FAILURE;
    }
}
