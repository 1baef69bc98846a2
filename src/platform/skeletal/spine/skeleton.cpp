/*
 * Plays animations on numbered tracks and turns them into bone frames and triangles. Starting an
 * animation only queues it on its track; advancing moves the clocks, collects events, drops what
 * has faded out and then rebuilds the whole pose. Each rebuild starts from the setup pose, lays
 * the tracks over it, hands the result to the rig and lets the constraints adjust the bones in
 * their order. Drawing reads the pose and rig that the last rebuild left, and shares one vertex
 * buffer with the path constraints.
 */
#include "platform/skeletal/spine/skeleton.h"

#include "platform/skeletal/named.h"

namespace quillora::inline platform::skeletal::spine {

float Skeleton::Playback::LocalTime() const {
    // A time of 2.5 in an animation of 1 second gives 0.5 when looping, and otherwise holds the
    // end at 1. A looping animation of duration 0 must not reach `fmod`, which would give NaN.
    const double duration = animation->duration;
    return static_cast<float>(options.loop && duration > 0.0 ? std::fmod(time, duration) : std::min(time, duration));
}

float Skeleton::Playback::MixAmount() const {
    return mixTime < options.mixDuration ? mixTime / options.mixDuration : 1.0f;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : m_data(std::move(data)), m_rig(m_data->bones), m_setup(Pose::Setup(*m_data)) {
    // Sizes the lists that depend on the skin and computes the first pose, so that bone frames can
    // be asked for before any `Advance`.
    Wear(nullptr);
}

bool Skeleton::HasAnimation(std::string_view name) const {
    return FindNamed(m_data->animations, name) != NO_INDEX;
}

std::optional<int> Skeleton::Play(std::string_view animation, const PlayOptions& options) {
    const int index = FindNamed(m_data->animations, animation);
    if (index == NO_INDEX || options.track < 0) {
        return std::nullopt;
    }
    // This may create an empty track, but the `push_back` below always fills it. `AdvanceTrack`
    // and `ApplyTrack` rely on a track never being empty.
    Track& track = m_tracks[options.track];
    if (!track.empty() && !track.back().started) {
        // It was never seen, so there is nothing of it to fade out.
        track.pop_back();
    }
    track.push_back({&m_data->animations[index], options, ++m_lastPlayId});
    return m_lastPlayId;
}

void Skeleton::SetToSetupPose() {
    m_tracks.clear();
    UpdatePose();
}

bool Skeleton::SetSkin(std::string_view name) {
    const int index = FindNamed(m_data->skins, name);
    if (index != NO_INDEX) {
        Wear(&m_data->skins[index]);
    }
    return index != NO_INDEX;
}

const Affine& Skeleton::BoneFrame(std::string_view bone) const {
    return m_rig.World(RequireNamed(m_data->bones, bone, "bone"));
}

void Skeleton::Wear(const Skin* skin) {
    m_attachmentOf.assign(m_data->placeholderCount, NO_INDEX);
    const int fallback = FindNamed(m_data->skins, "default");
    // The default skin goes first, so that the chosen skin overrides it and it still fills the
    // placeholders that the chosen one leaves out.
    for (const Skin* layer : {fallback == NO_INDEX ? nullptr : &m_data->skins[fallback], skin}) {
        if (layer != nullptr) {
            for (const auto& [placeholder, attachment] : layer->attachments) {
                m_attachmentOf[placeholder] = attachment;
            }
        }
    }

    m_boneActive.assign(m_data->bones.size(), true);
    for (const int bone : m_data->bonesNeedingSkin) {
        m_boneActive[bone] = false;
    }
    m_constraintActive.clear();
    for (const ConstraintStep& step : m_data->constraints) {
        m_constraintActive.push_back(!step.needsSkin);
    }
    // Only the skin passed in switches bones and constraints on; as a fallback, the default skin
    // lends just its attachments.
    if (skin != nullptr) {
        for (const int bone : skin->bones) {
            m_boneActive[bone] = true;
        }
        for (const int constraint : skin->constraints) {
            m_constraintActive[constraint] = true;
        }
    }
    UpdatePose();
}

void Skeleton::Advance(float seconds) {
    for (auto& [index, track] : m_tracks) {
        AdvanceTrack(track, seconds);
    }
    UpdatePose();
}

void Skeleton::AdvanceTrack(Track& track, float seconds) {
    // Read before the loop changes the clock. A first advance starts from -1, so that events keyed
    // at time 0 lie inside the span.
    const double from = track.back().started ? track.back().time : -1.0;
    for (Playback& playback : track) {
        // The time scale affects the animation but not its fade: 0.1 seconds at a scale of 2 move
        // `time` by 0.2 and `mixTime` by 0.1.
        playback.time = std::max(playback.time + seconds * playback.options.timeScale, 0.0);
        playback.mixTime += seconds;
        playback.started = true;
    }
    RaiseEvents(track.back(), from);

    // The newest animation that is fully in hides all before it. With mix amounts 1, 1, 0.5 the
    // search from the back finds the second, and only the first is erased; the found one stays as
    // the base for the third.
    const auto fullyIn = std::find_if(track.rbegin(), track.rend(),
                                      [](const Playback& playback) { return playback.MixAmount() >= 1.0f; });
    if (fullyIn != track.rend()) {
        track.erase(track.begin(), std::prev(fullyIn.base()));
    }
}

void Skeleton::RaiseEvents(Playback& playback, double from) {
    if (playback.completed) {
        return;
    }
    const Animation& animation = *playback.animation;
    const PlayOptions& options = playback.options;
    // A looping time is passed on unwrapped, so that a span such as 0.9 to 2.1 still tells how
    // often the end was crossed.
    const double to = options.loop ? playback.time : std::min<double>(playback.time, animation.duration);
    animation.events.ForEachPassed(from, to, animation.duration, options.loop, [&](const std::string& name) {
        m_events.push_back({AnimationEvent::Type::CUSTOM, name, options.track, playback.id});
    });
    if (!options.loop && playback.time >= animation.duration) {
        playback.completed = true;
        m_events.push_back({AnimationEvent::Type::COMPLETE, animation.name, options.track, playback.id});
    }
}

void Skeleton::ApplyTrack(const Track& track) {
    const auto apply = [&](const Playback& playback) {
        m_pose.Apply(*m_data, m_attachmentOf, *playback.animation, playback.LocalTime());
    };
    if (track.size() == 1) {
        apply(track.front());
        return;
    }
    // Each animation is applied to what the lower tracks left and then blended from the mix so
    // far, so values that only the earlier one keys fade back. If a path position is 0 beneath,
    // the first animation sets 10 and the second does not key it, a mix amount of 0.25 gives 7.5.
    const Pose beneath = m_pose;
    apply(track.front());
    for (const Playback& playback : std::span(track).subspan(1)) {
        const Pose earlier = std::exchange(m_pose, beneath);
        apply(playback);
        m_pose.BlendFrom(earlier, playback.MixAmount());
    }
}

void Skeleton::ApplyConstraint(const ConstraintStep& step) {
    switch (step.kind) {
        case ConstraintStep::Kind::IK:
            m_data->iks[step.index].Apply(m_rig, m_pose.iks[step.index]);
            break;
        case ConstraintStep::Kind::TRANSFORM:
            m_data->transforms[step.index].Apply(m_rig, m_pose.transforms[step.index]);
            break;
        case ConstraintStep::Kind::PATH: {
            const PathConstraint& constraint = m_data->paths[step.index];
            const Attachment* path = PlaceAttachment(constraint.slot);
            if (path != nullptr && path->type == Attachment::Type::PATH) {
                // Taken as a copy, since the constraint changes world frames in the same rig while
                // it still uses this one.
                const Affine pathFrame = m_rig.World(m_data->slots[constraint.slot].bone);
                constraint.Apply(m_rig, m_pose.paths[step.index], *path, m_vertices, pathFrame);
            }
            break;
        }
    }
}

void Skeleton::UpdatePose() {
    m_pose = m_setup;
    for (const auto& [index, track] : m_tracks) {
        ApplyTrack(track);
    }
    for (int bone = 0; bone < std::ssize(m_pose.bones); ++bone) {
        m_rig.Local(bone) = m_pose.bones[bone];
    }
    // The constraints read world frames, so these must be computed from the new local poses first.
    m_rig.UpdateAll();
    for (size_t i = 0; i < m_data->constraints.size(); ++i) {
        if (m_constraintActive[i]) {
            ApplyConstraint(m_data->constraints[i]);
        }
    }
}

const Attachment* Skeleton::PlaceAttachment(int slot) {
    const Pose::Slot& pose = m_pose.slots[slot];
    const int bone = m_data->slots[slot].bone;
    if (pose.placeholder == NO_INDEX || m_attachmentOf[pose.placeholder] == NO_INDEX || !m_boneActive[bone]) {
        return nullptr;
    }
    const Attachment& attachment = m_data->attachments[m_attachmentOf[pose.placeholder]];
    const Deformation none;
    // `m_vertices` is overwritten here, so a caller must use it before placing another attachment.
    // A deformation meant for a different attachment is left out.
    attachment.shape.Place(m_rig, m_rig.World(bone), pose.deformed == attachment.deformSource ? pose.deformation : none,
                           m_vertices);
    return &attachment;
}

void Skeleton::Draw(TriangleList& triangles) {
    int clipEnd = NO_INDEX;
    for (const int slot : m_pose.drawOrder) {
        const Attachment* attachment = PlaceAttachment(slot);
        // One clip runs at a time: a clipping attachment met while another is active does not
        // start, though its slot can still be the one that ends the running clip.
        if (attachment != nullptr && attachment->type == Attachment::Type::CLIPPING && !triangles.IsClipping()) {
            triangles.BeginClip(m_vertices);
            clipEnd = attachment->endSlot;
            continue;
        }
        if (attachment != nullptr && attachment->type == Attachment::Type::PICTURE) {
            Tint tint = m_pose.slots[slot].tint;
            tint.light *= attachment->color;
            triangles.Add(attachment->surface, m_vertices, tint, m_data->slots[slot].blend);
        }
        // Checked after the slot is drawn, so the end slot itself is still clipped, and checked
        // even if that slot shows nothing.
        if (slot == clipEnd) {
            triangles.EndClip();
        }
    }
    // Ends a clip whose end slot did not come up after it in the draw order.
    triangles.EndClip();
}

}  // namespace quillora::inline platform::skeletal::spine
