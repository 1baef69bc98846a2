#pragma once

#include <string_view>

namespace quillora::inline platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutExpo,
    InBack,
    OutBack,
    OutBounce,
    OutElastic
};

/// How far along a move is at `t`, which is clamped to [0, 1]. The ends give exactly 0 and 1.
float Evaluate(Ease ease, float t);

/// By its name, in any case. Throws an Error for an unknown one.
Ease ParseEase(std::string_view name);

}  // namespace quillora::inline platform
