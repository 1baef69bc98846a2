#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/core/ordered_map.h"
#include "platform/scene/object.h"

namespace quillora::import3d {

/// The curves of a motion or a pose, by the names of the bones, morphs and chains that they drive, and the clip that
/// binds them to one model. The clip plays on the model's object: bone curves move the bone objects, morph curves the
/// weight objects under "morphs" and chain curves the state objects under "ikstate", which MMDModel reads.
class VMDAnimation {
public:
    struct BoneCurves {
        /// The move away from the rest pose, in the model's units.
        Curve posX, posY, posZ;
        /// Local Euler angles in degrees, each in [0, 360), turning the short way between keys.
        Curve rotX, rotY, rotZ;
        /// Never filled, and never bound.
        Curve rotW;
    };

    explicit VMDAnimation(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    /// A clip named after this animation for `target`, the model's object, or nothing without a target. Curves that
    /// name no object below it are left out.
    std::shared_ptr<Clip> CreateAnimationClip(Handle<Object> target) const;

    /// Binds curves for the children of `node` and below, whose path from the target is `path`.
    void AddCurves(Clip& clip, const Object& node, const std::vector<std::string>& path) const;

    std::string m_name;
    OrderedMap<std::string, BoneCurves> m_boneCurves;
    OrderedMap<std::string, Curve> m_morphCurves;
    /// 0 while the chain works, 1 while it rests.
    OrderedMap<std::string, Curve> m_ikCurves;
};

}  // namespace quillora::import3d
