// Replays kept inputs through a fuzz target without the fuzzer: each file named, and every file in each folder named,
// in name order. It fails when it finds no input at all, so that a missing corpus cannot pass unnoticed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_app.h"

int main(int argc, char** argv) {
    std::vector<quillora::Path> inputs;
    for (int i = 1; i < argc; ++i) {
        const quillora::Path given = argv[i];
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(given)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else if (std::filesystem::exists(given)) {
            inputs.push_back(given);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const quillora::Path& input : inputs) {
        std::printf("%s\n", input.c_str());
        std::fflush(stdout);
        const quillora::Bytes bytes = quillora::ReadFile(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs read\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
