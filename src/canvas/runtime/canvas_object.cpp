/*
 * Builds a canvas object lazily. Init and SetVar only mark it and raise a flag in the shared
 * CanvasState, and ApplyLoad later rebuilds the children. Effect, tint and a named animation are
 * remembered so that ApplyLoad can put them on the rebuilt parts, while calls that need the parts
 * at once run ApplyLoad first.
 */
#include "canvas/runtime/canvas_object.h"

#include "canvas/runtime/canvas_manager.h"

namespace quillora::canvas {

// The canvas camera's node is the parent, so panning and zooming reach the object through its
// per-layer objects.
CanvasObject::CanvasObject() : CanvasGroup(std::make_shared<SceneNode>(), &CanvasManager::State().camera) {
    Load(*this, true, {});
}

void CanvasObject::Init(const std::string& name, SceneNodePtr desc) {
    Node().SetName(name);
    // The id is read before desc is moved away on the next line.
    m_type = desc ? desc->id : std::string();
    AdoptChild(std::make_unique<CanvasGroup>(std::move(desc), &Node()));
    m_needLoad = true;
    CanvasManager::State().applyLoad = true;
}

void CanvasObject::SetVar(const std::string& name, std::optional<std::string> value) {
    if (name.empty()) {
        return;
    }
    if (!m_vars) {
        m_vars.emplace();
    }
    const auto found = m_vars->find(name);
    // An equal value returns early and so costs no rebuild. A name not stored yet counts as a
    // change even when its value is empty.
    if (found != m_vars->end() && found->second == value) {
        return;
    }
    (*m_vars)[name] = std::move(value);
    m_needLoad = true;
    CanvasManager::State().applyLoad = true;
}

std::optional<std::string> CanvasObject::GetVar(const std::string& name) const {
    if (name.empty() || !m_vars) {
        return std::nullopt;
    }
    const auto found = m_vars->find(name);
    return found == m_vars->end() ? std::nullopt : found->second;
}

void CanvasObject::ApplyLoad() {
    if (!m_needLoad) {
        return;
    }
    // Cleared first, so that what a rebuild calls back into sees the object loaded.
    m_needLoad = false;
    for (const auto& child : Children()) {
        child->Load(*this, true, {});
    }
    if (m_material) {
        SetMaterial(m_material);
    }
    if (m_color != Color::White()) {
        SetColor(m_color);
    }
    if (m_animation) {
        // Taken out before it is played, so one load replays it and later rebuilds do not.
        const std::string animation = *std::exchange(m_animation, std::nullopt);
        SetAnim(animation, m_animationPart);
    }
    UpdateZOrder(*this, CanvasState::OBJECT_Z_SPACING);
}

void CanvasObject::SetEffect(const std::string& effectName) {
    m_material = effectName == "greyscale" ? CanvasManager::Material("GrayScale")
                 : effectName == "sepia"   ? CanvasManager::Material("Sepia")
                                           : CanvasManager::Material("SpriteDefault");
    SetMaterial(m_material);
}

void CanvasObject::SetObjectColor(const Color& color) {
    m_color = color;
    SetColor(color);
}

void CanvasObject::SetObjectAnim(const std::string& anim, const std::string& part) {
    m_animation = anim;
    m_animationPart = part;
    if (!m_needLoad) {
        SetAnim(anim, part);
    }
}

void CanvasObject::SetObjectAnim(const std::string& anim, int count, int layer, Action onFinish) {
    // This request is not remembered for a later load, so a pending rebuild has to happen before
    // it, not after it.
    ApplyLoad();
    SetAnim(anim, count, layer, std::move(onFinish));
}

void CanvasObject::SetObjectSpeak(const std::string& voice, float weight) {
    ApplyLoad();
    SetSpeak(voice, weight);
}

void CanvasObject::UpdateZOrder(CanvasGroup& group, float slot) {
    const auto& children = group.Children();
    if (children.empty()) {
        return;
    }
    // Three children in a slot of 8 get a step of 2 and depths of -2, -4 and -6. Each child's own
    // children share its step of 2, so they stay short of the next sibling.
    const float step = slot / static_cast<float>(children.size() + 1);
    for (size_t k = 0; k < children.size(); ++k) {
        children[k]->SetZOrder(-static_cast<float>(k + 1) * step);
        UpdateZOrder(*children[k], step);
    }
}

PosScale CanvasObject::GetPosScale(const std::string& childId) {
    PosScale answer{.Pos = GetPos(), .Scale = GetScale()};
    if (childId.empty()) {
        return answer;
    }
    ApplyLoad();
    const PosScale own = answer;
    bool found = false;
    const std::function<void(CanvasGroup&, std::string, Vec2, float)> walk = [&](CanvasGroup& group, std::string layer,
                                                                                 Vec2 pos, float scale) {
        if (!group.Layer().empty()) {
            layer = group.Layer();
        }
        // Each level scales the child's offset by what lies above it: an object at x = 10 with
        // scale 2 puts a child at x = 5 on 20.
        const Vec2 at = group.GetPos() * scale + pos;
        const float scaled = group.GetScale() * scale;
        // The walk goes on after a match, so of several parts with this id the last one visited
        // gives the answer. Its layer is the nearest one named on the way down.
        if (group.ID() == childId) {
            answer = {.Pos = at, .Scale = scaled, .Influence = CanvasManager::State().camera.GetInfluence(layer)};
            found = true;
        }
        for (const auto& child : group.Children()) {
            walk(*child, layer, at, scaled);
        }
    };
    for (const auto& child : Children()) {
        walk(*child, {}, own.Pos, own.Scale);
    }
    return found ? answer : own;
}

}  // namespace quillora::canvas
