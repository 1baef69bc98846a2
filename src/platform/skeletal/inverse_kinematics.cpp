#include "platform/skeletal/inverse_kinematics.h"

#include <algorithm>

namespace quillora::inline platform::skeletal {
namespace {

constexpr float MIN_LENGTH = 1e-4f;
constexpr int BEND_SEARCH_STEPS = 20;

void TurnTowards(BonePose& pose, float rotation, float mix) {
    pose.rotation += WrapDegrees(rotation - pose.rotation) * mix;
}

void Lengthen(BonePose& pose, float ratio, float mix, bool uniform) {
    const float factor = std::lerp(1.0f, ratio, mix);
    pose.scale *= Vec2(factor, uniform ? factor : 1.0f);
}

Affine UnturnedAxes(const BonePose& pose) {
    return BonePose{.scale = pose.scale, .shear = pose.shear}.Matrix();
}

/// The distance to solve for: over the last stretch it lags behind, so that the joint does not snap straight.
float Soften(float distance, float fullReach, float softness) {
    const float onset = fullReach - softness;
    if (softness <= 0.0f || distance <= onset) {
        return distance;
    }
    const float remaining = 1.0f - std::min((distance - onset) / (2.0f * softness), 1.0f);
    return fullReach - softness * remaining * remaining;
}

/// A limb of two bones before its upper bone is turned.
struct Limb {
    Affine upperAxes;
    Vec2 joint;
    float lowerLength;

    /// Where the tip is when the lower bone points at `heading` in the upper bone's frame.
    Vec2 Tip(float heading) const { return upperAxes.MapVector(joint + Direction(heading) * lowerLength); }

    /// The heading that puts the tip at `distance`. A search, unlike the law of cosines, also holds for an
    /// upper bone that is sheared or scaled unevenly.
    float HeadingFor(float distance, float bendSign) const {
        float straighter = AngleOf(joint);
        if (distance >= glm::length(Tip(straighter))) {
            return straighter;
        }
        float tighter = straighter + 180.0f * bendSign;
        for (int step = 0; step < BEND_SEARCH_STEPS; ++step) {
            const float middle = (straighter + tighter) / 2.0f;
            (glm::length(Tip(middle)) > distance ? straighter : tighter) = middle;
        }
        return (straighter + tighter) / 2.0f;
    }
};

void Aim(const IkConstraint& constraint, Rig& rig, Vec2 goal, const IkSettings& settings) {
    BonePose& pose = rig.Local(constraint.bone);
    TurnTowards(pose, AngleOf(goal) - AngleOf(UnturnedAxes(pose).xAxis), settings.mix);

    const float length = rig.Data(constraint.bone).length * std::abs(pose.scale.x);
    const float distance = glm::length(goal);
    if (length > MIN_LENGTH && (distance < length ? settings.compress : settings.stretch)) {
        Lengthen(pose, distance / length, settings.mix, constraint.uniform);
    }
}

void Bend(const IkConstraint& constraint, Rig& rig, Vec2 goal, const IkSettings& settings) {
    BonePose& upper = rig.Local(constraint.bone);
    BonePose& lower = rig.Local(constraint.child);
    const Limb limb{UnturnedAxes(upper), lower.position, rig.Data(constraint.child).length * std::abs(lower.scale.x)};

    const float fullReach = glm::length(limb.Tip(AngleOf(limb.joint)));
    const float distance = glm::length(goal);
    const float bendSign = (settings.bendPositive ? 1.0f : -1.0f) * limb.upperAxes.Handedness();
    const float heading = limb.HeadingFor(Soften(distance, fullReach, settings.softness), bendSign);

    TurnTowards(upper, AngleOf(goal) - AngleOf(limb.Tip(heading)), settings.mix);
    TurnTowards(lower, heading - AngleOf(UnturnedAxes(lower).xAxis), settings.mix);
    if (settings.stretch && settings.softness <= 0.0f && distance > fullReach && fullReach > MIN_LENGTH) {
        Lengthen(upper, distance / fullReach, settings.mix, constraint.uniform);
    }
}

}  // namespace

IkSettings Mix(const IkSettings& from, const IkSettings& to, float amount) {
    IkSettings result = amount < 1.0f ? from : to;
    result.mix = std::lerp(from.mix, to.mix, amount);
    result.softness = std::lerp(from.softness, to.softness, amount);
    return result;
}

void IkConstraint::Apply(Rig& rig, const IkSettings& settings) const {
    if (settings.mix == 0.0f) {
        return;
    }
    const Vec2 goal = rig.InheritedFrame(bone).Inverse().MapPoint(rig.World(target).origin);
    if (child == NO_INDEX) {
        Aim(*this, rig, goal, settings);
    } else {
        Bend(*this, rig, goal, settings);
    }
    rig.Update(bone);
}

}  // namespace quillora::inline platform::skeletal
