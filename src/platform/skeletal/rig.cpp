/*
 * Computes where each bone of a figure lies from its local pose and its parent's world matrix.
 * InheritedFrame gives the frame that the parent passes on, Place multiplies the bone's own axes
 * into it, and the update methods call Place in index order. That order matters, because a bone
 * reads its parent's entry in `m_world`, which must already be current. SetWorld goes the other
 * way and derives the local pose from a given matrix.
 */
#include "platform/skeletal/rig.h"

#include <algorithm>

namespace quillora::inline platform::skeletal {
namespace {

/// The part of the parent's axes that a bone with that own rotation takes over.
Affine InheritedAxes(const Affine& parent, Inheritance inherits, float rotation) {
    // Without inherited reflection the result must not be mirrored. In the next branch, the factor
    // for y is then the parent's own handedness, which undoes its mirror; with reflection the two
    // factors cancel out.
    const float handedness = inherits.reflection ? parent.Handedness() : 1.0f;
    if (inherits.rotation && inherits.scale) {
        return {parent.xAxis, parent.yAxis * (handedness * parent.Handedness())};
    }
    if (inherits.rotation) {
        // The bone points where the whole parent frame would point it, but keeps its own length.
        const float heading = AngleOf(parent.MapVector(Direction(rotation)));
        // The last turn cancels the bone's own rotation, which Place multiplies in afterwards.
        // With a parent at 30 degrees and a bone at 20, the heading is 50, the frame turns by 30
        // and the bone ends at 50.
        return Affine::Rotation(heading) * Affine::Scaling({1.0f, handedness}) * Affine::Rotation(-rotation);
    }
    if (inherits.scale) {
        const float along = glm::length(parent.xAxis);
        // The height of the parent's parallelogram over its x axis, so shear does not count as
        // scale: axes (2, 0) and (1, 3) give 6 / 2 = 3. A collapsed x axis gives 0 instead of a
        // division by zero.
        const float across = along > 0.0f ? std::abs(parent.Determinant()) / along : 0.0f;
        return Affine::Scaling({along, across * handedness});
    }
    return Affine::Scaling({1.0f, handedness});
}

}  // namespace

BonePose BonePose::FromMatrix(const Affine& matrix) {
    const float handedness = matrix.Handedness();
    BonePose pose;
    pose.position = matrix.origin;
    pose.rotation = AngleOf(matrix.xAxis);
    pose.scale = {glm::length(matrix.xAxis), glm::length(matrix.yAxis) * handedness};
    // The mirror is already in `scale.y`, so the y axis is flipped back before its angle is taken;
    // otherwise a plain mirror would read as a shear of 180 degrees. `shear.x` stays 0.
    pose.shear.y = WrapDegrees(AngleOf(matrix.yAxis * handedness) - pose.rotation - 90.0f);
    return pose;
}

Affine BonePose::Matrix() const {
    const Vec2 along = Direction(rotation + shear.x);
    const Vec2 across = shear.x == shear.y ? along : Direction(rotation + shear.y);
    return {along * scale.x, Vec2(-across.y, across.x) * scale.y, position};
}

BonePose Mix(const BonePose& from, const BonePose& to, float amount) {
    // From 170 to -170 degrees the difference wraps to 20, so halfway is 180, not 0.
    return {glm::mix(from.position, to.position, amount),
            from.rotation + WrapDegrees(to.rotation - from.rotation) * amount, glm::mix(from.scale, to.scale, amount),
            glm::mix(from.shear, to.shear, amount)};
}

Rig::Rig(std::span<const BoneData> bones) : m_bones(bones), m_world(bones.size()), m_moved(bones.size()) {
    for (const BoneData& bone : bones) {
        m_local.push_back(bone.setup);
    }
    UpdateAll();
}

// Reads the parent's world matrix, which must be up to date. Without inherited translation, the
// local position counts in figure space.
Affine Rig::InheritedFrame(int bone) const {
    const BoneData& data = m_bones[bone];
    const BonePose& local = m_local[bone];
    if (data.parent == NO_INDEX) {
        return {.origin = local.position};
    }
    const Affine& parent = m_world[data.parent];
    Affine frame = InheritedAxes(parent, data.inherits, local.rotation);
    frame.origin = data.inherits.translation ? parent.MapPoint(local.position) : local.position;
    return frame;
}

void Rig::UpdateAll() {
    for (int bone = 0; bone < std::ssize(m_bones); ++bone) {
        Place(bone);
    }
}

void Rig::Update(int bone) {
    Place(bone);
    PlaceDescendants(bone);
}

void Rig::SetWorld(int bone, const Affine& world) {
    // The local pose follows, so that a later change of an ancestor carries the bone along as it now is.
    const BoneData& data = m_bones[bone];
    const bool hangsOnParent = data.parent != NO_INDEX && data.inherits.translation;
    BonePose local = BonePose::FromMatrix(InheritedFrame(bone).Inverse() * world);
    // InheritedFrame has its origin on the bone itself, so the position that FromMatrix found is
    // not relative to the parent and is replaced.
    local.position = hangsOnParent ? m_world[data.parent].Inverse().MapPoint(world.origin) : world.origin;
    m_local[bone] = local;
    // Stored as given, not recomputed from the local pose, before the descendants read it.
    m_world[bone] = world;
    PlaceDescendants(bone);
}

void Rig::Place(int bone) {
    Affine axes = m_local[bone].Matrix();
    // InheritedFrame already holds the position; leaving it here would apply it twice.
    axes.origin = Vec2(0.0f);
    m_world[bone] = InheritedFrame(bone) * axes;
}

// One pass is enough because parents come before their children: a bone is marked once its parent
// is. If 1 and 2 hang on 0, and 3 on 1, moving 1 places 3 and skips 2.
void Rig::PlaceDescendants(int bone) {
    std::ranges::fill(m_moved, false);
    m_moved[bone] = true;
    for (int other = bone + 1; other < std::ssize(m_bones); ++other) {
        const int parent = m_bones[other].parent;
        if (parent != NO_INDEX && m_moved[parent]) {
            m_moved[other] = true;
            Place(other);
        }
    }
}

}  // namespace quillora::inline platform::skeletal
