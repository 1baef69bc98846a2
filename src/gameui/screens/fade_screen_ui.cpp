/*
 * Runs each fade as one named tween on the alpha of a single image, so that a new fade takes the
 * place of the last. The fade by named colour, the flash and the awaitable task all go through the
 * Fade that takes a Vec3. That one switches the image on, and the end of an IN fade switches it
 * off again. While the image is active, the late update keeps its anchors on the stage.
 */
#include "gameui/screens/fade_screen_ui.h"

#include "canvas/stage/camera_manager.h"
#include "platform/animation/tween.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::gameui {

void FadeScreenUI::Describe(ComponentType<FadeScreenUI>& type) {
    type.Field("fimage", &FadeScreenUI::fimage);
}
REGISTER_COMPONENT(FadeScreenUI, ui::KSUIGameWindow);

void FadeScreenUI::Init() {
    // The search includes inactive objects, so an image that the template keeps switched off is
    // found too.
    if (!fimage) {
        fimage = Owner().GetComponentInChildren<Image>(Search::IncludeInactive);
    }
    if (fimage) {
        fimage->Owner().SetActive(false);
    }
}

void FadeScreenUI::SetAlpha(float alpha) {
    if (fimage) {
        fimage->color.a = alpha;
        fimage->SetVerticesDirty();
    }
}

void FadeScreenUI::Fade(FADE_TYPE type, float seconds, Action onFinish, FADE_COLOR color) {
    Fade(type, seconds, std::move(onFinish), color == FADE_COLOR::BLACK ? Vec3(0.0f) : Vec3(1.0f));
}

void FadeScreenUI::Fade(FADE_TYPE type, float seconds, Action onFinish, Vec3 color) {
    // Without an image the action still runs, at once, so that whoever waits for it goes on.
    if (!fimage) {
        CallIfSet(onFinish);
        return;
    }
    fimage->Owner().SetActive(true);
    fimage->color = Color{color.r, color.g, color.b, 0.0f};
    // The old tween writes the same alpha, so it has to stop before the new starting value is set.
    StopTweens(Owner(), FADE_TWEEN);
    const float from = type == FADE_TYPE::IN ? 1.0f : 0.0f;
    const float to = type == FADE_TYPE::OUT ? 1.0f : 0.0f;
    SetAlpha(from);
    m_fade =
        TweenValue(*this, from, to, [this](float alpha) { SetAlpha(alpha); },
                   {.seconds = seconds, .name = FADE_TWEEN, .onComplete = [this, type, onFinish = std::move(onFinish)] {
                        // The image is hidden before the action runs, because the action may start
                        // another fade, which switches the image on again.
                        if (type == FADE_TYPE::IN && fimage) {
                            fimage->Owner().SetActive(false);
                        }
                        CallIfSet(onFinish);
                    }});
}

Routine FadeScreenUI::FadeTask(FADE_TYPE type, float seconds, FADE_COLOR color) {
    // The flag is shared because the fade's action may still hold it after this routine is gone.
    auto fading = std::make_shared<bool>(true);
    Fade(
        type, seconds, [fading] { *fading = false; }, color);
    // A fade that is replaced never runs its action; the task then ends with the fade itself, not hang.
    const Handle<FadeScreenUI> self(*this);
    // A copy, since a later fade assigns m_fade anew and this task must not wait for that one.
    const Tween fade = m_fade;
    while (*fading && self && fade.IsRunning()) {
        co_await NextFrame();
    }
}

void FadeScreenUI::Flash(Vec3 color, Action onFinish) {
    Log::Info("flash {} {} {}", color.r, color.g, color.b);
    // The second fade starts from the first one's action and carries onFinish, which therefore
    // runs after 0.15 + 0.2 seconds, or not at all if another fade cuts in.
    Fade(
        FADE_TYPE::OUT, FLASH_OUT_SECONDS,
        [this, color, onFinish = std::move(onFinish)] { Fade(FADE_TYPE::IN, FLASH_IN_SECONDS, onFinish, color); },
        color);
}

void FadeScreenUI::OnLateUpdate() {
    // Before the layout, so that a window that changed its shape is covered as it now is.
    if (!fimage || !fimage->Owner().IsActive()) {
        return;
    }
    const Handle<RectTransform> rect = fimage->Owner().GetComponent<RectTransform>();
    const Handle<RectTransform> parent = rect ? rect->ParentRect() : nullptr;
    const Handle<Canvas> canvas = fimage->Owner().GetComponentInParent<Canvas>();
    if (!parent || !canvas) {
        return;
    }
    const Rect covered = canvas->ScreenRectOf(*parent);
    const Vec2 low = covered.min;
    // At least 1 each way, so that a parent without size does not divide by zero below.
    const Vec2 across = glm::max(covered.Size(), Vec2(1.0f));
    const Rect stage = canvas::CameraManager::StageOnScreen();
    // Anchors are fractions of the parent: a stage from 200 to 800 in a parent from 0 to 1000
    // gives 0.2 and 0.8.
    const Vec2 min = glm::clamp((stage.min - low) / across, 0.0f, 1.0f);
    const Vec2 max = glm::clamp((stage.max - low) / across, 0.0f, 1.0f);
    if (rect->AnchorMin() != min || rect->AnchorMax() != max) {
        rect->SetAnchors(min, max);
    }
}

void FadeScreenUI::OnDestroy() {
    // The tween's callbacks hold a bare `this`, so it must not outlive the component.
    StopTweens(Owner(), FADE_TWEEN);
}

}  // namespace quillora::gameui
