#pragma once

#include <optional>

#include "platform/skeletal/player.h"
#include "platform/skeletal/spine/pose.h"

namespace quillora::inline platform::skeletal::spine {

struct PlayOptions {
    int track = 0;
    bool loop = false;
    /// Seconds over which the track's previous animation passes into this one.
    float mixDuration = 0.0f;
    float timeScale = 1.0f;
};

/// Plays Spine data. Every pose starts from the setup pose, and each track, lowest first, overwrites what its
/// animation keys; so nothing of an earlier animation or skin lingers.
class Skeleton : public Player {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    bool HasAnimation(std::string_view name) const;

    /// Answers the id of the play, or nothing for an unknown animation or a negative track.
    std::optional<int> Play(std::string_view animation, const PlayOptions& options);

    /// Stops all tracks.
    void SetToSetupPose();

    /// False, and no change, for an unknown skin.
    bool SetSkin(std::string_view name);

    /// Where a bone is, in figure space. Throws for an unknown bone.
    const Affine& BoneFrame(std::string_view bone) const;

    void Advance(float seconds) override;
    void Draw(TriangleList& triangles) override;

private:
    struct Playback {
        const Animation* animation;
        PlayOptions options;
        int id;
        double time = 0.0;
        float mixTime = 0.0f;
        bool started = false;
        bool completed = false;

        float LocalTime() const;
        float MixAmount() const;
    };

    /// The animations that are still fading out, oldest first, and last the current one.
    using Track = std::vector<Playback>;

    void Wear(const Skin* skin);
    void AdvanceTrack(Track& track, float seconds);
    void RaiseEvents(Playback& playback, double from);
    void ApplyTrack(const Track& track);
    void ApplyConstraint(const ConstraintStep& step);
    void UpdatePose();

    /// What the slot shows, with its vertices left in `m_vertices`; null for nothing.
    const Attachment* PlaceAttachment(int slot);

    std::shared_ptr<const SkeletonData> m_data;
    Rig m_rig;
    Pose m_setup;
    Pose m_pose;
    std::map<int, Track> m_tracks;
    int m_lastPlayId = 0;

    std::vector<int> m_attachmentOf;
    std::vector<bool> m_boneActive;
    std::vector<bool> m_constraintActive;
    std::vector<Vec2> m_vertices;
};

}  // namespace quillora::inline platform::skeletal::spine
