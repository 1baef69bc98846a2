/*
 * Helpers for the skeletal tests that work on any Player, reading its drawn triangles and its
 * events.
 */
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/skeletal/player.h"

namespace quillora::test {

// The tolerance of 0.02 lets expected values be rounded, such as 0.866 or 14.14.
MATCHER_P2(IsAt, x, y, fmt::format("is at ({}, {})", x, y)) {
    *result_listener << fmt::format("which is at ({}, {})", arg.x, arg.y);
    return glm::distance(Vec2(arg), Vec2(x, y)) < 0.02f;
}

inline skeletal::TriangleList Drawn(skeletal::Player& player) {
    skeletal::TriangleList triangles;
    player.Draw(triangles);
    return triangles;
}

inline Vec2 VertexOf(skeletal::Player& player, size_t index) {
    return Drawn(player).Vertices().at(index).position;
}

// Takes the events out of the player, so a second call returns only newer ones.
inline std::vector<std::string> EventNames(skeletal::Player& player) {
    std::vector<std::string> names;
    for (const skeletal::AnimationEvent& event : player.TakeEvents()) {
        names.push_back(event.name);
    }
    return names;
}

}  // namespace quillora::test
