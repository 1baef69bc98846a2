#pragma once

#include <array>

#include "platform/render/draw_list.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

/// An effect of the camera on the same object. It is switched by enabling the component.
class ImageEffect : public Component {};

/// Shows its camera's own picture through a material. Transparency is kept, and what other cameras drew is untouched.
class MaterialEffect : public ImageEffect {
public:
    static void Describe(ComponentType<MaterialEffect>& type);

    MaterialPtr material;
};

class GrayscaleEffect : public MaterialEffect {
public:
    GrayscaleEffect() { material = Material::Create("GrayScale"); }
};

class SepiaEffect : public MaterialEffect {
public:
    SepiaEffect() { material = Material::Create("Sepia"); }
};

/// Changes everything that has been drawn up to the end of its camera, earlier cameras included.
class ScreenEffect : public ImageEffect {
public:
    /// An absent target is the screen.
    virtual void Apply(DrawList& list, const TexturePtr& target) = 0;
};

/// Lays a colour, or a texture in that colour, over the picture.
class ScreenOverlay : public ScreenEffect {
public:
    static void Describe(ComponentType<ScreenOverlay>& type);
    void Apply(DrawList& list, const TexturePtr& target) override;

    BlendMode blendMode = BlendMode::Multiply;
    Color color{0.36f, 0.38f, 0.48f, 1.0f};
    TexturePtr texture;
};

/// A Gaussian blur, worked out on a small copy of the picture so that it is cheap and looks alike at any window size.
class BlurEffect : public ScreenEffect {
public:
    static void Describe(ComponentType<BlurEffect>& type);
    void Apply(DrawList& list, const TexturePtr& target) override;

    /// More blur further.
    int iterations = 2;

protected:
    void OnDisable() override;

private:
    std::vector<TexturePtr> m_halvings;
    TexturePtr m_spare;
    std::array<MaterialPtr, 2> m_directions{Material::Create("Blur"), Material::Create("Blur")};
};

}  // namespace quillora::inline platform
