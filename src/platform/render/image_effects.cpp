#include "platform/render/image_effects.h"

#include "platform/scene/component_type.h"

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
    list.BeginPass(target, PixelProjection(Vec2(1.0f)));
    list.AddQuad({texture, nullptr, color, blendMode}, Mat4(1.0f), WHOLE_TEXTURE);
}

void BlurEffect::Describe(ComponentType<BlurEffect>& type) {
    type.Field("iterations", &BlurEffect::iterations);
}
REGISTER_COMPONENT(BlurEffect, ImageEffect);

void BlurEffect::Apply(DrawList& list, const TexturePtr& target) {
    const Vec2 full = list.SizeOf(target);
    const Vec2 smallest = glm::max(glm::round(full * std::min(1.0f, BLUR_SIDE / std::max(full.x, full.y))), 1.0f);

    // By halves, since a filter that skips pixels makes fine detail flicker.
    TexturePtr picture = target;
    size_t step = 0;
    for (Vec2 size = full; step == 0 || size != smallest; ++step) {
        size = glm::max(glm::floor(size / 2.0f), smallest);
        m_halvings.resize(std::max(m_halvings.size(), step + 1));
        m_halvings[step] = Texture::RenderTarget(size, m_halvings[step]);
        list.Copy(std::exchange(picture, m_halvings[step]), m_halvings[step]);
    }
    m_halvings.resize(step);

    m_spare = Texture::RenderTarget(smallest, m_spare);
    m_directions[0]->SetVector("_Step", {1.0f / smallest.x, 0.0f, 0.0f, 0.0f});
    m_directions[1]->SetVector("_Step", {0.0f, 1.0f / smallest.y, 0.0f, 0.0f});
    for (int i = 0; i < iterations; ++i) {
        list.Blit(picture, m_spare, m_directions[0]);
        list.Blit(m_spare, picture, m_directions[1]);
    }
    list.Blit(picture, target);
}

void BlurEffect::OnDisable() {
    m_halvings.clear();
    m_spare = nullptr;
}

}  // namespace quillora::inline platform
