#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/object.h"

namespace quillora::canvas {

/// A transform of the canvas that has content in several layers at once: it mirrors its placement onto one scene
/// object per layer, made on the first content placed there, each below its parent's object of that layer.
class CanvasNode {
public:
    explicit CanvasNode(CanvasNode* parent) : m_parent(parent) {}
    CanvasNode(const CanvasNode&) = delete;
    CanvasNode& operator=(const CanvasNode&) = delete;
    virtual ~CanvasNode() = default;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name);

    Vec2 Pos() const { return {m_pos.x, m_pos.y}; }
    void SetPos(Vec2 pos);
    float Rot() const { return m_rot.z; }
    void SetRot(float degrees);
    float Scale() const { return m_scale.y; }
    void SetScale(float scale);
    float ZOrder() const { return m_pos.z; }
    void SetZOrder(float depth);
    bool Flip() const { return m_flip; }
    void SetFlip(bool flip);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    /// The local scale, with x negated when flipped.
    Vec3 LocalScale() const { return m_scale; }

    /// The node's object in that layer, made under its parent's when missing; empty when the parent has none there, or
    /// the layer does not exist.
    Handle<Object> GetOrAdd(const std::string& layer);
    /// Empty for an empty name or a layer without an object.
    Handle<Object> Get(const std::string& layer) const;
    const std::vector<std::pair<std::string, Handle<Object>>>& Layers() const { return m_layers; }

    /// Destroys every per-layer object.
    virtual void Clear();

protected:
    virtual void UpdatePos();
    virtual void UpdateScale();

    std::vector<std::pair<std::string, Handle<Object>>> m_layers;
    std::string m_name = "node";
    Vec3 m_pos{0.0f};
    Vec3 m_rot{0.0f};
    Vec3 m_scale{1.0f};
    bool m_flip = false;
    CanvasNode* m_parent;
    bool m_visible = true;
};

/// The canvas camera: pans and zooms every layer by that layer's parallax influence. Zooming is about the canvas
/// origin, the bottom left, and an influence above 1 moves a layer further but zooms it no more than 1.
class CameraNode : public CanvasNode {
public:
    CameraNode() : CanvasNode(nullptr) {}

    void SetInfluence(const std::string& layer, float influence);
    float GetInfluence(const std::string& layer) const;
    void Clear() override;

protected:
    void UpdatePos() override;
    void UpdateScale() override;

private:
    struct Child {
        Handle<Object> t;
        float k = 1.0f;
    };

    void RebuildChildren();

    std::vector<Child> m_children;
    std::vector<std::pair<std::string, float>> m_influences;
};

/// A layer of the scene: an object that one stage camera draws, scaled so that one canvas unit is one pixel of the
/// design size, with the canvas origin at the bottom left of the view.
class CanvasLayer {
public:
    CanvasLayer(std::string name, const std::string& cameraName, Object& canvasObject);

    const std::string& Name() const { return m_name; }
    const Handle<Object>& Root() const { return m_root; }
    const Handle<Camera>& GetCamera() const { return m_camera; }
    float ZOrder() const;
    void SetZOrder(float depth);

    /// Fits the layer to its camera's view of the design size.
    void UpdateTransform();
    void Destroy();

private:
    std::string m_name;
    Handle<Object> m_root;
    Handle<Camera> m_camera;
};

}  // namespace quillora::canvas
