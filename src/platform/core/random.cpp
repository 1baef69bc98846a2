/*
 * Draws random numbers from one engine kept as shared state of the Runtime, so a new run with the
 * same randomSeed starts the same sequence.
 */
#include "platform/core/random.h"

#include <random>

#include "platform/core/runtime.h"

namespace quillora::inline platform {
namespace {

struct Chance {
    std::mt19937 engine{Runtime::Options().randomSeed.value_or(std::random_device()())};
};

}  // namespace

int RandomInt(int min, int max) {
    // The distribution includes both ends, hence max - 1: RandomInt(0, 3) gives 0, 1 or 2.
    return max <= min ? min : std::uniform_int_distribution(min, max - 1)(Shared<Chance>().engine);
}

float RandomFloat(float min, float max) {
    return std::lerp(min, max, std::uniform_real_distribution<float>()(Shared<Chance>().engine));
}

}  // namespace quillora::inline platform
