/*
 * Blends a list of bones with the pose of a target bone. `Apply` builds one goal from the target
 * and the constraint's offset, then passes each bone's pose through `AddPose` or `ApproachPose`,
 * weighted by four separate mixes. `local` selects local or world poses for both the goal and the
 * bones, so the two are comparable.
 */
#include "platform/skeletal/spine/skeleton_data.h"

namespace quillora::inline platform::skeletal::spine {
namespace {

BonePose AddPose(BonePose pose, const BonePose& added, const TransformMixes& mixes) {
    pose.position += added.position * mixes.translate;
    pose.rotation += WrapDegrees(added.rotation) * mixes.rotate;
    // Scale is added as a factor: a goal of 1.5 at a mix of 0.5 multiplies by 1.25, and a mix of 0
    // by 1.
    pose.scale *= glm::mix(Vec2(1.0f), added.scale, mixes.scale);
    pose.shear.y += WrapDegrees(added.shear.y) * mixes.shear;
    return pose;
}

BonePose ApproachPose(BonePose pose, const BonePose& goal, const TransformMixes& mixes) {
    pose.position = glm::mix(pose.position, goal.position, mixes.translate);
    pose.rotation += WrapDegrees(goal.rotation - pose.rotation) * mixes.rotate;
    pose.scale = glm::mix(pose.scale, goal.scale, mixes.scale);
    pose.shear.y += WrapDegrees(goal.shear.y - pose.shear.y) * mixes.shear;
    return pose;
}

/// In figure space an axis has no sign: a mirror counts as a shear of half a turn.
BonePose UnsignedPose(const Affine& matrix) {
    BonePose pose = BonePose::FromMatrix(matrix);
    // The axis stays the same: a scale of -2 at a shear of 10 becomes 2 at 190.
    if (pose.scale.y < 0.0f) {
        pose.scale.y = -pose.scale.y;
        pose.shear.y += 180.0f;
    }
    return pose;
}

BonePose GoalOf(const TransformConstraint& constraint, Rig& rig) {
    const Affine& world = rig.World(constraint.target);
    const BonePose& offset = constraint.offset;
    const float turn = constraint.local ? 1.0f : world.Handedness();

    BonePose goal = constraint.local ? rig.Local(constraint.target) : UnsignedPose(world);
    // For a world goal the offset runs along the target's own axes, so its matrix has to map it
    // first.
    goal.position += constraint.local ? offset.position : world.MapVector(offset.position);
    goal.rotation += offset.rotation * turn;
    goal.scale += offset.scale;
    goal.shear.y += offset.shear.y * turn;
    return goal;
}

}  // namespace

TransformMixes Mix(const TransformMixes& from, const TransformMixes& to, float amount) {
    return {std::lerp(from.rotate, to.rotate, amount), std::lerp(from.translate, to.translate, amount),
            std::lerp(from.scale, to.scale, amount), std::lerp(from.shear, to.shear, amount)};
}

void TransformConstraint::Apply(Rig& rig, const TransformMixes& mixes) const {
    if (mixes.rotate == 0.0f && mixes.translate == 0.0f && mixes.scale == 0.0f && mixes.shear == 0.0f) {
        return;
    }
    // Taken once, before any bone changes, so all bones get the same goal even if one of them
    // moves the target.
    const BonePose goal = GoalOf(*this, rig);
    const auto constrain = relative ? AddPose : ApproachPose;
    for (const int bone : bones) {
        if (local) {
            rig.Local(bone) = constrain(rig.Local(bone), goal, mixes);
            rig.Update(bone);
        } else {
            rig.SetWorld(bone, constrain(UnsignedPose(rig.World(bone)), goal, mixes).Matrix());
        }
    }
}

}  // namespace quillora::inline platform::skeletal::spine
