#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/skeletal/triangle_list.h"

namespace quillora::inline platform::skeletal {

/// Something that happened while an animation played.
struct AnimationEvent {
    enum class Type {
        /// An animation that does not loop forever has played to its end.
        COMPLETE,
        /// A mark that the animator set.
        CUSTOM,
        SOUND,
    };

    Type type = Type::COMPLETE;
    /// The animation's name for `COMPLETE`, else the mark's or the sound's.
    std::string name;
    /// The layer or track.
    int layer = 0;
    /// Which play raised it. A later play of a figure has a higher id.
    int playId = 0;
};

/// What the two skeletal players have in common: they advance in seconds, give triangles with y up, and
/// queue their events, so that no listener runs while a pose is half made.
class Player {
public:
    virtual ~Player() = default;

    virtual void Advance(float seconds) = 0;

    /// Adds the triangles of the pose that the last `Advance` made.
    virtual void Draw(TriangleList& triangles) = 0;

    std::vector<AnimationEvent> TakeEvents() { return std::exchange(m_events, {}); }

protected:
    std::vector<AnimationEvent> m_events;
};

}  // namespace quillora::inline platform::skeletal
