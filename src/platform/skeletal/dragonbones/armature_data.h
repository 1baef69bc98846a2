#pragma once

#include <memory>
#include <string_view>

#include "platform/skeletal/inverse_kinematics.h"
#include "platform/skeletal/player.h"
#include "platform/skeletal/timeline.h"

// Everything here keeps the editor's y axis, which points down; only the triangles are turned upright.
namespace quillora::inline platform::skeletal::dragonbones {

/// Something that an animation, a display or an armature asks for at a certain moment.
struct Action {
    enum class Type { PLAY, STOP, EVENT, SOUND };

    Type type = Type::PLAY;
    std::string name;
};

using Actions = std::vector<Action>;

/// Something a slot can show. Images and meshes are both pictures.
struct Display {
    enum class Type { PICTURE, ARMATURE, UNSEEN };

    std::string name;
    Type type = Type::UNSEEN;
    /// Against the slot's bone.
    Affine transform;

    Shape shape;
    Surface surface;
    /// The mesh, counted through the armature, whose deform timelines move this one.
    int deformSource = NO_INDEX;

    int armature = NO_INDEX;
    /// For the nested armature, in place of its default ones.
    Actions actions;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int displayIndex = 0;
    Tint tint;
    SlotBlend blend = SlotBlend::NORMAL;
    /// Those of the first skin.
    std::vector<Display> displays;
};

struct DisplayKey {
    int index = 0;
    /// For the nested armature that the key shows.
    Actions actions;
};

/// The keys of one bone, relative to its setup pose.
struct BoneChannel {
    int bone = 0;
    /// The channel runs this many times slower than its animation, and starts this fraction of it ahead.
    float timeScale = 1.0f;
    float timeOffset = 0.0f;
    Timeline<Vec2> translation;
    /// Rotation and skew.
    Timeline<Vec2> angles;
    Timeline<Vec2> scale;
};

/// Times are seconds.
struct Animation {
    std::string name;
    float duration = 0.0f;
    int playTimes = 1;
    float fadeInTime = 0.0f;

    std::vector<BoneChannel> bones;
    std::vector<Channel<DisplayKey>> displays;
    std::vector<Channel<Tint>> tints;
    std::vector<Channel<Deformation>> deforms;
    std::vector<Channel<IkSettings>> iks;
    Timeline<DrawOrder> drawOrder;
    Timeline<Actions> actions;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    int meshCount = 0;
    /// In the order in which they apply.
    std::vector<IkConstraint> iks;
    std::vector<Animation> animations;
    Actions defaultActions;
};

/// The armatures of one DragonBones export. Every index in it is known to be in range, except the display
/// indices, which show nothing when they are not.
struct Document {
    std::vector<ArmatureData> armatures;
};

/// Reads a texture atlas file, which has one page. Throws when it is malformed, naming `fileName`.
Atlas ReadAtlas(std::string_view json, std::string_view fileName);

/// Reads a JSON export of version 4.5, 5.0 or 5.5. Throws for other versions and for malformed data. The atlas
/// must have its page size; a picture that it lacks is logged and not drawn. Errors name `fileName` and the member.
std::shared_ptr<const Document> ReadDocument(std::string_view json, const Atlas& atlas, std::string_view fileName);

}  // namespace quillora::inline platform::skeletal::dragonbones
