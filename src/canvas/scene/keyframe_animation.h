#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace quillora::canvas {

/// A keyframe animation file: named curves of position, rotation, scale and opacity over time. Files give seconds;
/// here every time is whole milliseconds. One animation is shared by every object that plays it.
class Animation {
public:
    /// Keys are used in the order of the file, never sorted.
    template <class T>
    class Curve {
    public:
        /// The value at that time; a looped curve repeats with its `length`, wrapping only past it. A curve without
        /// keys gives zero.
        T Get(int time) const;

        int length = 0;
        bool looped = false;
        std::vector<std::pair<int, T>> frames;
    };

    /// True when the root is `animation`. Malformed XML, a missing or bad `loop`, a non-element among the curves or
    /// keys, and a key value that is not a number raise an Error.
    bool LoadXML(std::string_view text);

    /// The first curve of that name and value type that has keys; it takes on the animation's length.
    template <class T>
    const Curve<T>* GetCurve(std::string_view name);

    /// The latest last key of all curves.
    int length = 0;
    bool looped = false;

private:
    using AnyCurve = std::variant<Curve<Vec2>, Curve<float>>;

    std::optional<std::vector<std::pair<std::string, AnyCurve>>> m_curves;
};

/// Seconds to whole milliseconds as the files count them: in single precision, truncated, and held within the
/// range of an int32 so that an absurd time in a file or a script stays a number.
int KeyTime(float seconds);

template <class T>
T Animation::Curve<T>::Get(int time) const {
    if (frames.empty()) {
        return T(0.0f);
    }
    if (looped && length < time) {
        time = length <= 0 ? 0 : time % length;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].first < time) {
            continue;
        }
        if (i == 0) {
            return frames[0].second;
        }
        const auto& [ta, va] = frames[i - 1];
        const auto& [tb, vb] = frames[i];
        // In 64 bits, as the keys may lie at the two ends of the range.
        const float k = static_cast<float>(std::int64_t{time} - ta) / static_cast<float>(std::int64_t{tb} - ta);
        if constexpr (std::is_same_v<T, Vec2>) {
            return va + (vb - va) * std::clamp(k, 0.0f, 1.0f);
        } else {
            return va + (vb - va) * k;
        }
    }
    return frames.back().second;
}

template <class T>
const Animation::Curve<T>* Animation::GetCurve(std::string_view name) {
    if (!m_curves) {
        return nullptr;
    }
    for (auto& [curveName, curve] : *m_curves) {
        if (Curve<T>* typed = std::get_if<Curve<T>>(&curve); typed && curveName == name && !typed->frames.empty()) {
            typed->length = length;
            return typed;
        }
    }
    return nullptr;
}

}  // namespace quillora::canvas
