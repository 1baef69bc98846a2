#pragma once

#include <string>

#include "foundation/scene_singleton.h"
#include "platform/media/video/video_player.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"

namespace quillora::canvas {

/// A transition through a rule texture: its material's "Rate" runs from 0 to 1 over the fade.
class RuleFader : public MaterialEffect {
public:
    static void Describe(ComponentType<RuleFader>& type);
    RuleFader();

    /// The texture argument is not used: the material carries its rule.
    void Fade(const TexturePtr& ruleTex, float time, Action cb);

    float fadeTime = 0.0f;

private:
    Routine FadeRoutine(Action cb);
};

/// The stage cameras of the story scene: backgrounds, characters and the foreground, each drawing the canvas layers
/// bound to it. It switches their colour effects, shakes the background camera, and plays full-screen videos on the
/// character camera.
class CameraManager : public SceneSingleton<CameraManager> {
public:
    enum class CAMERA_TYPE { BACKGROUND = 0, CHARACTER = 1, FOREGROUND = 2, OVERALL = 3 };
    enum class EFFECT_TYPE { NORMAL = 0, GRAY = 1, SEPIA = 2 };
    enum class CAMERA_MODE { INDIVIDUAL = 0, OVERALL = 1 };
    enum class QUAKE_TYPE { PORTRAIT = 0, HORIZONTAL = 1 };

    static constexpr CAMERA_TYPE CAMERA_TYPES[] = {CAMERA_TYPE::BACKGROUND, CAMERA_TYPE::CHARACTER,
                                                   CAMERA_TYPE::FOREGROUND, CAMERA_TYPE::OVERALL};
    /// "background", "character", "foreground", "overall".
    static std::string_view TypeName(CAMERA_TYPE type);

    static void Describe(ComponentType<CameraManager>& type);

    /// Nothing for OVERALL: it has no stage camera of its own.
    static Handle<Camera> GetCamera(CAMERA_TYPE type);
    static void EffectOn(CAMERA_TYPE cameraType, EFFECT_TYPE effectType, bool othersOff);
    static void AllEffectOff(CAMERA_TYPE type);
    /// Shakes the background camera for `duration` seconds, vertically or across.
    static void Quake(float duration, QUAKE_TYPE type, float strength);
    static void Video(const std::string& pathOrUrl);
    static void Video(VideoClipPtr clip);
    static void StopVideo();
    static void CameraOn(CAMERA_TYPE type);
    static void CameraOff(CAMERA_TYPE type);
    static void SwitchCameraMode(CAMERA_MODE mode);
    static int GetCameraLayer(CAMERA_TYPE type);
    static void RuleFade(CAMERA_TYPE cameraType, const TexturePtr& ruleTex, float time);
    /// Keeps all that the stage cameras draw inside the stage: a canvas of this design size, fitted to the height of
    /// the view. Nothing for no stage: the cameras then draw on the whole screen.
    static void FrameStage(std::optional<Vec2> designSize);
    /// Where the stage lies on the screen, in pixels from the bottom-left corner: the whole screen without a stage.
    static Rect StageOnScreen();
    /// Runs the action after that many frames, or at once for 0 or less.
    static void DelayMethod(int delayFrameCount, Action action);

    Handle<Camera> CharacterCamera;
    Handle<Camera> BackgroundCamera;
    Handle<Camera> ForegroundCamera;
    Handle<Camera> OverallCamera;
    Handle<VideoPlayer> charCamVideo;

protected:
    void OnCreate() override;

private:
    void VideoEndReached();
};

}  // namespace quillora::canvas
