#include "bench/support/figures.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

namespace quillora::bench {

void Report(std::string_view name, double value, std::string_view unit) {
    fmt::print("{} {:.3f} {}\n", name, value, unit);
    // Each figure is seen as soon as it is known, also when a later one fails.
    std::fflush(stdout);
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
