/*
 * Keeps one placement per node and mirrors it onto a scene object in each layer. Setters store a
 * value and then push it to the objects that exist, while GetOrAdd copies the stored values onto
 * an object made later, so either order of calls ends in the same placement. Objects are made by
 * climbing the parent chain; a node without a parent hangs its objects below the root of the
 * CanvasLayer, which converts design pixels to camera units. CameraNode replaces the pushing of
 * position and scale with one weighted per layer.
 */
#include "canvas/runtime/canvas_node.h"

#include <algorithm>

#include "canvas/runtime/canvas_manager.h"
#include "canvas/stage/camera_manager.h"

namespace quillora::canvas {
namespace {

/// Puts the child at its parent's origin, unscaled and unturned, and in the parent's render layer with all below it.
void AddChild(Object& parent, Object& child) {
    child.SetParent(parent);
    child.SetLocalPosition(Vec3(0.0f));
    child.SetLocalScale(Vec3(1.0f));
    child.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (const Handle<Object>& below : child.Subtree()) {
        below->SetLayer(parent.Layer());
    }
}

}  // namespace

void CanvasNode::SetName(std::string name) {
    m_name = std::move(name);
    for (const auto& [layer, object] : m_layers) {
        if (object) {
            object->SetName(m_name);
        }
    }
}

void CanvasNode::SetPos(Vec2 pos) {
    m_pos.x = pos.x;
    m_pos.y = pos.y;
    UpdatePos();
}

// Does not go through a virtual as position and scale do, so a CameraNode turns all its layers by
// the same angle, whatever their influence.
void CanvasNode::SetRot(float degrees) {
    m_rot.z = degrees;
    for (const auto& [layer, object] : m_layers) {
        if (object) {
            object->SetLocalEulerAngles(m_rot);
        }
    }
}

void CanvasNode::SetScale(float scale) {
    // y keeps the scale as it was set and UpdateScale derives x from it, so Scale() is the same
    // before and after a flip: 2 flipped gives x = -2 and y = 2.
    m_scale.y = scale;
    UpdateScale();
}

void CanvasNode::SetZOrder(float depth) {
    m_pos.z = depth;
    UpdatePos();
}

void CanvasNode::SetFlip(bool flip) {
    m_flip = flip;
    UpdateScale();
}

void CanvasNode::SetVisible(bool visible) {
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    for (const auto& [layer, object] : m_layers) {
        if (object) {
            object->SetActive(visible);
        }
    }
}

void CanvasNode::UpdatePos() {
    for (const auto& [layer, object] : m_layers) {
        if (object) {
            object->SetLocalPosition(m_pos);
        }
    }
}

void CanvasNode::UpdateScale() {
    m_scale.z = 1.0f;
    m_scale.x = m_flip ? -m_scale.y : m_scale.y;
    for (const auto& [layer, object] : m_layers) {
        if (object) {
            object->SetLocalScale(m_scale);
        }
    }
}

Handle<Object> CanvasNode::Get(const std::string& layer) const {
    if (layer.empty()) {
        return {};
    }
    const auto found = std::ranges::find(m_layers, layer, &std::pair<std::string, Handle<Object>>::first);
    return found == m_layers.end() ? Handle<Object>() : found->second;
}

Handle<Object> CanvasNode::GetOrAdd(const std::string& layer) {
    if (layer.empty()) {
        return {};
    }
    if (Handle<Object> existing = Get(layer)) {
        return existing;
    }
    Handle<Object> parent;
    // The request climbs to the node without a parent, which looks the layer up. One call can
    // therefore make objects all along the chain, and an unknown layer comes back empty through
    // each level with nothing made.
    if (m_parent) {
        parent = m_parent->GetOrAdd(layer);
    } else if (CanvasLayer* canvasLayer = CanvasManager::GetLayer(layer)) {
        parent = canvasLayer->Root();
    }
    if (!parent) {
        return {};
    }
    Object& object = Object::Create(m_name, parent);
    // AddChild resets the transform, so the stored placement has to be applied after it.
    AddChild(*parent, object);
    object.SetActive(m_visible);
    object.SetLocalPosition(m_pos);
    object.SetLocalEulerAngles(m_rot);
    object.SetLocalScale(m_scale);
    // An entry whose object is gone can still be listed here. It must go, or Get would find it
    // before the new one.
    std::erase_if(m_layers, [&](const auto& entry) { return entry.first == layer; });
    m_layers.emplace_back(layer, object);
    return object;
}

void CanvasNode::Clear() {
    for (const auto& [layer, object] : m_layers) {
        if (object) {
            Destroy(object);
        }
    }
    // The stored placement stays, so a later GetOrAdd puts new objects where the old ones stood.
    m_layers.clear();
}

void CameraNode::SetInfluence(const std::string& layer, float influence) {
    if (!GetOrAdd(layer)) {
        return;
    }
    std::erase_if(m_influences, [&](const auto& entry) { return entry.first == layer; });
    m_influences.emplace_back(layer, influence);
    // Covers all the node's layers, not just this one; those never given an influence count as 1.
    RebuildChildren();
}

float CameraNode::GetInfluence(const std::string& layer) const {
    const auto found = std::ranges::find(m_influences, layer, &std::pair<std::string, float>::first);
    return layer.empty() || found == m_influences.end() ? 1.0f : found->second;
}

void CameraNode::RebuildChildren() {
    m_children.clear();
    for (const auto& [layer, object] : m_layers) {
        m_children.push_back({object, GetInfluence(layer)});
    }
    UpdatePos();
    UpdateScale();
}

void CameraNode::UpdatePos() {
    for (const Child& child : m_children) {
        if (child.t) {
            // Depth is not weighted, so parallax cannot reorder layers. At position (100, 40), an
            // influence of 0.5 gives (50, 20).
            child.t->SetLocalPosition({m_pos.x * child.k, m_pos.y * child.k, m_pos.z});
        }
    }
}

void CameraNode::UpdateScale() {
    const float scale = m_scale.y;
    for (const Child& child : m_children) {
        if (child.t) {
            // The influence blends between no zoom and full zoom: at a scale of 2, an influence of
            // 0.25 gives 1.25, while 1.5 is clamped to 1 and gives 2.
            const float layerScale = 1.0f + (scale - 1.0f) * std::clamp(child.k, 0.0f, 1.0f);
            child.t->SetLocalScale({layerScale, layerScale, 1.0f});
        }
    }
}

void CameraNode::Clear() {
    CanvasNode::Clear();
    m_children.clear();
}

CanvasLayer::CanvasLayer(std::string name, const std::string& cameraName, Object& canvasObject)
    : m_name(std::move(name)) {
    Object& root = Object::Create("layer<" + m_name + ">", canvasObject);
    m_root = root;
    const CameraManager::CAMERA_TYPE type = cameraName == "background"  ? CameraManager::CAMERA_TYPE::BACKGROUND
                                            : cameraName == "character" ? CameraManager::CAMERA_TYPE::CHARACTER
                                                                        : CameraManager::CAMERA_TYPE::FOREGROUND;
    m_camera = CameraManager::GetCamera(type);
    // Objects added below this root take over its render layer, so this choice decides it for the
    // layer's whole content.
    root.SetLayer(m_camera ? m_camera->Owner().Layer() : 1);
    UpdateTransform();
}

float CanvasLayer::ZOrder() const {
    return m_root ? m_root->LocalPosition().z : 0.0f;
}

void CanvasLayer::SetZOrder(float depth) {
    if (m_root) {
        Vec3 position = m_root->LocalPosition();
        position.z = depth;
        m_root->SetLocalPosition(position);
    }
}

void CanvasLayer::UpdateTransform() {
    const int width = CanvasManager::State().width;
    const int height = CanvasManager::State().height;
    if (!m_camera || !m_root || height == 0) {
        return;
    }
    // An orthographic camera sees twice its orthographicSize in height. With a size of 5 and a
    // design of 1600 by 1000, k is 0.01 and the root moves to (-8, -5), the bottom left corner;
    // its depth is kept.
    const float k = 2.0f * m_camera->orthographicSize / static_cast<float>(height);
    m_root->SetLocalScale({k, k, 1.0f});
    m_root->SetLocalPosition(
        {-k / 2.0f * static_cast<float>(width), -k / 2.0f * static_cast<float>(height), m_root->LocalPosition().z});
}

void CanvasLayer::Destroy() {
    if (m_root) {
        // Qualified because the member function of the same name hides the free one here.
        quillora::Destroy(m_root);
    }
}

}  // namespace quillora::canvas
