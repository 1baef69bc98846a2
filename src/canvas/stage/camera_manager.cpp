/*
 * Lets story code switch, frame, shake and fade the stage cameras, and play video on one of them,
 * through static calls. Those calls find the live manager through Instance(); without one, or with
 * an empty camera slot, they fall back to doing nothing or to a default. Colour effects and rule
 * fades are components on a camera's own object, which are enabled and disabled, never created
 * here. Work that spans frames runs as tasks: a rule fade steps its material, then hands over to
 * DelayMethod, which disables the fader a frame later.
 */
#include "canvas/stage/camera_manager.h"

#include "platform/animation/tween.h"
#include "platform/core/clock.h"
#include "platform/device/window.h"
#include "platform/scene/component_type.h"

namespace quillora::canvas {
namespace {

constexpr float CLEAR_CAMERA_DEPTH = -100.0f;

// Sets the effects of type Effect on the camera's object to `on`. With `othersOff` its remaining
// effects are disabled; without it they keep their state, so gray and sepia can be on together.
template <class Effect>
void SwitchEffects(Camera& camera, bool on, bool othersOff) {
    for (const Handle<ImageEffect>& effect :
         camera.Owner().GetComponentsInChildren<ImageEffect>(Search::IncludeInactive)) {
        // The search also returns effects of child objects. They are passed over, so a camera
        // nested below this one keeps its own look.
        if (&effect->Owner() != &camera.Owner()) {
            continue;
        }
        if (dynamic_cast<Effect*>(effect.Get())) {
            effect->SetEnabled(on);
        } else if (othersOff) {
            effect->SetEnabled(false);
        }
    }
}

}  // namespace

REGISTER_COMPONENT(RuleFader, MaterialEffect);
REGISTER_COMPONENT(CameraManager, Component);

void RuleFader::Describe(ComponentType<RuleFader>& type) {
    type.Field("fadeTime", &RuleFader::fadeTime);
}

RuleFader::RuleFader() {
    // Each fader steps its own rate.
    const MaterialPtr shared = Material::LoadResource("Materials/RuleFade");
    // A missing resource falls back to a material created by name, because FadeRoutine uses the
    // pointer without testing it.
    material = shared ? shared->Clone() : Material::Create("RuleFade");
}

void RuleFader::Fade(const TexturePtr& /*ruleTex*/, float time, Action cb) {
    // FadeRoutine reads this field again on each frame, so writing to it during a fade changes the
    // speed of that fade.
    fadeTime = time;
    StartTask(FadeRoutine(std::move(cb)));
}

Routine RuleFader::FadeRoutine(Action cb) {
    float t = 0.0f;
    // With a fadeTime of 2, the rate is 0.25 after half a second. A time of 0 or less skips the
    // loop, so nothing is divided by zero and the fade goes straight to its end.
    while (t < fadeTime) {
        material->SetFloat("Rate", t / fadeTime);
        co_await NextFrame();
        t += Clock::DeltaTime();
    }
    // The loop's last rate is below 1, so the end value is set here. The wait after it gives the
    // finished state a frame of its own before the callback runs.
    material->SetFloat("Rate", 1.0f);
    co_await NextFrame();
    if (cb) {
        cb();
    }
}

void CameraManager::Describe(ComponentType<CameraManager>& type) {
    type.Field("CharacterCamera", &CameraManager::CharacterCamera)
        .Field("BackgroundCamera", &CameraManager::BackgroundCamera)
        .Field("ForegroundCamera", &CameraManager::ForegroundCamera)
        .Field("OverallCamera", &CameraManager::OverallCamera);
}

std::string_view CameraManager::TypeName(CAMERA_TYPE type) {
    switch (type) {
        case CAMERA_TYPE::BACKGROUND:
            return "background";
        case CAMERA_TYPE::CHARACTER:
            return "character";
        case CAMERA_TYPE::FOREGROUND:
            return "foreground";
        case CAMERA_TYPE::OVERALL:
            return "overall";
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return {};
}

void CameraManager::OnCreate() {
    // A duplicate leaves before it connects to the video player or adds a camera.
    if (RemoveIfDuplicate()) {
        return;
    }
    // The player has to sit on the character camera's object. Without it charCamVideo stays empty
    // and the video calls do nothing.
    if (CharacterCamera) {
        charCamVideo = CharacterCamera->Owner().GetComponent<VideoPlayer>();
    }
    if (charCamVideo) {
        charCamVideo->loopPointReached.Connect(*this, [this] { VideoEndReached(); });
    }
    // A camera already on the manager's object is kept with its own settings.
    if (!Owner().GetComponent<Camera>()) {
        // Behind every stage camera, so that the screen shows black where nothing is drawn.
        Camera& clearing = Owner().AddComponent<Camera>();
        clearing.depth = CLEAR_CAMERA_DEPTH;
        clearing.clear = true;
        clearing.backgroundColor = Color::Black();
        // It draws no layer at all; its only work is the clearing to black.
        clearing.cullingMask = LayerMask::None();
    }
}

// An empty handle covers three cases: no manager, an unset slot, and OVERALL. Calls built on this
// one, such as CameraOn or EffectOn, therefore have no effect for OVERALL, while FrameStage and
// SwitchCameraMode reach OverallCamera directly.
Handle<Camera> CameraManager::GetCamera(CAMERA_TYPE type) {
    const Handle<CameraManager> manager = Instance();
    if (!manager) {
        return {};
    }
    switch (type) {
        case CAMERA_TYPE::BACKGROUND:
            return manager->BackgroundCamera;
        case CAMERA_TYPE::CHARACTER:
            return manager->CharacterCamera;
        case CAMERA_TYPE::FOREGROUND:
            return manager->ForegroundCamera;
        case CAMERA_TYPE::OVERALL:
            break;
    }
    return {};
}

void CameraManager::FrameStage(std::optional<Vec2> designSize) {
    const Handle<CameraManager> manager = Instance();
    if (!manager) {
        return;
    }
    for (const Handle<Camera>& camera :
         {manager->BackgroundCamera, manager->CharacterCamera, manager->ForegroundCamera, manager->OverallCamera}) {
        if (!camera) {
            continue;
        }
        // The old frame goes first, so a missing design size or one without height leaves the
        // camera unframed.
        camera->frame.reset();
        if (designSize && designSize->y > 0.0f) {
            // The frame keeps the camera's full height and takes its width from the design's
            // aspect. An orthographicSize of 5 and a 1920 by 1080 design give half extents of
            // about 8.89 by 5.
            const Vec2 half(camera->orthographicSize * designSize->x / designSize->y, camera->orthographicSize);
            camera->frame = Rect{-half, half};
        }
    }
}

Rect CameraManager::StageOnScreen() {
    const Vec2 screen = Shared<Window>().Size();
    // The background camera answers for the whole stage, as FrameStage gives each camera a frame
    // of the same aspect.
    const Handle<Camera> camera = GetCamera(CAMERA_TYPE::BACKGROUND);
    return camera ? camera->FramePixels(screen) : Rect{Vec2(0.0f), screen};
}

void CameraManager::EffectOn(CAMERA_TYPE cameraType, EFFECT_TYPE effectType, bool othersOff) {
    const Handle<Camera> camera = GetCamera(cameraType);
    if (!camera) {
        return;
    }
    switch (effectType) {
        case EFFECT_TYPE::NORMAL:
            // NORMAL means no effect at all, so `othersOff` plays no part here.
            AllEffectOff(cameraType);
            break;
        case EFFECT_TYPE::GRAY:
            SwitchEffects<GrayscaleEffect>(*camera, true, othersOff);
            break;
        case EFFECT_TYPE::SEPIA:
            SwitchEffects<SepiaEffect>(*camera, true, othersOff);
            break;
    }
}

void CameraManager::AllEffectOff(CAMERA_TYPE type) {
    if (const Handle<Camera> camera = GetCamera(type)) {
        // Each effect found matches the base type ImageEffect, so all of them go off and the last
        // argument never matters.
        SwitchEffects<ImageEffect>(*camera, false, false);
    }
}

void CameraManager::Quake(float duration, QUAKE_TYPE type, float strength) {
    const Handle<Camera> camera = GetCamera(CAMERA_TYPE::BACKGROUND);
    if (!camera) {
        return;
    }
    // A strength of 0.3 gives (0, 0.3, 0) for PORTRAIT and (0.3, 0, 0) for HORIZONTAL. Other
    // values give no movement.
    const Vec3 amount = type == QUAKE_TYPE::PORTRAIT     ? Vec3(0.0f, strength, 0.0f)
                        : type == QUAKE_TYPE::HORIZONTAL ? Vec3(strength, 0.0f, 0.0f)
                                                         : Vec3(0.0f);
    ShakePosition(camera->Owner(), amount, {.seconds = duration, .ease = Ease::Linear});
}

void CameraManager::Video(const std::string& pathOrUrl) {
    const Handle<CameraManager> manager = Instance();
    if (!manager || !manager->charCamVideo) {
        return;
    }
    VideoPlayer& player = *manager->charCamVideo;
    if (player.IsPlaying()) {
        player.Stop();
    }
    // The clip is removed before the address is set, so a clip from an earlier call does not
    // remain as a second source.
    player.SetClip(nullptr);
    player.SetUrl(pathOrUrl);
    player.Play();
}

void CameraManager::Video(VideoClipPtr clip) {
    const Handle<CameraManager> manager = Instance();
    if (!manager || !manager->charCamVideo) {
        return;
    }
    manager->charCamVideo->SetClip(std::move(clip));
    // Unlike the overload for an address, this one does not stop a running player: the clip is
    // changed under it, and Play is called only when nothing is playing.
    if (!manager->charCamVideo->IsPlaying()) {
        manager->charCamVideo->Play();
    }
}

void CameraManager::StopVideo() {
    const Handle<CameraManager> manager = Instance();
    if (manager && manager->charCamVideo && manager->charCamVideo->IsPlaying()) {
        manager->charCamVideo->Stop();
    }
}

// Runs when playback reaches its loop point, so a player set to loop stops after one pass.
void CameraManager::VideoEndReached() {
    if (charCamVideo) {
        charCamVideo->Stop();
    }
}

void CameraManager::CameraOn(CAMERA_TYPE type) {
    if (const Handle<Camera> camera = GetCamera(type)) {
        camera->SetEnabled(true);
    }
}

void CameraManager::CameraOff(CAMERA_TYPE type) {
    if (const Handle<Camera> camera = GetCamera(type)) {
        camera->SetEnabled(false);
    }
}

// Either the three stage cameras draw or the overall one does. The switch writes every camera that
// is set, and so overrides earlier CameraOn and CameraOff calls.
void CameraManager::SwitchCameraMode(CAMERA_MODE mode) {
    const Handle<CameraManager> manager = Instance();
    if (!manager) {
        return;
    }
    const bool individual = mode == CAMERA_MODE::INDIVIDUAL;
    for (const Handle<Camera>& camera :
         {manager->CharacterCamera, manager->BackgroundCamera, manager->ForegroundCamera}) {
        if (camera) {
            camera->SetEnabled(individual);
        }
    }
    if (manager->OverallCamera) {
        manager->OverallCamera->SetEnabled(!individual);
    }
}

int CameraManager::GetCameraLayer(CAMERA_TYPE type) {
    const Handle<Camera> camera = GetCamera(type);
    // Layer 1 is the answer for OVERALL and for a camera that is not set.
    return camera ? camera->Owner().Layer() : 1;
}

void CameraManager::RuleFade(CAMERA_TYPE cameraType, const TexturePtr& ruleTex, float time) {
    const Handle<Camera> camera = GetCamera(cameraType);
    const Handle<RuleFader> fader = camera ? camera->Owner().GetComponent<RuleFader>() : Handle<RuleFader>();
    if (!fader) {
        return;
    }
    fader->SetEnabled(true);
    // The fader is disabled one frame after the fade reports its end. Its handle is tested again
    // then, because the object may have gone in the meantime.
    fader->Fade(ruleTex, time, fader->Guard([fader] {
        DelayMethod(1, [fader] {
            if (fader) {
                fader->SetEnabled(false);
            }
        });
    }));
}

void CameraManager::DelayMethod(int delayFrameCount, Action action) {
    const Handle<CameraManager> manager = Instance();
    // Without a manager there is nothing to run the task on, so the action runs at once instead of
    // being lost.
    if (delayFrameCount <= 0 || !manager) {
        if (action) {
            action();
        }
        return;
    }
    manager->StartTask([delayFrameCount, action = std::move(action)]() -> Routine {
        for (int frame = 0; frame < delayFrameCount; ++frame) {
            co_await NextFrame();
        }
        if (action) {
            action();
        }
    });
}

}  // namespace quillora::canvas
