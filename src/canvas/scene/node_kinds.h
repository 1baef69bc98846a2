#pragma once

#include "canvas/scene/scene_node.h"
#include "platform/core/math.h"

// The kinds of scene node. Each adds the fields that its element's attributes set; the kind names are what a scene
// file writes, in an element's name or its `as` attribute.
namespace quillora::canvas {

/// A picture, scaled to `w` x `h` canvas pixels around its pivot.
class ImageNode : public SceneNode {
public:
    std::string_view Kind() const override { return "image"; }
    const std::vector<NodeField>& Fields() const override;
    std::vector<std::string> GetAssetsList() const override;

    Color GetColor() const { return {r, g, b, a}; }
    Vec2 GetPivot() const { return {px, py}; }
    Vec2 GetSize() const { return {w, h}; }
    void SetSize(float width, float height) {
        w = width;
        h = height;
    }

    std::string path;
    float px = 0.5f;
    float py = 0.5f;
    float w = 0.0f;
    float h = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

/// A video played on a quad of the image's shape.
class VideoNode : public ImageNode {
public:
    std::string_view Kind() const override { return "video"; }
    const std::vector<NodeField>& Fields() const override;

    bool loop = false;
    /// The frame keeps its opacity apart from its colour.
    bool separateAlpha = false;
};

/// A line of world text; the object's variable of the node's name replaces `text`.
class TextNode : public SceneNode {
public:
    std::string_view Kind() const override { return "text"; }
    const std::vector<NodeField>& Fields() const override;
    Color GetColor() const { return {r, g, b, a}; }

    std::string text;
    int size = 24;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

class SpineNode : public SceneNode {
public:
    std::string_view Kind() const override { return "spine"; }
    const std::vector<NodeField>& Fields() const override;
    std::vector<std::string> GetAssetsList() const override;

    std::string path;
    std::string atlas;
    std::string animation;
    std::string skin;
};

/// Sets a skin on the Spine figures of its object named `target`, or on all of them.
class SpineSkinNode : public SceneNode {
public:
    std::string_view Kind() const override { return "spineskin"; }
    const std::vector<NodeField>& Fields() const override;

    std::string target;
    std::string skin;
};

class DragonBonesNode : public SceneNode {
public:
    std::string_view Kind() const override { return "dragonbones"; }
    const std::vector<NodeField>& Fields() const override;
    std::vector<std::string> GetAssetsList() const override;

    /// Ends in "_ske.json"; the atlas lies beside it as "_tex.json".
    std::string path;
    std::string armature;
    std::string animation;
    float a = 1.0f;
    std::string slotTags;
};

/// Applies slot tags to the DragonBones figures of its object named `target`, or to all of them.
class DragonBonesTagsNode : public SceneNode {
public:
    std::string_view Kind() const override { return "dragonbonestags"; }
    const std::vector<NodeField>& Fields() const override;

    std::string target;
    std::string tags;
};

/// Plays a keyframe file on each of its children.
class AnimationNode : public SceneNode {
public:
    std::string_view Kind() const override { return "animation"; }
    const std::vector<NodeField>& Fields() const override;
    std::vector<std::string> GetAssetsList() const override;

    std::string path;
};

/// Plays a skeletal animation on its object whenever it is built.
class AnimationVariantNode : public SceneNode {
public:
    std::string_view Kind() const override { return "animationvariant"; }
    const std::vector<NodeField>& Fields() const override;

    std::string target;
    std::string animation;
    int track = 0;
    float weight = 1.0f;
    float speed = 1.0f;
    float mix = 0.2f;
    bool loop = true;
};

/// Scrolls the textures of its child images.
class ScrollNode : public SceneNode {
public:
    std::string_view Kind() const override { return "scroll"; }
    const std::vector<NodeField>& Fields() const override;

    float speedx = 0.0f;
    float speedy = 0.0f;
    float perspx = 0.0f;
    float perspy = 0.0f;
    float scalex = 1.0f;
    float scaley = 1.0f;
};

/// Shows its children one after another, for the durations in `times`.
class SequenceNode : public SceneNode {
public:
    std::string_view Kind() const override { return "sequence"; }
    const std::vector<NodeField>& Fields() const override;

    bool loop = false;
    std::string times;
};

/// Displaces the pixels of its child images by a height map, in slow waves.
class BreathNode : public SceneNode {
public:
    std::string_view Kind() const override { return "breath"; }
    const std::vector<NodeField>& Fields() const override;
    std::vector<std::string> GetAssetsList() const override;

    std::string heightmap;
    float weightRX = 0.0f;
    float weightRY = 0.0f;
    float weightGX = 0.0f;
    float weightGY = 0.0f;
    float weightBX = 0.0f;
    float weightBY = 0.0f;
    float weightAX = 0.0f;
    float weightAY = 0.0f;
    float speedR = 1.0f;
    float speedG = 1.0f;
    float speedB = 1.0f;
    float speedA = 1.0f;
};

/// Fades its subtree with the canvas camera's zoom.
class CameraAlphaNode : public SceneNode {
public:
    std::string_view Kind() const override { return "cameraalpha"; }
    const std::vector<NodeField>& Fields() const override;

    float scaleFrom = 0.0f;
    float scaleAlphaFrom = 0.0f;
    float scaleTo = 0.0f;
    float scaleAlphaTo = 0.0f;
};

/// Marks a named position.
class AnchorNode : public SceneNode {
public:
    std::string_view Kind() const override { return "anchor"; }
};

/// Shows the children named by its object's variable of the node's name.
class VariantsNode : public SceneNode {
public:
    std::string_view Kind() const override { return "variants"; }
    const std::vector<NodeField>& Fields() const override;

    std::string defaultChoice;
};

/// An included file's place; readers never make one, as the file's nodes are merged.
class IncludeNode : public SceneNode {
public:
    std::string_view Kind() const override { return "include"; }
};

/// A node of the class that a kind names; the base class for any other kind.
SceneNodePtr CreateNodeOfKind(std::string_view kind);

/// The page images of a Spine text atlas: every line that follows a blank one, beside the atlas.
std::vector<std::string> SpineAtlasPages(std::string_view atlasName, std::string_view atlasText);

/// The directory part of `base` joined with `name`, as the node kinds resolve the files beside a file.
std::string JoinBeside(std::string_view base, std::string_view name);

}  // namespace quillora::canvas
