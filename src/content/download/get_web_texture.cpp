#include "content/download/get_web_texture.h"

#include "platform/scene/component_type.h"

namespace quillora::content {

REGISTER_COMPONENT(getWebTexture, Component);

void getWebTexture::Describe(ComponentType<getWebTexture>& type) {
    type.Field("_image", &getWebTexture::_image);
}

}  // namespace quillora::content
