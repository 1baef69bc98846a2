/*
 * Builds the values that make up a pose, overwrites them with what an animation keys at a given
 * time, and blends two poses. Lists in a pose run parallel to those in the skeleton data, so one
 * index serves both, and poses that are blended must come from the same data. Values without a
 * started timeline stay as they were, which is what lets several animations be laid over each
 * other.
 */
#include "platform/skeletal/spine/pose.h"

namespace quillora::inline platform::skeletal::spine {
namespace {

// A timeline that has not started by `time` stores nothing, so the value from the setup pose or
// from a lower track shows through.
template <typename T, typename Store>
void SampleAll(const std::vector<Channel<T>>& channels, float time, Store store) {
    for (const auto& [target, timeline] : channels) {
        if (timeline.HasStarted(time)) {
            store(target, timeline.Sample(time));
        }
    }
}

template <typename T>
void BlendAll(const std::vector<T>& earlier, std::vector<T>& values, float amount) {
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = Mix(earlier[i], values[i], amount);
    }
}

void ApplyToBones(std::vector<BonePose>& bones, const SkeletonData& data, const Animation& animation, float time) {
    // Bone keys are relative to the setup pose: a setup rotation of 30 with a key of 15 gives 45,
    // a setup scale of 2 with a key of 1.5 gives 3. Starting from the setup and not from the
    // present value makes a later animation replace an earlier one instead of adding to it.
    const auto setup = [&](int bone) -> const BonePose& { return data.bones[bone].setup; };
    SampleAll(animation.rotations, time, [&](int i, float angle) { bones[i].rotation = setup(i).rotation + angle; });
    SampleAll(animation.translations, time, [&](int i, Vec2 move) { bones[i].position = setup(i).position + move; });
    SampleAll(animation.scales, time, [&](int i, Vec2 factor) { bones[i].scale = setup(i).scale * factor; });
    SampleAll(animation.shears, time, [&](int i, Vec2 shear) { bones[i].shear = setup(i).shear + shear; });
}

void ApplyToSlots(std::vector<Pose::Slot>& slots, const SkeletonData& data, std::span<const int> skin,
                  const Animation& animation, float time) {
    // Placeholders come first, because the deform channels below depend on what the slot shows by
    // then.
    for (const auto& [slot, timeline] : animation.placeholders) {
        if (timeline.HasStarted(time)) {
            slots[slot].placeholder = timeline.Held(time);
        }
    }
    // This keys the light colour alone and leaves the dark one as it was; a two-colour key
    // replaces both.
    SampleAll(animation.colors, time, [&](int slot, Vec4 color) { slots[slot].tint.light = color; });
    SampleAll(animation.twoColors, time, [&](int slot, const Tint& tint) { slots[slot].tint = tint; });

    for (const DeformChannel& channel : animation.deforms) {
        Pose::Slot& slot = slots[channel.slot];
        // A deform channel counts only while the slot shows an attachment that takes its
        // deformation from the channel's attachment. A linked mesh can thus follow its parent's
        // channel. An empty placeholder, or one that the skin does not fill, shows nothing.
        const int shown = slot.placeholder == NO_INDEX ? NO_INDEX : skin[slot.placeholder];
        if (shown != NO_INDEX && data.attachments[shown].deformSource == channel.attachment &&
            channel.timeline.HasStarted(time)) {
            slot.deformed = channel.attachment;
            slot.deformation = channel.timeline.Sample(time);
        }
    }
}

}  // namespace

Pose Pose::Setup(const SkeletonData& data) {
    Pose pose;
    for (const BoneData& bone : data.bones) {
        pose.bones.push_back(bone.setup);
    }
    for (const SlotData& slot : data.slots) {
        pose.slots.push_back({slot.placeholder, slot.tint, NO_INDEX, {}});
    }
    for (const IkConstraint& constraint : data.iks) {
        pose.iks.push_back(constraint.setup);
    }
    for (const TransformConstraint& constraint : data.transforms) {
        pose.transforms.push_back(constraint.setup);
    }
    for (const PathConstraint& constraint : data.paths) {
        pose.paths.push_back(constraint.setup);
    }
    pose.drawOrder = MoveSlots(static_cast<int>(data.slots.size()), {});
    return pose;
}

void Pose::Apply(const SkeletonData& data, std::span<const int> skin, const Animation& animation, float time) {
    ApplyToBones(bones, data, animation, time);
    ApplyToSlots(slots, data, skin, animation, time);
    SampleAll(animation.iks, time, [&](int i, const IkSettings& settings) { iks[i] = settings; });
    SampleAll(animation.transforms, time, [&](int i, const TransformMixes& mixes) { transforms[i] = mixes; });
    SampleAll(animation.pathPositions, time, [&](int i, float position) { paths[i].position = position; });
    SampleAll(animation.pathSpacings, time, [&](int i, float spacing) { paths[i].spacing = spacing; });
    SampleAll(animation.pathMixes, time, [&](int i, Vec2 mixes) { paths[i].mixes = mixes; });
    if (animation.drawOrder.HasStarted(time)) {
        drawOrder = animation.drawOrder.Held(time);
    }
}

void Pose::BlendFrom(const Pose& earlier, float amount) {
    BlendAll(earlier.bones, bones, amount);
    BlendAll(earlier.iks, iks, amount);
    BlendAll(earlier.transforms, transforms, amount);
    BlendAll(earlier.paths, paths, amount);
    // Placeholder and draw order are not touched here, so they switch at once when a fade begins.
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& before = earlier.slots[i];
        Slot& slot = slots[i];
        slot.tint = Mix(before.tint, slot.tint, amount);
        // Without a deformation of its own, the slot takes over the earlier attachment, so that
        // the earlier deformation fades out instead of vanishing at the first blend.
        if (slot.deformed == NO_INDEX) {
            slot.deformed = before.deformed;
        }
        // Offsets for different attachments do not correspond, so in that case the blend starts
        // from an empty deformation.
        slot.deformation = skeletal::Mix(slot.deformed == before.deformed ? before.deformation : Deformation(),
                                         slot.deformation, amount);
    }
}

}  // namespace quillora::inline platform::skeletal::spine
