#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace quillora::import3d {

/// Poses a skinned model every frame. Its bones, morph weights and chain switches are all objects below the model, so
/// that a clip or any other code drives them through plain transforms: this gathers them, runs the inverse kinematics
/// and the inherited transforms, and hands the shader one model-space rotation and translation per used bone and the
/// active vertex morphs.
class MMDModel : public Component {
public:
    /// Vertex morphs beyond this many in one frame are left out.
    static constexpr size_t MAX_ACTIVE_MORPHS = 16;
    /// What the shader's bone blocks hold.
    static constexpr size_t MAX_BONE_SLOTS = 1024;
    /// Weights below this are not passed on.
    static constexpr float MORPH_THRESHOLD = 0.001f;

    struct BoneData {
        std::string name;
        /// -1: it hangs under the model.
        int parent = -1;
        /// Its place in the bone arrays, or -1 when no vertex follows it.
        int bufferIdx = -1;
        /// The rest position, negated, in model space.
        Vec3 offset{0.0f};
        Handle<Object> transform;
    };

    enum class MorphKind { Group, Vertex, Bone, UV, Material };

    /// Only vertex morphs are kept in full; the other kinds have an object and a weight but act on nothing.
    struct Morph {
        MorphKind kind = MorphKind::Vertex;
        /// Its local position x is the weight.
        Handle<Object> source;
        /// For a vertex morph: the texel at which its block starts in the morph texture.
        float offset = 0.0f;

        float Value() const { return source->LocalPosition().x; }
        void SetValue(float value) const { source->SetLocalPosition({value, 0.0f, 0.0f}); }
        const std::string& Name() const { return source->Name(); }
    };

    struct IkLink {
        enum class LimitMode { No, X, XYZ };

        Handle<Object> target;
        LimitMode limitMode = LimitMode::No;
        /// Radians.
        Vec3 limitFrom{0.0f};
        Vec3 limitTo{0.0f};
    };

    struct IK {
        /// The bone whose position is the goal.
        Handle<Object> target;
        /// The bone that is brought to the goal.
        Handle<Object> eff;
        int iterations = 0;
        /// The largest turn of one link in one step, in radians, before it is scaled by the step number.
        float fact = 0.0f;
        std::vector<IkLink> links;
        /// Its local position x below 0.5 means that the chain works.
        Handle<Object> anim;

        bool Active() const { return anim->LocalPosition().x < 0.5f; }
    };

    struct InheritTransform {
        Handle<Object> src;
        Handle<Object> dst;
        bool pos = false;
        bool rot = false;
        float k = 0.0f;
    };

    Vec3 Pos() const { return Owner().LocalPosition(); }
    void SetPos(Vec3 position) { Owner().SetLocalPosition(position); }
    Quat Rot() const { return Owner().LocalRotation(); }
    void SetRot(Quat rotation) { Owner().SetLocalRotation(rotation); }
    const std::vector<Morph>& Morphs() const { return m_morphs; }

    /// Sets the weight of the first morph of that name. Answers false for an empty name or one that no morph has.
    bool SetMorph(std::string_view name, float value);

    /// Chooses the active vertex morphs and passes them to the materials.
    void UpdateMorphs();
    /// Runs the chains and the inherited transforms, then passes every used bone's pose to the materials.
    void UpdateBoneBuffer();
    /// Cyclic coordinate descent over every active chain, in order.
    void UpdateIK();

    /// `v` made one long; (1, 0, 0) when it has next to no length.
    static Vec3 Normalize(Vec3 v);
    static Quat QuaternionX(float angle);
    /// Reflects `a` back into [from, to] at whichever end it crossed.
    static float RestrictAngle(float a, float from, float to);

    std::vector<BoneData> m_bones;
    std::vector<Vec4> m_bonePos;
    std::vector<Vec4> m_boneRot;
    std::vector<MaterialPtr> m_materials;
    /// Kept for tools that would draw the skeleton; the model itself does not read it.
    bool showBones = true;
    std::vector<Morph> m_morphs;
    std::vector<Vec4> m_vmorphBuf = std::vector<Vec4>(MAX_ACTIVE_MORPHS, Vec4(0.0f));
    /// x: the morphs active this frame; y and z: the morph texture's width and height.
    Vec4 m_vmorphCount{0.0f};
    std::vector<IK> m_iks;
    std::vector<InheritTransform> m_inheritTransforms;

protected:
    /// After the clips have posed the bones.
    void OnLateUpdate() override;

private:
    void RunChain(const IK& chain);
};

}  // namespace quillora::import3d
