/*
 * Draws a tree of widgets onto the screen and converts between world, pixel and rectangle
 * coordinates for it. A canvas either heads a layer or is drawn by one above it, and IsRootCanvas
 * decides which. Size, scale and the pixel matrix come from the topmost canvas instead, even for a
 * nested layer. FitToScreen stores the scale and sizes the root rectangle, so it has to run again
 * after the screen or the scaler changes. Draw walks down the hierarchy handing opacity and clip
 * along, while the group queries walk up it.
 */
#include "platform/widgets/canvas.h"

#include <cmath>

#include <glm/ext/matrix_transform.hpp>

#include "platform/device/window.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/clip_source.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/pointer_router.h"

namespace quillora::inline platform {
namespace {

// The search starts at the parent, so a canvas on the object itself is not the answer; null means
// that no canvas lies above.
Canvas* ParentCanvas(const Object& object) {
    const Handle<Object> parent = object.Parent();
    return parent ? parent->GetComponentInParent<Canvas>().Get() : nullptr;
}

}  // namespace

void Canvas::Describe(ComponentType<Canvas>& type) {
    type.Field("overrideSorting", &Canvas::overrideSorting);
}
REGISTER_COMPONENT(Canvas, ScreenLayer);

Canvas::Canvas() {
    // Both results are dropped: the calls only ask for the two shared services as soon as a canvas
    // exists.
    Shared<PointerRouter>();
    Shared<LayoutRebuilder>();
}

void Canvas::OnCreate() {
    Owner().GetOrAddComponent<RectTransform>();
    FitToScreen();
}

bool Canvas::IsRootCanvas() const {
    return overrideSorting || !ParentCanvas(Owner());
}

Canvas& Canvas::DrawingCanvas() {
    Canvas* canvas = this;
    // A canvas that is not a root has a canvas above it, so the pointer cannot become null here.
    while (!canvas->IsRootCanvas()) {
        canvas = ParentCanvas(canvas->Owner());
    }
    return *canvas;
}

Vec2 Canvas::PixelSize() const {
    Canvas* top = const_cast<Canvas*>(this);
    // Climbs past nested canvases with overrideSorting too, unlike DrawingCanvas: they are
    // separate layers but share the topmost canvas's picture.
    while (Canvas* above = ParentCanvas(top->Owner())) {
        top = above;
    }
    return top->camera ? top->camera->PixelSize() : Shared<Window>().Size();
}

float Canvas::ScaleFactor() const {
    const Canvas* canvas = this;
    while (Canvas* above = ParentCanvas(canvas->Owner())) {
        canvas = above;
    }
    return canvas->m_scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // Zero, negative, infinite and NaN factors are ignored and the last good one stays, because
    // FitToScreen divides by it.
    if (factor > 0.0f && std::isfinite(factor)) {
        m_scaleFactor = factor;
    }
}

void Canvas::FitToScreen() {
    if (const Canvas* above = ParentCanvas(Owner())) {
        // A nested canvas lies in the same picture as the one that it is part of.
        camera = above->camera;
        return;
    }
    if (const Handle<CanvasScaler> scaler = Owner().GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
        SetScaleFactor(scaler->ScaleFor(PixelSize(), Shared<Window>().Density()));
    }
    // The factor has to be set before this division. With 1440 by 2560 pixels and a factor of 2,
    // the root rectangle becomes 720 by 1280 units.
    Owner().GetOrAddComponent<RectTransform>().SetRootSize(PixelSize() / m_scaleFactor);
}

// Goes from the world into the topmost canvas's units, then scales, then moves the origin from the
// centre to the corner. On a target of 1440 by 2560 pixels with a factor of 2, the canvas point
// (100, 50) lands on pixel (920, 1380).
Mat4 Canvas::WorldToPixels() const {
    const Canvas* top = this;
    while (Canvas* above = ParentCanvas(top->Owner())) {
        top = above;
    }
    // The root rectangle is centred on its object, and one of its units is scaleFactor pixels.
    const Mat4 toPixels = glm::scale(glm::translate(Mat4(1.0f), Vec3(PixelSize() * 0.5f, 0.0f)),
                                     Vec3(top->m_scaleFactor, top->m_scaleFactor, 1.0f));
    return toPixels * glm::inverse(top->Owner().WorldMatrix());
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    return Vec2(WorldToPixels() * Vec4(world, 1.0f));
}

Rect Canvas::ScreenRectOf(const RectTransform& rect) const {
    // Starts inside out, so that the first corner replaces both bounds.
    Rect area{Vec2(INFINITY), Vec2(-INFINITY)};
    for (const Vec3& corner : rect.WorldCorners()) {
        const Vec2 point = WorldToScreen(corner);
        area = {glm::min(area.min, point), glm::max(area.max, point)};
    }
    return area;
}

std::optional<Vec2> Canvas::ScreenToLocal(const RectTransform& rect, Vec2 screen) const {
    // A local point p lands on axes * p + m[3], so the inverse of the 2 by 2 part undoes it once
    // the offset is subtracted.
    const Mat4 m = WorldToPixels() * rect.Owner().WorldMatrix();
    // Where the plane z = 0 of the rectangle meets the line of sight through the point, which runs along z.
    const glm::mat2 axes{Vec2(m[0]), Vec2(m[1])};
    const float determinant = glm::determinant(axes);
    // Edge-on or scaled to nothing, the two axes no longer span an area, and the matrix has no
    // usable inverse.
    if (std::abs(determinant) < 1e-6f) {
        return std::nullopt;
    }
    return glm::inverse(axes) * (screen - Vec2(m[3]));
}

void Canvas::Draw(DrawList& list) {
    if (!IsRootCanvas()) {
        return;
    }
    DrawSubtree(list, Owner(), WorldToPixels(), 1.0f, list.CurrentClip());
    // The walk leaves the values of the last widget in the list, so they are reset for whatever is
    // drawn next.
    list.SetOpacity(1.0f);
    list.SetClip({});
}

// Draws the object's own graphics first and its children after them, so children lie on top. Each
// early return drops the whole subtree, not just this object. The matrix stays the same all the
// way down, while alpha and clip are narrowed on the way.
void Canvas::DrawSubtree(DrawList& list, Object& object, const Mat4& worldToPixels, float alpha,
                         const ClipRegion& outerClip) {
    if (!object.IsActive()) {
        return;
    }
    // The starting object is exempt, since it carries this very canvas and would otherwise end the
    // walk at once.
    if (&object != &Owner()) {
        if (const Handle<Canvas> nested = object.GetComponent<Canvas>();
            nested && nested->IsEnabled() && nested->overrideSorting) {
            return;
        }
    }
    if (const Handle<CanvasGroup> group = object.GetComponent<CanvasGroup>(); group && group->IsEnabled()) {
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    }
    if (alpha <= 0.0f) {
        return;
    }
    const Mat4 toPixels = worldToPixels * object.WorldMatrix();
    // Collected before anything is drawn, so that a clip source can hide a graphic that comes
    // before it among the components.
    std::vector<ClipSource*> clips;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* clip = dynamic_cast<ClipSource*>(&component); clip && component.IsEnabled()) {
            clips.push_back(clip);
        }
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (!graphic || !graphic->IsEnabled() || graphic->color.a <= 0.0f) {
            continue;
        }
        if (std::ranges::any_of(clips, [&](ClipSource* clip) { return !clip->ShowsGraphic(*graphic); })) {
            continue;
        }
        // Set again for each graphic, because the subtree of an earlier sibling leaves its own
        // clip and opacity in the list. The object's own graphics get the outer clip; its clip
        // sources narrow only what its children get.
        list.SetClip(outerClip);
        list.SetOpacity(alpha);
        const float pixelsPerUnit = glm::length(Vec3(toPixels[0]));
        // A widget that throws is logged, and the rest of the canvas is still drawn.
        CatchAndLog([&] { graphic->DrawWidget({list, toPixels, pixelsPerUnit}); });
    }
    ClipRegion clip = outerClip;
    for (ClipSource* source : clips) {
        source->ApplyClip(clip, toPixels);
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        DrawSubtree(list, object.ChildAt(i), worldToPixels, alpha, clip);
    }
}

void CanvasScaler::Describe(ComponentType<CanvasScaler>& type) {
    type.Enum("mode", &CanvasScaler::mode, {"ConstantPixelSize", "ScaleWithScreenSize"})
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}
REGISTER_COMPONENT(CanvasScaler, Component);

float CanvasScaler::ScaleFor(Vec2 screenPixels, float density) const {
    if (mode == Mode::ConstantPixelSize) {
        return scaleFactor * density;
    }
    // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f) {
        return 1.0f;
    }
    // Blended in logarithms, so that a screen twice as wide and half as high comes out even at 0.5.
    const float byWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float byHeight = std::log2(screenPixels.y / referenceResolution.y);
    // For a reference of 720 by 1280 and a screen of 1440 by 1280 the logarithms are 1 and 0: a
    // match of 0 gives 2, a match of 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(glm::mix(byWidth, byHeight, glm::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

void CanvasGroup::Describe(ComponentType<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
REGISTER_COMPONENT(CanvasGroup, Component);

namespace {

/// Visits the enabled groups from `object` upwards, stopping after one that ignores its parents.
template <class Visit>
void VisitGroups(const Object& object, Visit visit) {
    // The object's own group counts too. A disabled group is passed over entirely, so its
    // ignoreParentGroups does not stop the climb either.
    for (const Object* at = &object; at; at = at->Parent().Get()) {
        if (const Handle<CanvasGroup> group = at->GetComponent<CanvasGroup>(); group && group->IsEnabled()) {
            visit(*group);
            if (group->ignoreParentGroups) {
                return;
            }
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const Object& object) {
    float alpha = 1.0f;
    // Without any group the result stays 1; a group at 0.5 below another at 0.5 gives 0.25.
    VisitGroups(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    bool allowed = true;
    VisitGroups(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const Object& object) {
    bool blocks = true;
    VisitGroups(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

}  // namespace quillora::inline platform
