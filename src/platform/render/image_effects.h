#pragma once

#include <array>
#include <optional>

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
    /// A picture of a target of this size as the effect last left it, which stands for all that was drawn up to it:
    /// while there is one, nothing up to it needs drawing again. None: the effect works from what lies under it.
    virtual TexturePtr HeldPicture(Vec2 /*size*/) const { return nullptr; }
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
/// It blurs once and then holds its picture, since what lies under a blur shows too little to follow: until it is
/// switched off, refreshed or the target changes size, nothing under it is drawn again. What lies inside the frame of
/// a camera before it and what lies around that frame are blurred apart, so that neither bleeds into the other.
class BlurEffect : public ScreenEffect {
public:
    static void Describe(ComponentType<BlurEffect>& type);
    void Apply(DrawList& list, const TexturePtr& target) override;
    TexturePtr HeldPicture(Vec2 size) const override;
    /// Blurs again at the next frame, for a change under it that should show.
    void Refresh() { m_heldSize.reset(); }

    /// More blur further.
    int iterations = 2;

protected:
    void OnDisable() override;

private:
    /// What blurs one part of the target.
    struct Piece {
        std::vector<TexturePtr> halvings;
        TexturePtr spare;
        std::array<MaterialPtr, 2> directions{Material::Create("Blur"), Material::Create("Blur")};
    };

    /// The parts of a target of this size that are blurred apart, in pixels.
    std::vector<Rect> Parts(Vec2 size, const TexturePtr& target) const;
    void BlurPart(DrawList& list, const TexturePtr& target, const Rect& part, float scale, Piece& piece);

    std::vector<Piece> m_pieces;
    TexturePtr m_held;
    std::optional<Vec2> m_heldSize;
};

}  // namespace quillora::inline platform
