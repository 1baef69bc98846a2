/*
 * Registers the group and its alpha; the camera does the drawing apart.
 */
#include "platform/render/components/render_group.h"

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

void RenderGroup::Describe(ComponentType<RenderGroup>& type) {
    type.Field("alpha", &RenderGroup::alpha);
}
REGISTER_COMPONENT(RenderGroup, Component);

}  // namespace quillora::inline platform
