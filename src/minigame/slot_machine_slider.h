#pragma once

#include <string>

#include "platform/animation/tween.h"
#include "platform/core/task.h"
#include "platform/media/sound/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/widgets/pointer_events.h"

namespace quillora::inline platform {
class Button;
class ParticleSystem;
class RectTransform;
class Texture;
class VerticalLayoutGroup;
using TexturePtr = std::shared_ptr<Texture>;
}  // namespace quillora::inline platform

namespace quillora::minigame {

/// Remembers whether a pointer is pressed on, or hovering over, its object.
class PointerListener : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler {
public:
    static void Describe(ComponentType<PointerListener>& type);

    void OnPointerDown(PointerEvent&) override { Pressed = true; }
    void OnPointerUp(PointerEvent&) override { Pressed = false; }
    void OnPointerEnter(PointerEvent&) override { Hover = true; }
    void OnPointerExit(PointerEvent&) override { Hover = false; }

    bool Pressed = false;
    bool Hover = false;
};

namespace LayoutRectEx {
/// The width and height of a layout rectangle.
Vec2 getSize(const RectTransform& rect);
}  // namespace LayoutRectEx

/// One reel: a vertical strip of icons in a masked window. It scrolls downwards in a loop until it is pushed, then
/// jumps to the slot it was sent to and lands with a punch, sounds and particles.
///
/// The strip hangs from its bottom edge, so slot k (counted from 1 at the bottom) shows child (count - k) in the
/// window's centre. The machine adds the first three icons again at the end: the strip then wraps without a seam.
class SlotMachineSlider : public Component {
public:
    static void Describe(ComponentType<SlotMachineSlider>& type);

    static constexpr float DEFAULT_SPEED = 800.0f;
    static constexpr float PUSH_PUNCH = 5.0f;
    static constexpr int PUSH_PARTICLES = 10;
    static constexpr float ICON_PUNCH = 1.5f;
    static constexpr float ICON_PUNCH_SECONDS = 0.75f;

    void ClearIcons();
    void AddIcon(const TexturePtr& texture);
    void RefreshMinMaxVals();
    void SetRandomSlot();
    /// Sends the reel to the first strip icon of that name; a name not on the strip leaves the reel idle.
    void GoToTex(const std::string& name);
    void GoToSlot(int slot);

    float pos() const;
    void pos(float value);
    float slotSize() const;
    float getSlotPos(int slot) const;
    Handle<Object> getSlotIcon(int slot) const;
    /// The target slot's position, one period lower when it lies above the strip, so the strip keeps falling.
    float getTargetPos() const;
    int ChildCount() const;
    /// The slot whose icon is in the window when the strip stands at `slot`: the slot itself, or its repeat.
    int ShownSlot(int slot) const;
    /// The icon in the window once the reel has landed.
    Handle<Object> ShownIcon() const;

    void Stop();
    static void PlaySfx(const AudioClipPtr& clip);
    Tween DoCycle(float targetPos, bool loop, Ease ease, Action oncomplete, float speed);
    void clearIconsEffects();
    void iconStopEffect(int slot, bool showBright);
    void ValidateStopEffect(int slot);
    void OnComplete() {}

    float maxValue = 0.0f;
    float minValue = 0.0f;
    float defaultSpeed = DEFAULT_SPEED;
    bool runing = false;
    bool pushed = false;
    RoutineHandle mainTask;
    Handle<ParticleSystem> touchParticles;
    Handle<VerticalLayoutGroup> iconsListCont;
    AudioClipPtr SFX_OnStop;
    AudioClipPtr SFX_OnPush;
    int targetSlot = 1;
    float publicPos = 0.0f;
    Handle<Object> iconsList;
    Handle<Button> btn;
    Handle<PointerListener> btnPointerListener;

protected:
    void OnCreate() override;

private:
    Routine MainTask();
    float Period() const { return maxValue - minValue; }
    /// The landed icon of another reel of the same machine, by sibling index.
    static Handle<SlotMachineSlider> Sibling(const SlotMachineSlider& reel, int index);
};

}  // namespace quillora::minigame
