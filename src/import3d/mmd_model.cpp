#include "import3d/mmd_model.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_type.h"

namespace quillora::import3d {
namespace {

/// The effector counts as on its way to the goal when the two directions differ by less than this, squared.
constexpr float ALIGNED = 1e-7f;
/// The step limit grows with the step number at this rate.
constexpr float STEP_GROWTH = 4.0f;
constexpr float MIN_LENGTH = 1e-6f;

}  // namespace

REGISTER_COMPONENT(MMDModel, Component);

bool MMDModel::SetMorph(std::string_view name, float value) {
    if (name.empty()) {
        return false;
    }
    const auto found = std::ranges::find_if(m_morphs, [&](const Morph& morph) { return morph.Name() == name; });
    if (found == m_morphs.end()) {
        return false;
    }
    found->SetValue(value);
    return true;
}

void MMDModel::OnLateUpdate() {
    UpdateMorphs();
    UpdateBoneBuffer();
}

void MMDModel::UpdateMorphs() {
    size_t active = 0;
    for (const Morph& morph : m_morphs) {
        if (active == m_vmorphBuf.size()) {
            break;
        }
        if (morph.kind != MorphKind::Vertex || !morph.source) {
            continue;
        }
        // A negative weight is never passed on, however large.
        if (const float weight = morph.Value(); weight >= MORPH_THRESHOLD) {
            m_vmorphBuf[active++] = {weight, morph.offset, 0.0f, 0.0f};
        }
    }
    // What lies past the count is left from earlier frames; the shader reads only up to the count.
    m_vmorphCount.x = static_cast<float>(active);
    for (const MaterialPtr& material : m_materials) {
        material->SetVectorArray("_VMorphs", m_vmorphBuf);
        material->SetVector("_VMorphsCount", m_vmorphCount);
    }
}

void MMDModel::UpdateBoneBuffer() {
    // A model without materials draws nothing, but its bones are posed all the same for those who read them.
    const Quat toModel = glm::inverse(Owner().Rotation());
    UpdateIK();
    for (const InheritTransform& inherit : m_inheritTransforms) {
        if (!inherit.src || !inherit.dst) {
            continue;
        }
        if (inherit.pos) {
            inherit.dst->SetLocalPosition(inherit.src->LocalPosition() * inherit.k);
        }
        if (inherit.rot) {
            // glm's slerp does not clamp its factor, so a share above 1 or below 0 carries on past either end.
            const Quat source = glm::normalize(inherit.src->LocalRotation());
            inherit.dst->SetLocalRotation(glm::slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), source, inherit.k));
        }
    }
    for (const BoneData& bone : m_bones) {
        if (bone.bufferIdx < 0 || !bone.transform) {
            continue;
        }
        const Vec3 position = Owner().InverseTransformPoint(bone.transform->Position());
        const Quat rotation = toModel * bone.transform->Rotation();
        m_bonePos[bone.bufferIdx] = Vec4(position + rotation * bone.offset, 0.0f);
        m_boneRot[bone.bufferIdx] = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    for (const MaterialPtr& material : m_materials) {
        material->SetVectorArray("_BonePos", m_bonePos);
        material->SetVectorArray("_BoneRot", m_boneRot);
    }
}

void MMDModel::UpdateIK() {
    for (const IK& chain : m_iks) {
        if (chain.anim && chain.Active() && chain.target && chain.eff) {
            RunChain(chain);
        }
    }
}

void MMDModel::RunChain(const IK& chain) {
    const Vec3 goal = chain.target->Position();
    for (int step = 1; step <= chain.iterations; ++step) {
        for (const IkLink& link : chain.links) {
            if (!link.target) {
                continue;
            }
            Object& bone = *link.target;
            const Vec3 joint = bone.Position();
            const Vec3 toGoal = Normalize(goal - joint);
            const Vec3 toEffector = Normalize(chain.eff->Position() - joint);
            const Vec3 difference = toEffector - toGoal;
            if (glm::dot(difference, difference) < ALIGNED) {
                return;
            }
            const float angle = std::min(std::acos(std::clamp(glm::dot(toEffector, toGoal), -1.0f, 1.0f)),
                                         chain.fact * static_cast<float>(step) * STEP_GROWTH);
            const Vec3 axis = Normalize(bone.InverseTransformDirection(glm::cross(toEffector, toGoal)));
            if (link.limitMode == IkLink::LimitMode::X) {
                const Quat c = bone.LocalRotation() * QuaternionX(axis.x < 0.0f ? -angle : angle);
                const float turned = std::atan2(c.x * c.w + c.y * c.z, 0.5f - c.x * c.x - c.z * c.z);
                // Whatever else the rotation held is dropped: a hinge turns only about x.
                bone.SetLocalRotation(QuaternionX(RestrictAngle(turned, link.limitFrom.x, link.limitTo.x)));
            } else {
                // The limits of the other mode are not applied.
                bone.SetLocalRotation(bone.LocalRotation() * glm::angleAxis(angle, axis));
            }
        }
    }
}

Vec3 MMDModel::Normalize(Vec3 v) {
    const float length = glm::length(v);
    return length < MIN_LENGTH ? Vec3(1.0f, 0.0f, 0.0f) : v / length;
}

Quat MMDModel::QuaternionX(float angle) {
    return {std::cos(angle / 2.0f), std::sin(angle / 2.0f), 0.0f, 0.0f};
}

float MMDModel::RestrictAngle(float a, float from, float to) {
    if (a < from) {
        const float reflected = 2.0f * from - a;
        a = reflected <= to ? reflected : from;
    }
    if (a > to) {
        const float reflected = 2.0f * to - a;
        a = reflected >= from ? reflected : to;
    }
    return a;
}

}  // namespace quillora::import3d
