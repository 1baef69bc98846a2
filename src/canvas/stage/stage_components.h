#pragma once

#include <string>
#include <vector>

#include "platform/media/sound/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/scene/template.h"

// Small components that scenes and templates carry: a sprite fitted to the screen, sparks where the screen is
// touched, and the receiver of animation clips' events.
namespace quillora::canvas {

/// Fits its object's sprite to the main camera's view.
class ScreenFit : public Component {
public:
    enum class FitType { NOBORDER = 0, EXACTFIT = 1, SHOWALL = 2, WIDTHFIT = 3, HEIGHTFIT = 4 };
    enum class X_Pivot { CENTER = 0, RIGHT = 1, LEFT = 2 };
    enum class Y_Pivot { CENTER = 0, BOTTOM = 1, TOP = 2 };

    static void Describe(ComponentType<ScreenFit>& type);

    void Fit();
    /// Takes the sprite away from the renderer.
    void Clear();

    FitType Type = FitType::NOBORDER;
    X_Pivot xPivot = X_Pivot::CENTER;
    Y_Pivot yPivot = Y_Pivot::CENTER;

protected:
    void OnCreate() override { Fit(); }

private:
    Handle<SpriteRenderer> m_renderer;
};

/// Throws out a particle template where the pointer goes down, and removes it after its particles' lifetime.
class TouchParticles : public Component {
public:
    static void Describe(ComponentType<TouchParticles>& type);

    /// The camera through which the screen is seen; without one nothing is thrown.
    Handle<Camera> myCanvas;
    std::shared_ptr<Template> particlesAsset;

protected:
    void OnUpdate() override;
};

/// Receives the events of animation clips: messages to other objects, and sound effects played several times.
class AnimationEvents : public Component {
public:
    static void Describe(ComponentType<AnimationEvents>& type);

    /// "object;method;parameter", the last two optional.
    void CallFunc(std::string_view data);
    /// "clip;count;interval", the count and interval 1 when missing. Raises an Error for one that is not a number.
    void PlaySound(std::string_view data);
    Routine PlaySound(AudioClipPtr clip, int amount, float secsInterval);

    std::vector<AudioClipPtr> SFXs;

protected:
    void OnCreate() override;

private:
    Handle<AudioSource> audioSource;
};

}  // namespace quillora::canvas
