#pragma once

#include <optional>
#include <vector>

#include "platform/animation/ease.h"

namespace quillora::inline platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slopes, in value a second. An infinite one holds the earlier key's value up to the later key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    /// Kept for whoever made the key; it does not affect the curve.
    int tangentMode = 0;
    /// When set, it shapes the segment that ends at this key, in place of the tangents.
    std::optional<Ease> ease;
};

/// A value over time: Hermite segments between keys, level before the first and after the last.
struct Curve {
    /// Inserts a key by its time and gives it and its neighbours smooth tangents. Answers its index, or nothing when
    /// that time already has a key.
    std::optional<size_t> AddKey(float time, float value);
    /// 0 without keys.
    float Evaluate(float time) const;
    /// For angles in degrees that are kept in [0, 360): the later key of the segment is first moved by whole turns to
    /// the side that the earlier key's out-tangent points to, so that keys of 350 and 10 with a rising tangent turn
    /// up through 360 and not back through 180.
    float EvaluateTurn(float time) const;
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    /// In the order of time.
    std::vector<Keyframe> keys;
};

}  // namespace quillora::inline platform
