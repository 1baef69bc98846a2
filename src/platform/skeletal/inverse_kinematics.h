#pragma once

#include "platform/skeletal/rig.h"

namespace quillora::inline platform::skeletal {

/// The values of an inverse-kinematics constraint that an animation can key.
struct IkSettings {
    float mix = 1.0f;
    /// Within this distance of full reach a limb straightens more slowly.
    float softness = 0.0f;
    bool bendPositive = true;
    /// Shortens a single bone whose target is nearer than its tip.
    bool compress = false;
    /// Lengthens the bones when the target is out of reach.
    bool stretch = false;
};

/// Blends the numbers; the flags keep the values of `from` until the blend is complete.
IkSettings Mix(const IkSettings& from, const IkSettings& to, float amount);

/// Points one bone at a target bone, or bends a limb of two until its tip touches the target.
struct IkConstraint {
    std::string name;
    int bone = 0;
    /// The child of `bone` that ends the limb; none for a single bone.
    int child = NO_INDEX;
    int target = 0;
    /// Compressing and stretching scale both axes.
    bool uniform = false;
    IkSettings setup;

    void Apply(Rig& rig, const IkSettings& settings) const;
};

}  // namespace quillora::inline platform::skeletal
