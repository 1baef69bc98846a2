#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/components/renderer.h"
#include "platform/skeletal/dragonbones/armature.h"
#include "platform/skeletal/spine/skeleton.h"

namespace quillora::canvas {

/// Draws a skeletal figure, one canvas unit to a pixel of its atlas, and moves it on by the frame's time. The pose is
/// made once a frame, after everything that steers the figure has run, and all its slots are drawn together.
class FigureRenderer : public Renderer {
public:
    using Listener = std::function<void(const skeletal::AnimationEvent&)>;

    void Draw(DrawList& list) override;

    /// The texture of each atlas page; a page without one is not drawn.
    std::vector<TexturePtr> pages;
    /// Hears every event of the figure, after the frame's pose is made. It may destroy the figure.
    Listener listener;

    /// Makes the pose now, for a change that must show before the next frame.
    void Refresh();

protected:
    void SetPlayer(std::unique_ptr<skeletal::Player> player) { m_player = std::move(player); }
    skeletal::Player& Player() const { return *m_player; }

    void OnLateUpdate() override;

private:
    /// The material for a run whose slots add a colour offset: a copy of the shared one that carries it.
    MaterialPtr OffsetMaterial(Vec4 offset);

    std::unique_ptr<skeletal::Player> m_player;
    skeletal::TriangleList m_triangles;
    /// Copies of the shared material by colour offset, made for the material they were copied from.
    std::vector<std::pair<Vec4, MaterialPtr>> m_offsetMaterials;
    MaterialPtr m_offsetBase;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
};

/// A DragonBones armature on the canvas.
class DragonBonesFigure : public FigureRenderer {
public:
    void Load(std::unique_ptr<skeletal::dragonbones::Armature> armature) { SetPlayer(std::move(armature)); }
    skeletal::dragonbones::Armature& Armature() const {
        return static_cast<skeletal::dragonbones::Armature&>(Player());
    }
    void Advance(float seconds);
};

/// A Spine skeleton on the canvas.
class SpineFigure : public FigureRenderer {
public:
    void Load(std::unique_ptr<skeletal::spine::Skeleton> skeleton) { SetPlayer(std::move(skeleton)); }
    skeletal::spine::Skeleton& Skeleton() const { return static_cast<skeletal::spine::Skeleton&>(Player()); }
};

}  // namespace quillora::canvas
