/*
 * Turns the camera's settings into matrices and records what it sees as passes in a draw list.
 * Record gathers the enabled filters, picks the target to draw into, lets RecordWorld sort and
 * draw the renderers, adds screen layers and the near picture, then runs the filters and the
 * screen effects. RecordHeld takes a shorter path, starting from a picture that an effect still
 * holds. Both set the frame on the list before their first pass and must take it off at the end,
 * since the list carries it from pass to pass.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/device/window.h"
#include "platform/render/components/render_group.h"
#include "platform/render/image_effects.h"
#include "platform/render/render_system.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"

namespace quillora::inline platform {

static void ReadField(LayerMask& mask, std::string_view text, const FieldContext&) {
    // Without "all", the mask starts empty and the words add to it, so "8 9" gives 256 | 512 =
    // 768, and text without words leaves no layers.
    mask = text == "all" ? LayerMask{} : LayerMask::None();
    if (text == "all" || text == "none") {
        return;
    }
    for (const std::string& word : SplitWords(text)) {
        // A word that is not a number becomes -1, which the full mask does not contain, so it
        // fails the same check as 32 would.
        const int layer = ParseInt(word).value_or(-1);
        if (!LayerMask{}.Contains(layer)) {
            throw Error("'{}' is not a layer from 0 to 31", word);
        }
        mask.bits |= LayerMask::Only(layer).bits;
    }
}

// The scale starts as the stretch on each axis, and each fit but Stretch then uses one number for
// both axes to keep the shape. A picture of 100 x 50 in a view of 200 x 200 has scales 2 and 4:
// Inside takes 2 and gives 200 x 100, Outside takes 4 and gives 400 x 200, which reaches beyond
// the view.
Rect FitPicture(Vec2 size, const Rect& view, PictureFit fit) {
    Vec2 scale = view.Size() / size;
    switch (fit) {
        case PictureFit::Inside:
            scale = Vec2(std::min(scale.x, scale.y));
            break;
        case PictureFit::Outside:
            scale = Vec2(std::max(scale.x, scale.y));
            break;
        case PictureFit::Vertically:
            scale = Vec2(scale.y);
            break;
        case PictureFit::Horizontally:
            scale = Vec2(scale.x);
            break;
        case PictureFit::Stretch:
            break;
    }
    return {view.Center() - size * scale / 2.0f, view.Center() + size * scale / 2.0f};
}

void Camera::Describe(ComponentType<Camera>& type) {
    type.Field("depth", &Camera::depth)
        .Field("isMain", &Camera::isMain)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane);
}
REGISTER_COMPONENT(Camera, Component);

Camera::Camera() {
    Shared<RenderSystem>();
}

// Null when no enabled camera has isMain, so callers have to check.
Handle<Camera> Camera::Main() {
    const auto cameras = FindComponents<Camera>();
    const auto main = std::ranges::find_if(cameras, [](const auto& one) { return one->isMain && one->IsEnabled(); });
    return main == cameras.end() ? nullptr : *main;
}

Vec2 Camera::PixelSize() const {
    return targetTexture ? targetTexture->Size() : Shared<Window>().Size();
}

Mat4 Camera::Projection() const {
    const float aspect = PixelSize().x / PixelSize().y;
    if (!orthographic) {
        return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
    }
    // The size is half the height, so the width follows from the target: 5 units at 1920 x 1080
    // give a half width of about 8.89.
    const Vec2 half(orthographicSize * aspect, orthographicSize);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
}

Mat4 Camera::View() const {
    // The point is first moved by the negated position and then turned by the inverse rotation.
    // The object's scale is left out, so scaling a camera does not zoom it.
    return glm::translate(glm::mat4_cast(glm::inverse(Owner().Rotation())), -Owner().Position());
}

Mat4 Camera::ViewProjection() const {
    return Projection() * View();
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const Mat4 projection = Projection();
    // Undoes the projection without inverting the matrix: pixels become -1 to 1, and dividing by
    // the matrix's diagonal gives world units across the view. In perspective that is the offset
    // at distance 1, so the next line multiplies it by z; an orthographic view is equally wide at
    // every distance.
    const Vec2 across = (Vec2(screen) / PixelSize() * 2.0f - 1.0f) / Vec2(projection[0][0], projection[1][1]);
    return Owner().Position() + Owner().Rotation() * Vec3(across * (orthographic ? 1.0f : screen.z), screen.z);
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec4 seen = View() * Vec4(world, 1.0f);
    const Vec4 clip = Projection() * seen;
    // z comes from view space and not from clip space, so that the result can be handed back to
    // ScreenToWorld.
    return {ClipToPixels(clip, PixelSize()), seen.z};
}

Rect Camera::FramePixels(Vec2 size) const {
    const Rect whole{Vec2(0.0f), size};
    if (!frame) {
        return whole;
    }
    // The view is twice orthographicSize high: at size 5, a target 1080 pixels high has 108 pixels
    // to a unit, and a frame from -2 to 2 covers rows 324 to 756.
    const float pixelsPerUnit = size.y / (2.0f * orthographicSize);
    const Rect pixels{glm::round(size / 2.0f + frame->min * pixelsPerUnit),
                      glm::round(size / 2.0f + frame->max * pixelsPerUnit)};
    const Rect inside = pixels.Intersection(whole);
    // A frame wholly off the target becomes a rectangle of no size, so its max never lies below
    // its min.
    return inside.IsEmpty() ? Rect{inside.min, inside.min} : inside;
}

namespace {

/// The outermost see-through group that a renderer's object lies in, and the alpha of all those it lies in, or none.
std::pair<const RenderGroup*, float> ComposingGroup(const Object& object) {
    const RenderGroup* outermost = nullptr;
    float alpha = 1.0f;
    // The walk starts at the object itself and goes up to the root, so the last group found is the
    // outermost. Alphas multiply on the way: 0.5 inside 0.5 gives 0.25. Each is held at 0 or above
    // first, or two negative ones would make a positive.
    for (const Object* above = &object; above; above = above->Parent().Get()) {
        if (const Handle<RenderGroup> group = above->GetComponent<RenderGroup>(); group && group->Composes()) {
            outermost = group.Get();
            alpha *= std::max(group->alpha, 0.0f);
        }
    }
    return {outermost, alpha};
}

}  // namespace

void Camera::RecordWorld(DrawList& list, std::span<const Handle<Renderer>> renderers, const TexturePtr& target) {
    struct Entry {
        std::pair<int, float> order;
        Renderer* renderer;
        const RenderGroup* group;
        float alpha;
    };
    const Vec3 forward = Owner().Rotation() * Vec3(0.0f, 0.0f, 1.0f);
    std::vector<Entry> seen;
    for (const Handle<Renderer>& renderer : renderers) {
        if (cullingMask.Contains(renderer->Owner().Layer())) {
            // The camera's own position is left out, as it would shift every distance by the same
            // amount and not change the order.
            const float distance = glm::dot(renderer->Owner().Position(), forward);
            const auto [group, alpha] = ComposingGroup(renderer->Owner());
            seen.push_back(
                {{renderer->sortingOrder, std::isnan(distance) ? 0.0f : -distance}, renderer.Get(), group, alpha});
        }
    }
    // Stable, so that renderers with equal order and distance keep their given order and do not
    // flicker between frames.
    std::ranges::stable_sort(seen, {}, &Entry::order);

    const Vec2 size = list.SizeOf(target);
    bool composed = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        const RenderGroup* group = std::exchange(seen[i].group, nullptr);
        if (!seen[i].renderer) {
            continue;  // drawn with its group
        }
        if (!group) {
            CatchAndLog([&] { seen[i].renderer->Draw(list); });
            continue;
        }
        // The group's picture lies where its farthest renderer would be drawn, with all the rest of it on top.
        const float alpha = seen[i].alpha;
        // A group at alpha 0 records nothing, but the loop below still runs, to strike its
        // renderers off the list so that they are not drawn one by one later.
        if (alpha > 0.0f) {
            m_groupTarget = Texture::RenderTarget(size, m_groupTarget);
            list.BeginPass(m_groupTarget, ViewProjection(), Color::Clear());
        }
        for (size_t j = i; j < seen.size(); ++j) {
            // The group of entry i was taken out above, so it no longer matches by group and needs
            // its own test.
            if (j == i || seen[j].group == group) {
                if (alpha > 0.0f) {
                    CatchAndLog([&] { seen[j].renderer->Draw(list); });
                }
                seen[j].renderer = nullptr;
            }
        }
        if (alpha > 0.0f) {
            // Only what the group drew is cleared and laid over the rest: elsewhere its picture is clear and would
            // change nothing, and a small figure would otherwise cost two fills of the whole target.
            const Rect drawn = list.DrawnPixels();
            list.NarrowPass(drawn);
            list.BeginPass(target, PixelProjection(size));
            // The quad is in target pixels and its texture coordinates are the same area as
            // shares: pixels 250 to 500 of 1000 read 0.25 to 0.5.
            list.AddQuad({m_groupTarget, nullptr, Color::White().WithAlpha(alpha)}, Mat4(1.0f), drawn,
                         {drawn.min / size, drawn.max / size});
            // The renderers that follow need the world's matrix again. No clear colour is given,
            // as the target already holds part of the picture.
            list.BeginPass(target, ViewProjection());
            composed = true;
        }
    }
    if (!composed) {
        m_groupTarget = nullptr;
    }
}

// In component order, which is the order in which they are applied. The pointers are borrowed from
// the object and should not outlive the recording.
std::vector<ScreenEffect*> Camera::ScreenEffects() const {
    std::vector<ScreenEffect*> effects;
    for (int i = 0; i < Owner().ComponentCount(); ++i) {
        if (auto* effect = dynamic_cast<ScreenEffect*>(&Owner().ComponentAt(i)); effect && effect->IsEnabled()) {
            effects.push_back(effect);
        }
    }
    return effects;
}

void Camera::SetFrameOf(DrawList& list, Vec2 size) const {
    // Every pass from here on, the effects' included, keeps to the frame; its share of the target holds for work
    // targets of other sizes too.
    const Rect framed = FramePixels(size);
    // At least 1, so that a target of no size does not divide by zero.
    const Vec2 across = glm::max(size, Vec2(1.0f));
    list.SetFrame(frame ? std::optional(Rect{framed.min / across, framed.max / across}) : std::nullopt);
}

bool Camera::HoldsPicture(const DrawList& list) const {
    const Vec2 size = list.SizeOf(targetTexture);
    return std::ranges::any_of(ScreenEffects(),
                               [&](const ScreenEffect* effect) { return effect->HeldPicture(size) != nullptr; });
}

void Camera::RecordHeld(DrawList& list) {
    const std::vector<ScreenEffect*> effects = ScreenEffects();
    const Vec2 size = list.SizeOf(targetTexture);
    // Searched from the back, because a later held picture already contains the work of the
    // effects before it.
    const auto held = std::ranges::find_if(effects.rbegin(), effects.rend(), [&](const ScreenEffect* effect) {
        return effect->HeldPicture(size) != nullptr;
    });
    if (held == effects.rend()) {
        return;
    }
    SetFrameOf(list, size);
    list.Copy((*held)->HeldPicture(size), targetTexture);
    // The base of a reverse iterator is the element after it: with effects A, B, C and B holding a
    // picture, this starts at C.
    for (auto after = held.base(); after != effects.end(); ++after) {
        (*after)->Apply(list, targetTexture);
    }
    list.SetFrame(std::nullopt);
}

void Camera::Record(DrawList& list, std::span<const Handle<Renderer>> renderers,
                    std::span<const Handle<ScreenLayer>> layers) {
    std::vector<MaterialPtr> filters;
    for (int i = 0; i < Owner().ComponentCount(); ++i) {
        if (auto* filter = dynamic_cast<MaterialEffect*>(&Owner().ComponentAt(i));
            filter && filter->IsEnabled() && filter->material) {
            filters.push_back(filter->material);
        }
    }
    const std::vector<ScreenEffect*> screenEffects = ScreenEffects();
    const Vec2 size = list.SizeOf(targetTexture);
    // One filter needs only the first work target, two or more need both, and those not needed are
    // let go.
    for (size_t i = 0; i < m_workTargets.size(); ++i) {
        m_workTargets[i] = i < filters.size() ? Texture::RenderTarget(size, m_workTargets[i]) : nullptr;
    }
    SetFrameOf(list, size);
    const Rect framed = FramePixels(size);

    const TexturePtr& target = filters.empty() ? targetTexture : m_workTargets[0];
    // A work target may hold an old picture, so it is cleared to transparent even when the camera
    // does not clear. Drawing straight to the target leaves what earlier cameras drew.
    const std::optional<Color> unpainted = filters.empty() ? std::nullopt : std::optional(Color::Clear());
    list.BeginPass(target, ViewProjection(), clear ? backgroundColor : unpainted);
    RecordWorld(list, renderers, target);
    for (const Handle<ScreenLayer>& layer : layers) {
        if (layer->camera.Get() == this) {
            list.BeginPass(target, PixelProjection(size));
            CatchAndLog([&] { layer->Draw(list); });
        }
    }
    if (nearPicture) {
        list.BeginPass(target, PixelProjection(size));
        list.AddQuad({nearPicture}, Mat4(1.0f), FitPicture(nearPicture->Size(), framed, nearPictureFit));
    }

    // The two work targets take turns as source and destination. With three filters the picture
    // goes from 0 to 1, from 1 to 0, and from 0 to the real target. Only the last step blends, so
    // that earlier cameras show through where this one drew nothing.
    for (size_t i = 0; i < filters.size(); ++i) {
        const bool last = i + 1 == filters.size();
        list.Blit(m_workTargets[i % 2], last ? targetTexture : m_workTargets[(i + 1) % 2], filters[i],
                  last ? BlendMode::Alpha : BlendMode::Opaque);
    }
    // These work on the target itself, after the filters, so they also reach what earlier cameras
    // left there.
    for (ScreenEffect* effect : screenEffects) {
        effect->Apply(list, targetTexture);
    }
    list.SetFrame(std::nullopt);
}

void ScreenLayer::Describe(ComponentType<ScreenLayer>& type) {
    type.Field("camera", &ScreenLayer::camera).Field("sortingOrder", &ScreenLayer::sortingOrder);
}
REGISTER_COMPONENT(ScreenLayer, Component);

ScreenLayer::ScreenLayer() {
    Shared<RenderSystem>();
}

bool ScreenLayer::IsBehind(const ScreenLayer& other) const {
    const auto order = [](const ScreenLayer& layer) {
        // Depth is compared first and sortingOrder only between equal depths. A layer without a
        // camera counts as infinitely deep and so comes after those of any camera with a finite
        // depth.
        return std::pair(layer.camera ? layer.camera->depth : INFINITY, layer.sortingOrder);
    };
    return order(*this) < order(other);
}

}  // namespace quillora::inline platform
