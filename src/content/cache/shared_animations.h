#pragma once

#include "content/cache/shared_resources.h"
#include "content/resources/resources_provider.h"

namespace quillora::content {

/// The cache of keyframe animations. Their class belongs to the canvas, above this layer, and so is a parameter; it
/// needs `bool LoadXML(text)`. An animation that refuses its text is cached as it was left.
template <class Animation>
class SharedAnimations : public CountLimitedResources<Animation> {
protected:
    bool ResourceLoad(const std::string& name, std::shared_ptr<Animation>& anim) override {
        const std::string text = ResourcesProvider::LoadText(name).value_or("");
        if (text.empty()) {
            return false;
        }
        anim = std::make_shared<Animation>();
        return anim->LoadXML(text);
    }
};

}  // namespace quillora::content
