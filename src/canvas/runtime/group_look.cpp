/*
 * Applies a look to a group and then, by recursion, to its child groups, and searches the same
 * tree for a point. Both setters handle the group's own renderers first and pass the same value on
 * to m_children, so one call on the top group reaches the whole subtree. The hit test walks in the
 * same order and stops at the first pixel that isn't fully transparent.
 */
#include "canvas/runtime/canvas_group.h"
#include "platform/render/components/sprite_renderer.h"

// The look of a group's subtree, and whether a point hits one of its images.
namespace quillora::canvas {

void CanvasGroup::SetMaterial(const MaterialPtr& material) {
    if (!material) {
        return;
    }
    for (const Handle<SpriteRenderer>& sprite : Visuals<SpriteRenderer>()) {
        sprite->SetMaterial(material);
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetMaterial(material);
    }
}

void CanvasGroup::SetColor(const Color& color) {
    for (const Handle<Renderer>& renderer : Visuals<Renderer>()) {
        // OwnMaterial keeps the tint on this renderer instead of on a material that others may
        // share.
        renderer->OwnMaterial().SetColor(color);
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetColor(color);
    }
}

bool CanvasGroup::HitTest(const std::string& layer, Vec3 worldPos) {
    if (const Handle<Object> object = m_root->Get(layer)) {
        for (const Handle<Object>& child : object->Children()) {
            const Handle<SpriteRenderer> sprite = child->GetComponent<SpriteRenderer>();
            if (!sprite || !sprite->sprite || !sprite->sprite->texture) {
                continue;
            }
            // Local units are texture pixels around the pivot, as images are built.
            const Vec2 local(child->InverseTransformPoint(worldPos));
            const Rect bounds = sprite->sprite->Bounds();
            if (local.x < bounds.min.x || local.x > bounds.max.x || local.y < bounds.min.y || local.y > bounds.max.y) {
                continue;
            }
            // Moves the point from pivot space into the texture. With bounds.min (-50, -50) and
            // rect.min (64, 0), the local point (0, 10) reads texel (114, 60).
            const Vec2 texel = local - bounds.min + sprite->sprite->rect.min;
            if (sprite->sprite->texture->AlphaAt(static_cast<int>(texel.x), static_cast<int>(texel.y)) > 0.0f) {
                return true;
            }
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->HitTest(layer, worldPos)) {
            return true;
        }
    }
    return false;
}

}  // namespace quillora::canvas
