/*
 * Reads colours from text, blends them, and converts between quaternions and Euler angles in
 * degrees. ToEuler relies on the axis order in which FromEuler multiplies, so the two must change
 * together.
 */
#include "platform/core/math.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

constexpr std::pair<std::string_view, std::string_view> COLOR_NAMES[] = {
    {"black", "#000000"}, {"blue", "#0000ff"},    {"brown", "#a52a2a"},  {"clear", "#00000000"},
    {"cyan", "#00ffff"},  {"gray", "#808080"},    {"green", "#008000"},  {"grey", "#808080"},
    {"lime", "#00ff00"},  {"magenta", "#ff00ff"}, {"orange", "#ffa500"}, {"purple", "#800080"},
    {"red", "#ff0000"},   {"silver", "#c0c0c0"},  {"white", "#ffffff"},  {"yellow", "#ffff00"},
};

// Brings an atan2 result into [0, 360): -90 degrees becomes 270. A tiny negative such as -1e-9
// degrees becomes 359.999999999, which rounds to 360 as a float and is therefore turned into 0.
float WrapDegrees(double radians) {
    const auto degrees = static_cast<float>(std::fmod(glm::degrees(radians) + 360.0, 360.0));
    return degrees < 360.0f ? degrees : 0.0f;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    for (const auto& [name, hex] : COLOR_NAMES) {
        if (EqualsIgnoreCase(name, text)) {
            return Parse(hex);
        }
    }
    if (!text.starts_with('#')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    const size_t digits = text.size() > 4 ? 2 : 1;
    std::array channels{0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / digits; ++i) {
        const char* first = text.data() + i * digits;
        unsigned value = 0;
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) {
            return std::nullopt;
        }
        // A single digit counts as if doubled: 8 gives 8 * 17 = 136 = 0x88, so "#f80" reads as
        // 255, 136, 0 with alpha left at 255.
        channels[i] = static_cast<int>(digits == 1 ? value * 17 : value);
    }
    return FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

Color Lerp(const Color& from, const Color& to, float t) {
    return {std::lerp(from.r, to.r, t), std::lerp(from.g, to.g, t), std::lerp(from.b, to.b, t),
            std::lerp(from.a, to.a, t)};
}

Quat FromEuler(Vec3 degrees) {
    const Vec3 angle = glm::radians(degrees);
    return glm::angleAxis(angle.y, Vec3(0, 1, 0)) * glm::angleAxis(angle.x, Vec3(1, 0, 0)) *
           glm::angleAxis(angle.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // This is |cos x|, so x lies between -90 and 90 before wrapping; Euler (120, 0, 0) returns as
    // about (60, 180, 180), the same rotation.
    const double cosX = std::hypot(m[2][0], m[2][2]);
    const double x = std::atan2(-m[2][1], cosX);
    // Near cos x = 0 the entries that give y and z below all shrink towards 0, and their angles
    // would be rounding noise.
    if (cosX < 1e-5) {
        return {WrapDegrees(x), WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0.0f};
    }
    return {WrapDegrees(x), WrapDegrees(std::atan2(m[2][0], m[2][2])), WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

}  // namespace quillora::inline platform
