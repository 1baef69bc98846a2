/*
 * Maps each ease to its curve function through one table, used both to evaluate an ease and to
 * parse its name. A new ease needs its entry at the same position in the enumeration and in the
 * table.
 */
#include "platform/animation/ease.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/easing.hpp>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

struct Entry {
    std::string_view name;
    float (*curve)(const float&);
};

// In the order of the enumeration.
constexpr Entry EASES[] = {
    {"Linear", glm::linearInterpolation},   {"InQuad", glm::quadraticEaseIn},     {"OutQuad", glm::quadraticEaseOut},
    {"InOutQuad", glm::quadraticEaseInOut}, {"InCubic", glm::cubicEaseIn},        {"OutCubic", glm::cubicEaseOut},
    {"InOutCubic", glm::cubicEaseInOut},    {"InSine", glm::sineEaseIn},          {"OutSine", glm::sineEaseOut},
    {"InOutSine", glm::sineEaseInOut},      {"OutExpo", glm::exponentialEaseOut}, {"InBack", glm::backEaseIn},
    {"OutBack", glm::backEaseOut},          {"OutBounce", glm::bounceEaseOut},    {"OutElastic", glm::elasticEaseOut},
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends bypass the table, so rounding in a curve cannot leave a move short, and glm's
    // functions get only values between 0 and 1.
    if (t >= 1.0f) {
        return 1.0f;
    }
    return t > 0.0f ? EASES[static_cast<int>(ease)].curve(t) : 0.0f;
}

Ease ParseEase(std::string_view name) {
    for (size_t i = 0; i < std::size(EASES); ++i) {
        if (EqualsIgnoreCase(EASES[i].name, name)) {
            // The position is the enumeration's value: "outquad" matches entry 2, which is
            // Ease::OutQuad.
            return static_cast<Ease>(i);
        }
    }
    throw Error("there is no ease '{}'", name);
}

}  // namespace quillora::inline platform
