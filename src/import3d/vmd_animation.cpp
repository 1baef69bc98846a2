/*
 * Walks the model's object tree from the target down and binds a curve wherever an object's name
 * has one. CreateAnimationClip starts the walk with an empty path, AddCurves recurses and
 * lengthens the path by one name a level, and BindGroup handles the two flat groups directly below
 * the target. The tree drives the lookup, not the curves, so two objects of the same name both get
 * the same bone curve, each under its own path.
 */
#include "import3d/vmd_animation.h"

namespace quillora::import3d {
namespace {

/// Binds the curve of each child of `group` that has one, by the path "<group>/<child>".
void BindGroup(Clip& clip, const Object& group, const OrderedMap<std::string, Curve>& curves) {
    for (int i = 0; i < group.ChildCount(); ++i) {
        const Object& child = group.ChildAt(i);
        if (const auto found = curves.find(child.Name()); found != curves.end()) {
            // The value travels in the x position of the child, so a morph "smile" is bound at the
            // path {morphs, smile}.
            clip.bindings.push_back({{group.Name(), child.Name()}, "localPosition.x", found->second});
        }
    }
}

}  // namespace

std::shared_ptr<Clip> VMDAnimation::CreateAnimationClip(Handle<Object> target) const {
    if (!target) {
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->name = m_name;
    // The empty path stands for the target itself, whose own name therefore appears in no binding.
    AddCurves(*clip, *target, {});
    return clip;
}

void VMDAnimation::AddCurves(Clip& clip, const Object& node, const std::vector<std::string>& path) const {
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Object& child = node.ChildAt(i);
        const std::string& name = child.Name();
        // The weights and the switches lie directly below the model, and are not searched further.
        if (path.empty() && name == "morphs") {
            BindGroup(clip, child, m_morphCurves);
            continue;
        }
        if (path.empty() && name == "ikstate") {
            BindGroup(clip, child, m_ikCurves);
            continue;
        }
        std::vector<std::string> childPath = path;
        childPath.push_back(name);
        if (const auto found = m_boneCurves.find(name); found != m_boneCurves.end()) {
            const BoneCurves& curves = found->second;
            const auto bind = [&](const Curve& curve, const char* property, bool isAngle) {
                if (!curve.keys.empty()) {
                    clip.bindings.push_back({childPath, property, curve, isAngle});
                }
            };
            bind(curves.posX, "localPosition.x", false);
            bind(curves.posY, "localPosition.y", false);
            bind(curves.posZ, "localPosition.z", false);
            bind(curves.rotX, "localEulerAngles.x", true);
            bind(curves.rotY, "localEulerAngles.y", true);
            bind(curves.rotZ, "localEulerAngles.z", true);
        }
        // Goes deeper even when this object has no curve, since a bone below it may have one.
        AddCurves(clip, child, childPath);
    }
}

}  // namespace quillora::import3d
