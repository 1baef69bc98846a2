/*
 * Registers the image effects and records the work of those that change the whole picture as
 * passes in a draw list. The overlay is a single quad. The blur shrinks each part of the target,
 * blurs the small copy back and forth between two textures, gathers the parts in a held picture
 * and copies that to the target. The held picture is offered only while its recorded size matches,
 * so clearing that size is enough to ask for a new blur.
 */
#include "platform/render/image_effects.h"

#include <algorithm>
#include <iterator>

#include "platform/render/camera.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"

namespace quillora::inline platform {
namespace {

/// The longer side of the copy that is blurred.
constexpr float BLUR_SIDE = 256.0f;

}  // namespace

REGISTER_COMPONENT(ImageEffect, Component);
REGISTER_COMPONENT(GrayscaleEffect, MaterialEffect);
REGISTER_COMPONENT(SepiaEffect, MaterialEffect);

void MaterialEffect::Describe(ComponentType<MaterialEffect>& type) {
    type.Field("material", &MaterialEffect::material);
}
REGISTER_COMPONENT(MaterialEffect, ImageEffect);

void ScreenOverlay::Describe(ComponentType<ScreenOverlay>& type) {
    type.Enum("blendMode", &ScreenOverlay::blendMode, {BLEND_MODE_NAMES.begin(), BLEND_MODE_NAMES.end()})
        .Field("color", &ScreenOverlay::color)
        .Field("texture", &ScreenOverlay::texture);
}
REGISTER_COMPONENT(ScreenOverlay, ImageEffect);

void ScreenOverlay::Apply(DrawList& list, const TexturePtr& target) {
    // In a projection of size 1 by 1 the unit square fills the target, whatever its size in
    // pixels.
    list.BeginPass(target, PixelProjection(Vec2(1.0f)));
    list.AddQuad({texture, nullptr, color, blendMode}, Mat4(1.0f), WHOLE_TEXTURE);
}

void BlurEffect::Describe(ComponentType<BlurEffect>& type) {
    type.Field("iterations", &BlurEffect::iterations);
}
REGISTER_COMPONENT(BlurEffect, ImageEffect);

// Looks for the first active camera with a frame on the same target that has a lower depth than
// the camera on this object; without a camera here, any depth will do. In a target of 1000 by 500
// with a frame from (100, 50) to (900, 450), the side bars are 100 by 500 and the other two 800 by
// 50, so the five parts meet without overlapping.
std::vector<Rect> BlurEffect::Parts(Vec2 size, const TexturePtr& target) const {
    const Rect whole{Vec2(0.0f), size};
    const Handle<Camera> own = Owner().GetComponent<Camera>();
    std::optional<Rect> framed;
    for (const Handle<Camera>& camera : FindComponents<Camera>()) {
        if (camera->frame && camera->IsActiveAndEnabled() && camera->targetTexture == target &&
            (!own || camera->depth < own->depth)) {
            framed = camera->FramePixels(size);
            break;
        }
    }
    if (!framed || *framed == whole) {
        return {whole};
    }
    // The frame, the bars on its left and right the whole height, and those above and below it its width.
    const std::vector<Rect> all{*framed,
                                {Vec2(0.0f), {framed->min.x, size.y}},
                                {{framed->max.x, 0.0f}, size},
                                {{framed->min.x, 0.0f}, {framed->max.x, framed->min.y}},
                                {{framed->min.x, framed->max.y}, {framed->max.x, size.y}}};
    std::vector<Rect> parts;
    // A frame that reaches an edge of the target leaves an empty bar there, with nothing to blur.
    std::ranges::copy_if(all, std::back_inserter(parts), [](const Rect& part) { return !part.IsEmpty(); });
    return parts;
}

void BlurEffect::BlurPart(DrawList& list, const TexturePtr& target, const Rect& part, float scale, Piece& piece) {
    const Vec2 full = list.SizeOf(target);
    const Vec2 smallest = glm::max(glm::round(part.Size() * scale), 1.0f);

    // By halves, since a filter that skips pixels makes fine detail flicker. The first copy takes the part alone, so
    // nothing around it is read into it.
    TexturePtr picture = target;
    size_t step = 0;
    // Runs at least once, so that the blur works on a copy even when nothing has to shrink. A part
    // of 1000 by 500 with a smallest size of 256 by 128 goes to 500 by 250 and then straight to
    // 256 by 128, because the limit stops the next half at 250 by 125.
    for (Vec2 size = part.Size(); step == 0 || size != smallest; ++step) {
        size = glm::max(glm::floor(size / 2.0f), smallest);
        piece.halvings.resize(std::max(piece.halvings.size(), step + 1));
        piece.halvings[step] = Texture::RenderTarget(size, piece.halvings[step]);
        // The exchange hands over the previous picture as the source and makes this step's copy
        // the source of the next.
        list.Copy(std::exchange(picture, piece.halvings[step]), piece.halvings[step],
                  step == 0 ? std::optional(Rect{part.min / full, part.max / full}) : std::nullopt);
    }
    // Drops the steps left over from a larger size.
    piece.halvings.resize(step);

    piece.spare = Texture::RenderTarget(smallest, piece.spare);
    // One pixel of the small copy, across here and down in the second material. Each round goes
    // into the spare and back, so the result ends up in the picture again.
    piece.directions[0]->SetVector("_Step", {1.0f / smallest.x, 0.0f, 0.0f, 0.0f});
    piece.directions[1]->SetVector("_Step", {0.0f, 1.0f / smallest.y, 0.0f, 0.0f});
    for (int i = 0; i < iterations; ++i) {
        list.Blit(picture, piece.spare, piece.directions[0]);
        list.Blit(piece.spare, picture, piece.directions[1]);
    }
    // Stretches the small copy over the part's own place. The target itself stays unchanged until
    // every part has been read.
    list.BeginPass(m_held, PixelProjection(Vec2(1.0f)));
    list.AddQuad({picture, nullptr, Color::White(), BlendMode::Opaque}, Mat4(1.0f), {part.min / full, part.max / full});
}

void BlurEffect::Apply(DrawList& list, const TexturePtr& target) {
    const Vec2 full = list.SizeOf(target);
    // One scale for all parts, so that they blur alike; it never enlarges. A target of 1024 by 512
    // gives 0.25.
    const float scale = std::min(1.0f, BLUR_SIDE / std::max(full.x, full.y));
    const std::vector<Rect> parts = Parts(full, target);
    m_pieces.resize(parts.size());
    m_held = Texture::RenderTarget(full, m_held);
    for (size_t i = 0; i < parts.size(); ++i) {
        BlurPart(list, target, parts[i], scale, m_pieces[i]);
    }
    list.Copy(m_held, target);
    m_heldSize = full;
}

TexturePtr BlurEffect::HeldPicture(Vec2 size) const {
    // An unset size equals no size, so nothing is offered before the first blur or after a
    // refresh.
    return IsEnabled() && m_heldSize == size ? m_held : nullptr;
}

void BlurEffect::OnDisable() {
    m_pieces.clear();
    m_held = nullptr;
    m_heldSize.reset();
}

}  // namespace quillora::inline platform
