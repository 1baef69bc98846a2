#pragma once

#include "platform/animation/tween.h"
#include "platform/core/math.h"
#include "platform/core/task.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Image;
}

namespace quillora::gameui {

/// A colour over the whole stage that fades the story in or out, or flashes. After a fade out it stays opaque, and
/// takes the taps, until the next fade. In a window of another shape than the stage it keeps to the stage, off the bars
/// beside it.
class FadeScreenUI : public ui::KSUIGameWindow {
public:
    /// IN goes from opaque to clear, OUT from clear to opaque.
    enum class FADE_TYPE { IN = 0, OUT = 1 };
    enum class FADE_COLOR { WHITE = 0, BLACK = 1 };
    static constexpr const char* FADE_TWEEN = "screenFade";
    static constexpr float FLASH_OUT_SECONDS = 0.15f;
    static constexpr float FLASH_IN_SECONDS = 0.2f;

    static void Describe(ComponentType<FadeScreenUI>& type);

    void Init() override;
    void SetAlpha(float alpha);
    /// Replaces a running fade, whose action then never runs.
    void Fade(FADE_TYPE type, float seconds, Action onFinish, FADE_COLOR color);
    void Fade(FADE_TYPE type, float seconds, Action onFinish, Vec3 color);
    /// Ends when the fade has.
    Routine FadeTask(FADE_TYPE type, float seconds, FADE_COLOR color);
    /// Out to the colour and back in.
    void Flash(Vec3 color, Action onFinish);
    void Flash(Action onFinish) { Flash(Vec3(1.0f), std::move(onFinish)); }

    Handle<Image> fimage;

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Tween m_fade;
};

}  // namespace quillora::gameui
