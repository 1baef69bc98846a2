#pragma once

#include "platform/skeletal/spine/skeleton_data.h"

namespace quillora::inline platform::skeletal::spine {

/// Every value of a skeleton that an animation can key.
struct Pose {
    struct Slot {
        int placeholder = NO_INDEX;
        Tint tint;
        /// The attachment that `deformation` is meant for.
        int deformed = NO_INDEX;
        Deformation deformation;
    };

    std::vector<BonePose> bones;
    std::vector<Slot> slots;
    std::vector<IkSettings> iks;
    std::vector<TransformMixes> transforms;
    std::vector<PathSettings> paths;
    DrawOrder drawOrder;

    static Pose Setup(const SkeletonData& data);

    /// Overwrites what the animation keys at that time. `skin` gives the attachment of each placeholder.
    void Apply(const SkeletonData& data, std::span<const int> skin, const Animation& animation, float time);

    /// Makes this the pose `amount` of the way from `earlier` to itself. What cannot blend stays as it is here.
    void BlendFrom(const Pose& earlier, float amount);
};

}  // namespace quillora::inline platform::skeletal::spine
