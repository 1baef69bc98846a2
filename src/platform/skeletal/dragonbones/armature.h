#pragma once

#include <map>
#include <optional>

#include "platform/skeletal/dragonbones/animation_state.h"
#include "platform/skeletal/dragonbones/layer_blend.h"

namespace quillora::inline platform::skeletal::dragonbones {

/// Plays one armature of a DragonBones export, with the armatures nested in its slots.
class Armature : public Player {
public:
    /// An empty name takes the first armature. Throws when there is no such armature.
    Armature(const std::shared_ptr<const Document>& document, std::string_view name);

    const ArmatureData& Data() const { return *m_data; }

    bool HasAnimation(std::string_view name) const;

    /// Answers the id of the new state, or nothing for an unknown animation.
    std::optional<int> Play(std::string_view animation, const PlayOptions& options = {});

    /// Null once the state has faded out. The pointer holds until the next `Play` or `Advance`.
    AnimationState* FindState(int id);
    std::span<const AnimationState> States() const { return m_states; }

    /// Chooses what the slot shows whenever no animation keys it, and right now until the next key; a negative
    /// index shows nothing.
    void SetDisplayIndex(int slot, int index);

    void SetAlpha(float alpha) { m_alpha = alpha; }

    /// Where a bone is, with y down. Throws for an unknown bone.
    const Affine& BoneFrame(std::string_view bone) const;

    void Advance(float seconds) override;
    void Draw(TriangleList& triangles) override;

private:
    struct BoneBlend {
        LayerBlend<Vec2> translation;
        LayerBlend<Vec2> angles;
        LayerBlend<Vec2> scale;
    };

    /// A display key together with the play that reached it.
    struct ReachedKey {
        const DisplayKey* key = nullptr;
        int playId = 0;

        bool operator==(const ReachedKey&) const = default;
    };

    struct Slot {
        int chosenIndex = 0;
        ReachedKey reached;
        bool chosenAfterKey = false;
        int shownIndex = NO_INDEX;
        LayerBlend<Tint> tint;
        /// By display index.
        std::map<int, std::unique_ptr<Armature>> nested;
    };

    Armature(const std::shared_ptr<const Document>& document, int index);

    void AdvanceStates(float seconds);
    void Run(const Actions& actions);
    void UpdatePose();
    void ResetBlends();
    void Blend(const AnimationState& state);
    void PlaceBones();
    void ApplySteppedKeys();
    void Show(int slot, ReachedKey reached);
    Armature* ShownArmature(int slot) const;
    void Draw(TriangleList& triangles, const Affine& frame, Vec4 color);

    std::shared_ptr<const ArmatureData> m_data;
    Rig m_rig;
    /// Lowest layer first, and within a layer oldest first.
    std::vector<AnimationState> m_states;
    int m_lastPlayId = 0;

    std::vector<BoneBlend> m_bones;
    std::vector<Slot> m_slots;
    std::vector<LayerBlend<Deformation>> m_deforms;
    std::vector<LayerBlend<IkSettings>> m_iks;
    DrawOrder m_setupOrder;
    DrawOrder m_drawOrder;
    float m_alpha = 1.0f;
    std::vector<Vec2> m_vertices;
};

}  // namespace quillora::inline platform::skeletal::dragonbones
