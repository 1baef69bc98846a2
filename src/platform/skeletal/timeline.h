#pragma once

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/skeletal/shape.h"

namespace quillora::inline platform::skeletal {

/// The point at `t` of the cubic Bezier curve through four control values.
template <typename T>
T Cubic(const T* control, float t) {
    const float s = 1.0f - t;
    return control[0] * (s * s * s) + control[1] * (3.0f * s * s * t) + control[2] * (3.0f * s * t * t) +
           control[3] * (t * t * t);
}

/// How a key's value passes into the next key's. The default is linear.
class Easing {
public:
    static Easing Stepped();

    /// Bezier segments from (0, 0) to (1, 1), as x, y pairs without those two ends: control, control, and for
    /// each further segment anchor, control, control. Throws for any other count.
    static Easing Bezier(std::span<const float> coordinates);

    /// Eases in for -1 to 0, out for 0 to 1, and in and out for 1 to 2.
    static Easing Strength(float strength);

    bool IsStepped() const { return m_stepped; }

    /// The blend factor after that fraction of the span.
    float At(float fraction) const;

private:
    bool m_stepped = false;
    float m_strength = 0.0f;
    std::vector<Vec2> m_points;
};

inline float Mix(float from, float to, float amount) {
    return from + (to - from) * amount;
}

template <glm::length_t N>
glm::vec<N, float> Mix(const glm::vec<N, float>& from, const glm::vec<N, float>& to, float amount) {
    return from + (to - from) * amount;
}

/// The keys of one animated value, in rising time.
template <typename T>
struct Timeline {
    struct Key {
        float time = 0.0f;
        T value{};
        Easing easing;
    };

    /// Two neighbouring values and how far the first has passed into the second.
    struct Span {
        const T& from;
        const T& to;
        float amount;
    };

    std::vector<Key> keys;

    /// The last key only repeats the first, to join one pass of a loop to the next.
    bool closesLoop = false;

    bool HasStarted(float time) const { return !keys.empty() && keys.front().time <= time; }

    /// The index of the key in force; like all that follow, it needs `HasStarted(time)`.
    size_t IndexAt(float time) const { return std::ranges::upper_bound(keys, time, {}, &Key::time) - keys.begin() - 1; }

    const T& Held(float time) const { return keys[IndexAt(time)].value; }

    Span SpanAt(float time, bool repeats = false) const {
        const size_t last = keys.size() - (closesLoop && !repeats ? 2 : 1);
        const size_t index = std::min(IndexAt(time), last);
        const Key& key = keys[index];
        if (index == last) {
            return {key.value, key.value, 0.0f};
        }
        const Key& next = keys[index + 1];
        return {key.value, next.value, key.easing.At((time - key.time) / (next.time - key.time))};
    }

    T Sample(float time, bool repeats = false) const {
        const Span span = SpanAt(time, repeats);
        return Mix(span.from, span.to, span.amount);
    }

    /// Visits the values of the keys that an animation of that duration passes after `from` and up to `to`,
    /// both counted over all its passes. Whole passes that a long step jumps over are not visited.
    template <typename Visit>
    void ForEachPassed(double from, double to, double duration, bool repeats, Visit visit) const {
        const auto visitPass = [&](double start) {
            for (const Key& key : keys) {
                if (start + key.time > from && start + key.time <= to) {
                    visit(key.value);
                }
            }
        };
        if (duration <= 0.0) {
            visitPass(0.0);
            return;
        }
        const double firstPass = std::floor(std::max(from, 0.0) / duration);
        const double lastPass = repeats ? std::floor(to / duration) : std::ceil(to / duration) - 1.0;
        visitPass(firstPass * duration);
        if (lastPass > firstPass) {
            visitPass(lastPass * duration);
        }
    }
};

/// The timeline of one bone, slot or constraint.
template <typename T>
struct Channel {
    int target = 0;
    Timeline<T> timeline;
};

/// Slot indices from back to front.
using DrawOrder = std::vector<int>;

/// The order after moving some slots, given as (slot, offset), from their setup places. Throws when a slot
/// would leave the list or land on another moved one.
DrawOrder MoveSlots(int slotCount, std::span<const std::pair<int, int>> moves);

}  // namespace quillora::inline platform::skeletal
