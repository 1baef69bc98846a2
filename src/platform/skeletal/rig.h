#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/skeletal/affine.h"

namespace quillora::inline platform::skeletal {

/// The index that refers to no bone, slot, display or attachment.
constexpr int NO_INDEX = -1;

/// A frame in the terms an animator keys. The x axis has the angle `rotation + shear.x`, the y axis
/// `rotation + 90 + shear.y`, in degrees.
struct BonePose {
    Vec2 position{0.0f};
    float rotation = 0.0f;
    Vec2 scale{1.0f};
    Vec2 shear{0.0f};

    /// A pose with that matrix. A mirror comes out as a negative `scale.y`.
    static BonePose FromMatrix(const Affine& matrix);
    Affine Matrix() const;
};

/// Blends two poses, turning the shorter way.
BonePose Mix(const BonePose& from, const BonePose& to, float amount);

/// What a bone takes over from its parent.
struct Inheritance {
    bool translation = true;
    bool rotation = true;
    bool scale = true;
    bool reflection = true;
};

struct BoneData {
    std::string name;
    int parent = NO_INDEX;
    float length = 0.0f;
    BonePose setup;
    Inheritance inherits;
};

/// The bone tree of one figure: each bone's pose against its parent and its place in the figure.
class Rig {
public:
    /// `bones` lists parents before their children and outlives the rig.
    explicit Rig(std::span<const BoneData> bones);

    const BoneData& Data(int bone) const { return m_bones[bone]; }
    const Affine& World(int bone) const { return m_world[bone]; }

    /// A change made here shows after `Update` or `UpdateAll`.
    BonePose& Local(int bone) { return m_local[bone]; }

    /// The frame, with its origin on the bone, in which the bone's own rotation, scale and shear count.
    Affine InheritedFrame(int bone) const;

    void UpdateAll();

    /// Places the bone and its descendants again.
    void Update(int bone);

    /// Puts the bone at `world`; its descendants follow.
    void SetWorld(int bone, const Affine& world);

private:
    void Place(int bone);
    void PlaceDescendants(int bone);

    std::span<const BoneData> m_bones;
    std::vector<BonePose> m_local;
    std::vector<Affine> m_world;
    std::vector<char> m_moved;
};

}  // namespace quillora::inline platform::skeletal
