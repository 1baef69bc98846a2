#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "platform/skeletal/inverse_kinematics.h"
#include "platform/skeletal/timeline.h"
#include "platform/skeletal/triangle_list.h"

namespace quillora::inline platform::skeletal::spine {

/// Something a slot can show. Regions and all kinds of mesh are pictures.
struct Attachment {
    enum class Type { PICTURE, CLIPPING, PATH, UNSEEN };

    Type type = Type::UNSEEN;
    Shape shape;
    /// The attachment whose deform timelines move this one: itself, or the parent of a linked mesh.
    int deformSource = NO_INDEX;

    Surface surface;
    Vec4 color{1.0f};

    /// The last slot that a clipping outline cuts.
    int endSlot = NO_INDEX;

    bool closed = false;
    bool constantSpeed = true;
    /// A path's length in the setup pose, up to the end of each curve.
    std::vector<float> lengths;
};

/// A slot does not name an attachment but a placeholder, which each skin may fill in its own way.
struct SlotData {
    std::string name;
    int bone = 0;
    int placeholder = NO_INDEX;
    Tint tint;
    SlotBlend blend = SlotBlend::NORMAL;
};

struct Skin {
    std::string name;
    /// Attachment by placeholder.
    std::map<int, int> attachments;
    /// Which of the bones and constraints that need a skin this one switches on.
    std::vector<int> bones;
    std::vector<int> constraints;
};

struct TransformMixes {
    float rotate = 1.0f;
    float translate = 1.0f;
    float scale = 1.0f;
    float shear = 1.0f;
};

TransformMixes Mix(const TransformMixes& from, const TransformMixes& to, float amount);

/// Makes bones copy, or add, the transform of a target bone.
struct TransformConstraint {
    std::vector<int> bones;
    int target = 0;
    /// Added to the target's values; so the neutral scale is 0.
    BonePose offset{.scale = Vec2(0.0f)};
    bool local = false;
    bool relative = false;
    TransformMixes setup;

    void Apply(Rig& rig, const TransformMixes& mixes) const;
};

struct PathSettings {
    float position = 0.0f;
    float spacing = 0.0f;
    /// Of the rotation, then of the translation.
    Vec2 mixes{1.0f};
};

PathSettings Mix(const PathSettings& from, const PathSettings& to, float amount);

/// Lines bones up along the path that a slot shows.
struct PathConstraint {
    enum class Spacing { LENGTH, FIXED, PERCENT };
    enum class Turning { TANGENT, CHAIN, CHAIN_SCALE };

    std::vector<int> bones;
    int slot = 0;
    bool positionIsFraction = true;
    Spacing spacing = Spacing::LENGTH;
    Turning turning = Turning::TANGENT;
    float rotationOffset = 0.0f;
    PathSettings setup;

    /// `points` are the path's vertices in figure space; `pathFrame` is the frame of the slot's bone.
    void Apply(Rig& rig, const PathSettings& settings, const Attachment& path, std::span<const Vec2> points,
               const Affine& pathFrame) const;
};

/// One entry in the sequence in which the constraints of all three kinds apply.
struct ConstraintStep {
    enum class Kind { IK, TRANSFORM, PATH };

    std::string name;
    Kind kind = Kind::IK;
    /// In the list of its kind.
    int index = 0;
    int order = 0;
    bool needsSkin = false;
};

struct DeformChannel {
    int slot = 0;
    int attachment = 0;
    Timeline<Deformation> timeline;
};

struct Animation {
    std::string name;
    float duration = 0.0f;

    std::vector<Channel<float>> rotations;
    std::vector<Channel<Vec2>> translations;
    std::vector<Channel<Vec2>> scales;
    std::vector<Channel<Vec2>> shears;

    std::vector<Channel<int>> placeholders;
    std::vector<Channel<Vec4>> colors;
    std::vector<Channel<Tint>> twoColors;
    std::vector<DeformChannel> deforms;

    std::vector<Channel<IkSettings>> iks;
    std::vector<Channel<TransformMixes>> transforms;
    std::vector<Channel<float>> pathPositions;
    std::vector<Channel<float>> pathSpacings;
    std::vector<Channel<Vec2>> pathMixes;

    Timeline<DrawOrder> drawOrder;
    Timeline<std::string> events;
};

/// Everything that a Spine export says about one figure. Every index in it is known to be in range.
struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<int> bonesNeedingSkin;
    std::vector<SlotData> slots;

    std::vector<Attachment> attachments;
    int placeholderCount = 0;
    std::vector<Skin> skins;

    std::vector<IkConstraint> iks;
    std::vector<TransformConstraint> transforms;
    std::vector<PathConstraint> paths;
    std::vector<ConstraintStep> constraints;

    std::vector<Animation> animations;
};

/// Reads a text atlas. Throws when it is malformed, naming `fileName`.
Atlas ReadAtlas(std::string_view text, std::string_view fileName);

/// Reads a JSON export of version 3.5 to 3.8. Throws for other versions and for malformed data. The atlas
/// must have its page sizes; a picture that it lacks is logged and not drawn. Errors name `fileName` and the member.
std::shared_ptr<const SkeletonData> ReadSkeleton(std::string_view json, const Atlas& atlas, std::string_view fileName);

}  // namespace quillora::inline platform::skeletal::spine
