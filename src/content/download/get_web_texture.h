#pragma once

#include "platform/widgets/image.h"

namespace quillora::content {

/// Holds an image for templates that name it; it does nothing by itself.
class getWebTexture : public Component {
public:
    static void Describe(ComponentType<getWebTexture>& type);

    Handle<Image> _image;
};

}  // namespace quillora::content
