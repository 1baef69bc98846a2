#pragma once

#include <memory>

#include "platform/render/draw_list.h"

namespace quillora::inline platform {

/// Turns draw lists into pixels with OpenGL ES. `Shared<Gpu>()` brings the context into being.
class Gpu {
public:
    Gpu();
    ~Gpu();

    /// Draws the list. What it calls the screen is `screen`, or the window when that is absent.
    void Execute(const DrawList& list, const TexturePtr& screen = nullptr);
    /// The texels of a part of any texture, exactly as they are stored.
    Bitmap Read(const std::shared_ptr<const Texture>& texture, glm::ivec2 origin, glm::ivec2 size);
    /// A render target that stood in for the screen, as opaque as a window would show it.
    Bitmap ReadScreen(const TexturePtr& screen);
    /// The width and height that no texture may exceed on this device.
    int MaxTextureSize() const;
    /// Waits until everything has been drawn.
    void Finish();

private:
    class Device;
    std::unique_ptr<Device> m_device;
};

}  // namespace quillora::inline platform
