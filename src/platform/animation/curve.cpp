/*
 * Evaluates keyframe curves by searching for the two keys around a time and blending them by an
 * ease, a hold or a cubic. The searches rely on the keys being sorted by time, which AddKey
 * preserves.
 */
#include "platform/animation/curve.h"

#include <algorithm>
#include <cmath>

namespace quillora::inline platform {

std::optional<size_t> Curve::AddKey(float time, float value) {
    const auto place = std::ranges::lower_bound(keys, time, {}, &Keyframe::time);
    if (place != keys.end() && place->time == time) {
        return std::nullopt;
    }
    // Taken before the insertion, which can invalidate the iterator.
    const size_t index = place - keys.begin();
    keys.insert(place, {time, value});
    const auto before = [](size_t i) { return i > 0 ? i - 1 : i; };
    const auto after = [&](size_t i) { return std::min(i + 1, keys.size() - 1); };
    // An end key stands in for its own missing neighbour. Adding (1, 3) between (0, 0) and (2, 4)
    // gives slopes of 3, 2 and 1; a lone key gets 0.
    for (size_t i = before(index); i <= after(index); ++i) {
        const float span = keys[after(i)].time - keys[before(i)].time;
        const float slope = span > 0.0f ? (keys[after(i)].value - keys[before(i)].value) / span : 0.0f;
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    return index;
}

namespace {

constexpr float FULL_TURN = 360.0f;

/// Between two keys whose times differ; `to` may stand in for the later key with another value.
float Interpolate(const Keyframe& from, const Keyframe& next, float toValue, float time) {
    const float span = next.time - from.time;
    const float t = (time - from.time) / span;
    if (next.ease) {
        return std::lerp(from.value, toValue, Evaluate(*next.ease, t));
    }
    if (!std::isfinite(from.outTangent) || !std::isfinite(next.inTangent)) {
        return from.value;
    }
    const float rest = 1.0f - t;
    // The second part vanishes at both ends, so the keys' values are met. Tangents are slopes per
    // second, hence the factor span.
    return std::lerp(from.value, toValue, t * t * (3.0f - 2.0f * t)) +
           span * t * rest * (rest * from.outTangent - t * next.inTangent);
}

}  // namespace

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // Finds the first key strictly later than the time, so the segment has a length above zero
    // even where keys share a time.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().value : keys.back().value;
    }
    return Interpolate(*std::prev(next), *next, next->value, time);
}

float Curve::EvaluateTurn(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().value : keys.back().value;
    }
    const Keyframe& from = *std::prev(next);
    // The change that the tangent promises over the segment, which the turns of the later key are matched to.
    const float promised = std::isfinite(from.outTangent) ? from.outTangent * (next->time - from.time) : 0.0f;
    // From 350 to 10 in one second with a tangent of 20: (350 + 20 - 10) / 360 is 1 turn, so the
    // later key counts as 370.
    const float turns = std::round((from.value + promised - next->value) / FULL_TURN);
    return Interpolate(from, *next, next->value + turns * FULL_TURN, time);
}

}  // namespace quillora::inline platform
