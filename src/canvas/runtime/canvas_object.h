#pragma once

#include <map>
#include <optional>
#include <string>

#include "canvas/runtime/canvas_group.h"

namespace quillora::canvas {

/// Where a canvas object, or a part of one, stands.
struct PosScale {
    Vec2 Pos{0.0f};
    float Scale = 1.0f;
    float Influence = 1.0f;
};

/// One named thing on the canvas, made from a top-level scene node. Its string variables choose what its node kinds
/// show; a change of them rebuilds it at the next load. Its effect, tint and pending animation are applied again
/// after every rebuild.
class CanvasObject : public CanvasGroup {
public:
    CanvasObject();

    void Init(const std::string& name, SceneNodePtr desc);
    const std::string& ObjectName() const { return Node().Name(); }
    /// The id of the scene node it was made from.
    const std::string& Type() const { return m_type; }

    void SetVar(const std::string& name, std::optional<std::string> value);
    std::optional<std::string> GetVar(const std::string& name) const;
    bool NeedsLoad() const { return m_needLoad; }

    void ApplyLoad();
    /// "greyscale", "sepia", or anything else for the plain look.
    void SetEffect(const std::string& effectName);
    void SetObjectColor(const Color& color);
    /// Played at once unless a load is pending, and once more after the next load.
    void SetObjectAnim(const std::string& anim, const std::string& part);
    void SetObjectAnim(const std::string& anim, int count, int layer, Action onFinish);
    void SetObjectSpeak(const std::string& voice, float weight);

    /// Spreads the children's depths between this object's and the next one's: later children in front.
    static void UpdateZOrder(CanvasGroup& group, float slot);
    PosScale GetPosScale(const std::string& childId);

private:
    std::string m_type;
    std::optional<std::map<std::string, std::optional<std::string>>> m_vars;
    bool m_needLoad = false;
    MaterialPtr m_material;
    std::optional<std::string> m_animation;
    std::string m_animationPart;
    Color m_color;
};

}  // namespace quillora::canvas
