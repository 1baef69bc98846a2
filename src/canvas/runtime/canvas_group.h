#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/runtime/canvas_node.h"
#include "canvas/scene/node_kinds.h"
#include "content/cache/shared_textures.h"
#include "platform/core/signal.h"
#include "platform/skeletal/player.h"

namespace quillora::content {
class NativeVideoPlayer;
}

namespace quillora::canvas {

class CanvasObject;
class DragonBonesFigure;
class SpineFigure;

/// The state of a group while its figure speaks.
struct SpeechData {
    int fps = 0;
    /// Milliseconds since the speech started.
    int time = 0;
    /// The file's levels times the weight, at most 1.
    std::vector<float> volumes;
    int speakMin = 0;
    int speakMax = 0;
};

/// What drives a group by itself each frame: a keyframe file, a timed move, a sequence, a scroll, a breath or a
/// camera fade. Milliseconds.
class GroupStep {
public:
    virtual ~GroupStep() = default;
    virtual void Run(int dt) = 0;
};

/// The live instance of one scene node in a canvas object: it builds what the node's kind shows on a canvas layer,
/// keeps the instances of the node's children, and carries the group's one step. A canvas object is itself a group
/// of an empty node, whose one child is the instance of the object's scene node.
class CanvasGroup : public Tracked {
public:
    CanvasGroup(SceneNodePtr desc, CanvasNode* parent);
    ~CanvasGroup() override;

    const SceneNodePtr& Desc() const { return m_desc; }
    std::string Name() const { return m_desc ? m_desc->name : std::string(); }
    std::string ID() const { return m_desc ? m_desc->id : std::string(); }
    std::string Layer() const { return m_desc ? m_desc->layer : std::string(); }
    CanvasNode& Node() { return *m_root; }
    const CanvasNode& Node() const { return *m_root; }
    float ZOrder() const { return m_root->ZOrder(); }
    void SetZOrder(float depth) { m_root->SetZOrder(depth); }
    const std::vector<std::unique_ptr<CanvasGroup>>& Children() const { return m_children; }

    /// Builds the group, or refreshes it when it is built and its variable has not changed. `visible` is false under a
    /// hidden ancestor; `layerName` is the layer chosen above, or empty. False only without a scene node.
    bool Load(CanvasObject& owner, bool visible, const std::string& layerName);
    void LoadChildren(CanvasObject& owner, bool visible, const std::string& layerName);
    /// Through the canvas's texture cache; the group holds a reference until it is cleared.
    TexturePtr LoadTexture(const std::string& name);

    /// Without a part, shows or hides this group; with one, every group of that name in the subtree.
    void Show(bool show, const std::string& part = {});
    void SetPos(Vec2 pos, float scale);
    void SetFlip(bool flip) { m_root->SetFlip(flip); }
    Vec2 GetPos() const;
    float GetScale() const;

    /// Pre-order over the subtree.
    void ForEach(const std::function<void(CanvasGroup&)>& action);
    void Update(int dt);
    /// Releases everything built; the node is kept and remakes its objects on demand.
    void Clear();

    // Animation.
    void SetAnim(const std::string& animName, int count, int layer, float speed, float mixDuration, Action onFinish);
    void SetAnim(const std::string& animName, int count, int layer, Action onFinish) {
        SetAnim(animName, count, layer, 1.0f, 0.0f, std::move(onFinish));
    }
    /// Plays a keyframe file on this group. A looped file calls back once after `count` periods, if above 0.
    void SetAnim(const std::string& animName, Action onFinish, int count = 0);
    /// Plays a keyframe file on every group named `part`, or here when `part` is empty.
    void SetAnim(const std::string& anim, const std::string& part);
    void SetPos(Vec2 pos, float scale, float time, Action onFinish);
    /// Completes what runs at once, as when the player skips ahead.
    void FinishAnim(bool root);
    /// The play's state id on the group's DragonBones figure, or none.
    std::optional<int> PlayDragonBonesAnim(const std::string& name, int count, int layer, const std::string& group);
    void OnAnimFinish();

    // Lip-sync.
    void SetSpeak(const std::string& voice, float weight);
    void UpdateSpeak(int dt);
    bool IsSpeaking() const { return m_speech != nullptr; }
    const SpeechData* Speech() const { return m_speech.get(); }

    // Procedural animation.
    void SetScrollAnim(float speedx, float speedy, float perspx, float perspy, float scalex, float scaley);
    void ApplyBreathAnim();

    // Looks.
    void SetMaterial(const MaterialPtr& material);
    void SetColor(const Color& color);
    bool HitTest(const std::string& layer, Vec3 worldPos);

    // Figures.
    void ApplyDragonbonesTags(const std::string& tags);
    void ApplySpineSkin(const std::string& skin);
    const Handle<DragonBonesFigure>& DragonBones() const { return m_dragonBones; }
    const Handle<SpineFigure>& Spine() const { return m_spine; }

    /// Sets the group's step, which replaces the one before without finishing it.
    void SetStep(std::shared_ptr<GroupStep> step) { m_animation = std::move(step); }
    bool IsStep(const GroupStep* step) const { return m_animation.get() == step; }
    bool HasStep() const { return m_animation != nullptr; }

    /// The objects directly under the node's per-layer objects that carry a T.
    template <class T>
    std::vector<Handle<T>> Visuals() const;

protected:
    /// For a canvas object, whose one child is made by hand.
    void AdoptChild(std::unique_ptr<CanvasGroup> child) {
        m_children.push_back(std::move(child));
        m_childrenBuilt = true;
    }

private:
    std::string ChooseLayer(const std::string& layerName) const;
    void BuildImage(const ImageNode& image, const std::string& layer, bool shown);
    void BuildText(const TextNode& text, const std::string& layer, bool shown);
    void BuildVideo(const VideoNode& video, const std::string& layer);
    bool BuildVariants(CanvasObject& owner, bool shown, const std::string& layer);
    void BuildSequence(CanvasObject& owner, bool shown, const std::string& layer);
    void BuildScroll(CanvasObject& owner, bool shown, const std::string& layer);
    void BuildCameraAlpha(CanvasObject& owner, bool shown, const std::string& layer);
    void BuildDragonBones(const DragonBonesNode& node, const std::string& layer, bool shown);
    void BuildSpine(const SpineNode& node, const std::string& layer, bool shown);
    void ReleaseFigures();
    /// Plays the two speech animations again on the figure, for the speech that goes on.
    void RestartSpeech();
    void OnFigureEvent(const skeletal::AnimationEvent& event);

    std::unique_ptr<CanvasNode> m_root;
    SceneNodePtr m_desc;
    std::vector<std::unique_ptr<CanvasGroup>> m_children;
    bool m_childrenBuilt = false;
    Handle<DragonBonesFigure> m_dragonBones;
    Handle<SpineFigure> m_spine;
    std::shared_ptr<GroupStep> m_animation;
    Action m_animationFinishDelegate;
    /// The Spine play whose end the finish callback waits for.
    std::optional<int> m_spineFinishPlay;
    bool m_loaded = false;
    std::optional<std::string> m_value;
    std::vector<content::SharedTextures::ResourcePtr> m_textures;
    std::unique_ptr<content::NativeVideoPlayer> m_videoPlayer;
    /// The visual this group built for its own node, released before a rebuild makes another.
    std::vector<Handle<Object>> m_ownVisuals;
    std::unique_ptr<SpeechData> m_speech;
    bool m_visibilitySet = false;
};

template <class T>
std::vector<Handle<T>> CanvasGroup::Visuals() const {
    std::vector<Handle<T>> found;
    for (const auto& [layer, object] : m_root->Layers()) {
        if (!object) {
            continue;
        }
        for (const Handle<Object>& child : object->Children()) {
            if (Handle<T> component = child->GetComponent<T>()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace quillora::canvas
