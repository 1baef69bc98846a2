#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace quillora::inline platform::skeletal {

/// The same angle, between -180 and 180 degrees.
inline float WrapDegrees(float degrees) {
    return std::remainder(degrees, 360.0f);
}

inline Vec2 Direction(float degrees) {
    const float radians = glm::radians(degrees);
    return {std::cos(radians), std::sin(radians)};
}

inline float AngleOf(Vec2 vector) {
    return glm::degrees(std::atan2(vector.y, vector.x));
}

inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// A frame of the plane: two axes and an origin.
struct Affine {
    Vec2 xAxis{1.0f, 0.0f};
    Vec2 yAxis{0.0f, 1.0f};
    Vec2 origin{0.0f};

    static Affine Rotation(float degrees) {
        const Vec2 along = Direction(degrees);
        return {along, {-along.y, along.x}};
    }
    static Affine Scaling(Vec2 factors) { return {{factors.x, 0.0f}, {0.0f, factors.y}}; }

    Vec2 MapVector(Vec2 vector) const { return xAxis * vector.x + yAxis * vector.y; }
    Vec2 MapPoint(Vec2 point) const { return MapVector(point) + origin; }
    float Determinant() const { return Cross(xAxis, yAxis); }

    /// -1 for a frame that mirrors, else 1.
    float Handedness() const { return Determinant() < 0.0f ? -1.0f : 1.0f; }

    /// Animators scale bones to nothing to hide them; the inverse of such a frame maps everything to zero.
    Affine Inverse() const {
        const float determinant = Determinant();
        const float factor = std::abs(determinant) < 1e-12f ? 0.0f : 1.0f / determinant;
        Affine inverse{Vec2(yAxis.y, -xAxis.y) * factor, Vec2(-yAxis.x, xAxis.x) * factor};
        inverse.origin = -inverse.MapVector(origin);
        return inverse;
    }

    Affine operator*(const Affine& inner) const {
        return {MapVector(inner.xAxis), MapVector(inner.yAxis), MapPoint(inner.origin)};
    }
};

}  // namespace quillora::inline platform::skeletal
