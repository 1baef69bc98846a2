/*
 * Computes how far a key has blended into the next, and the slot order after some slots move. An
 * `Easing` holds one of three forms: stepped, Bezier points, or a strength, which is used when
 * there are no points. The factories check or clamp their input, so `At` can evaluate without
 * checks.
 */
#include "platform/skeletal/timeline.h"

#include <numbers>

#include "platform/core/error.h"
#include "platform/skeletal/rig.h"

namespace quillora::inline platform::skeletal {
namespace {

constexpr int BEZIER_SEARCH_STEPS = 16;

// Drops three points at a time until the segment's end reaches `x`, as neighbouring segments share
// an anchor. It then halves the range of the curve parameter, which needs x to rise along the
// segment; 16 halvings narrow it to 1/65536.
float BezierAt(std::span<const Vec2> points, float x) {
    while (points.size() > 4 && points[3].x < x) {
        points = points.subspan(3);
    }
    float low = 0.0f;
    float high = 1.0f;
    for (int step = 0; step < BEZIER_SEARCH_STEPS; ++step) {
        const float middle = (low + high) / 2.0f;
        (Cubic(points.data(), middle).x < x ? low : high) = middle;
    }
    return Cubic(points.data(), low).y;
}

// Half way through, strengths of -1, 0, 1 and 2 give 0.25, 0.5, 0.75 and 0.5. Above 1 the blend
// starts from linear again, now towards the cosine.
float StrengthAt(float strength, float x) {
    if (strength < 0.0f) {
        return Mix(x, x * x, -strength);
    }
    if (strength <= 1.0f) {
        return Mix(x, x * (2.0f - x), strength);
    }
    return Mix(x, (1.0f - std::cos(x * std::numbers::pi_v<float>)) / 2.0f, strength - 1.0f);
}

}  // namespace

Easing Easing::Stepped() {
    Easing easing;
    easing.m_stepped = true;
    return easing;
}

Easing Easing::Bezier(std::span<const float> coordinates) {
    // A curve of n segments has 3n - 1 points besides its ends, so 6n - 2 numbers: 4, 10, 16. An
    // empty list is refused too.
    if (coordinates.size() % 6 != 4) {
        throw Error("an easing curve cannot have {} numbers", coordinates.size());
    }
    Easing easing;
    easing.m_points.emplace_back(0.0f);
    for (size_t i = 0; i < coordinates.size(); i += 2) {
        easing.m_points.emplace_back(coordinates[i], coordinates[i + 1]);
    }
    easing.m_points.emplace_back(1.0f);
    return easing;
}

Easing Easing::Strength(float strength) {
    Easing easing;
    easing.m_strength = std::clamp(strength, -1.0f, 2.0f);
    return easing;
}

float Easing::At(float fraction) const {
    if (m_stepped) {
        // A factor of 0 holds the first key's value for the whole span.
        return 0.0f;
    }
    return m_points.empty() ? StrengthAt(m_strength, fraction) : BezierAt(m_points, fraction);
}

// Moved slots claim their places first, and the others fill the gaps in their old order. Of four
// slots, moving slot 0 by 2 gives 1, 2, 0, 3.
DrawOrder MoveSlots(int slotCount, std::span<const std::pair<int, int>> moves) {
    DrawOrder order(slotCount, NO_INDEX);
    std::vector<bool> moved(slotCount);
    for (const auto& [slot, offset] : moves) {
        // The sum is 64 bits wide so that a huge offset cannot overflow before the range check.
        const int64_t place = int64_t{slot} + offset;
        if (slot < 0 || slot >= slotCount || place < 0 || place >= slotCount || moved[slot] ||
            order[place] != NO_INDEX) {
            throw Error("a draw order cannot move slot {} by {}", slot, offset);
        }
        order[place] = slot;
        moved[slot] = true;
    }
    auto freePlace = order.begin();
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!moved[slot]) {
            // Each moved slot takes exactly one place, so a free one is left for every other slot.
            freePlace = std::find(freePlace, order.end(), NO_INDEX);
            *freePlace = slot;
        }
    }
    return order;
}

}  // namespace quillora::inline platform::skeletal
