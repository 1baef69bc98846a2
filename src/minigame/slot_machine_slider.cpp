/*
 * Builds one reel as a vertical strip of icons and moves it: the strip spins downwards in a loop
 * until the reel is pushed, jumps to its target, bounces and lights up matching neighbours. Slots
 * are counted from the end of the strip, and the position setter wraps the strip between two
 * bounds one period apart. The icons must therefore be added and RefreshMinMaxVals called before
 * the strip is positioned. SlotMachine starts a spin through GoToTex, sets pushed to stop it and
 * watches runing to learn when it is over.
 */
#include "minigame/slot_machine_slider.h"

#include <cmath>

#include "content/audio/audio_manager.h"
#include "minigame/slot_machine.h"
#include "platform/core/random.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/texture/texture.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/layout_group.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::minigame {

void PointerListener::Describe(ComponentType<PointerListener>& type) {
    type.Field("Pressed", &PointerListener::Pressed).Field("Hover", &PointerListener::Hover);
}
REGISTER_COMPONENT(PointerListener, Component);

Vec2 LayoutRectEx::getSize(const RectTransform& rect) {
    return rect.LocalRect().Size();
}

void SlotMachineSlider::Describe(ComponentType<SlotMachineSlider>& type) {
    type.Field("defaultSpeed", &SlotMachineSlider::defaultSpeed)
        .Field("SFX_OnStop", &SlotMachineSlider::SFX_OnStop)
        .Field("SFX_OnPush", &SlotMachineSlider::SFX_OnPush)
        .Method("OnComplete", &SlotMachineSlider::OnComplete);
}
REGISTER_COMPONENT(SlotMachineSlider, Component);

void SlotMachineSlider::OnCreate() {
    btn = Owner().GetComponentInChildren<Button>(Search::IncludeInactive);
    // The strip may be missing, so the methods that use it test it or the child count first.
    iconsList = Owner().FindByName("Icons");
    if (iconsList) {
        iconsListCont = iconsList->GetComponent<VerticalLayoutGroup>();
    }
    if (btn) {
        btnPointerListener = btn->Owner().AddComponent<PointerListener>();
    }
    if (const Handle<Object> particles = Owner().FindByName("TouchParticles")) {
        touchParticles = particles->GetComponent<ParticleSystem>();
    }
}

void SlotMachineSlider::ClearIcons() {
    if (!iconsList) {
        return;
    }
    // This goes backwards because removing a child shifts the ones after it. The removal is
    // immediate, so that the icons added next are the only ones counted.
    for (int i = iconsList->ChildCount() - 1; i >= 0; --i) {
        DestroyImmediate(Handle<Object>(iconsList->ChildAt(i)));
    }
}

void SlotMachineSlider::AddIcon(const TexturePtr& texture) {
    if (!iconsList || !texture) {
        return;
    }
    // The texture's name becomes the object's name, by which GoToTex finds an icon and
    // ValidateStopEffect compares reels.
    Object& icon = Object::Create(texture->Name(), iconsList);
    RectTransform& rect = icon.AddComponent<RectTransform>();
    // Every icon is as wide as the strip, and as tall as its picture's proportions make it.
    if (const Handle<RectTransform> strip = iconsList->GetComponent<RectTransform>(); strip && texture->Width() > 0) {
        const float width = LayoutRectEx::getSize(*strip).x;
        rect.SetSizeDelta(
            {width, width * static_cast<float>(texture->Height()) / static_cast<float>(texture->Width())});
    }
    Image& image = icon.AddComponent<Image>();
    image.sprite = Sprite::Create(texture, Vec2(0.5f), Sprite::DEFAULT_PIXELS_PER_UNIT);
    image.preserveAspect = true;
    icon.SetLocalScale(Vec3(1.0f));
    icon.SetLocalPosition(Vec3(0.0f));
}

int SlotMachineSlider::ChildCount() const {
    return iconsList ? iconsList->ChildCount() : 0;
}

float SlotMachineSlider::slotSize() const {
    if (ChildCount() == 0) {
        return 0.0f;
    }
    // The icons were maybe added in this very frame: lay the strip out before measuring it.
    if (const Handle<RectTransform> strip = iconsList->GetComponent<RectTransform>()) {
        LayoutRebuilder::ForceRebuild(*strip);
    }
    const Handle<RectTransform> first = iconsList->ChildAt(0).GetComponent<RectTransform>();
    const float spacing = iconsListCont ? iconsListCont->spacing : 0.0f;
    // The first icon stands for all of them, so the icons need the same proportions for the slots
    // to line up. An icon 100 high with a spacing of 10 gives 110.
    return (first ? LayoutRectEx::getSize(*first).y : 0.0f) + spacing;
}

float SlotMachineSlider::getSlotPos(int slot) const {
    const float size = slotSize();
    const float spacing = iconsListCont ? iconsListCont->spacing : 0.0f;
    // With a slot size of 110 and a spacing of 10, slot 2 lies at -160 and slot 6 at -600. Higher
    // slots lie further down.
    return -(size * static_cast<float>(slot) - size / 2.0f - spacing / 2.0f);
}

Handle<Object> SlotMachineSlider::getSlotIcon(int slot) const {
    const int count = ChildCount();
    // With 7 children, slot 6 is child 1 and slot 3 is child 4. Slot 2 would be child 5, the
    // repeat of child 1, so the first copy is used instead.
    const int index = slot == 2 ? 1 : count - slot;
    if (index < 0 || index >= count) {
        return {};
    }
    return Handle<Object>(iconsList->ChildAt(index));
}

void SlotMachineSlider::RefreshMinMaxVals() {
    // With 7 children of size 110 and spacing 10, the bounds are -160 and -600. They are 440
    // apart, the length of the 4 different icons without the three repeats.
    maxValue = getSlotPos(2);
    minValue = getSlotPos(ChildCount() - 1);
}

void SlotMachineSlider::SetRandomSlot() {
    // With 7 children this draws slots 2 to 5. Slot 6 shows the same icon as slot 2 and is left
    // out, so no icon has a double chance.
    pos(getSlotPos(RandomInt(2, ChildCount() - 1)));
}

float SlotMachineSlider::pos() const {
    return iconsList ? iconsList->LocalPosition().y : 0.0f;
}

void SlotMachineSlider::pos(float value) {
    if (!iconsList) {
        return;
    }
    // Values are wrapped by one period at most: with bounds -160 and -600, a value of -620 becomes
    // -180. A value further outside than one period would stay outside.
    const float period = std::abs(std::abs(maxValue) - std::abs(minValue));
    if (value < minValue) {
        value += period;
    } else if (value > maxValue) {
        value -= period;
    }
    if (const Handle<RectTransform> rect = iconsList->GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, value});
    }
    const Vec3 local = iconsList->LocalPosition();
    // The local y is written last, because the getter reads it and all later moves start from it.
    iconsList->SetLocalPosition({local.x, value, local.z});
}

float SlotMachineSlider::getTargetPos() const {
    const float target = getSlotPos(targetSlot);
    // The target is never above the present position, in keeping with the downward spin. From
    // -500, a target of -270 with a period of 440 becomes -710, which the setter wraps back to
    // -270.
    return target > pos() ? target - Period() : target;
}

void SlotMachineSlider::GoToTex(const std::string& name) {
    const int count = ChildCount();
    for (int i = 0; i <= count - 3; ++i) {
        // The first match wins, so a repeated icon is found in its first copy: child 1 of 7 gives
        // slot 6. If no name matches, the reel does not start.
        if (iconsList->ChildAt(i).Name() == name) {
            GoToSlot(count - i);
            return;
        }
    }
}

void SlotMachineSlider::GoToSlot(int slot) {
    // The target is set before the task starts, because MainTask and the comparison with the
    // neighbours read it. A spin still in progress is stopped first, so two tasks never move one
    // strip.
    targetSlot = slot;
    mainTask.Stop();
    mainTask = StartRoutine(MainTask());
}

void SlotMachineSlider::Stop() {
    // This ends the tweens below the reel, such as the endless cycle, but not mainTask itself.
    StopTweensBelow(Owner());
}

void SlotMachineSlider::PlaySfx(const AudioClipPtr& clip) {
    if (clip) {
        content::AudioManager::Play(clip, "sfx", content::AudioManager::PlayMode::ONCE,
                                    content::AudioManager::GroupType::Master);
    }
}

Tween SlotMachineSlider::DoCycle(float targetPos, bool loop, Ease ease, Action oncomplete, float speed) {
    if (!iconsList) {
        return {};
    }
    // Each step goes through the position setter, so a tween may run past the lower bound and
    // still show a valid part of the strip.
    return TweenValue(*iconsList, pos(), targetPos,
                      [self = Handle<SlotMachineSlider>(*this)](float value) {
                          if (self) {
                              self->pos(value);
                          }
                      },
                      {.speed = speed > 0.0f ? speed : 0.0f,
                       .ease = ease,
                       .loop = loop,
                       .onComplete = oncomplete ? std::move(oncomplete) : Action([] {})});
}

Routine SlotMachineSlider::MainTask() {
    // This must be set from the start, because SlotMachine waits on it and accepts pushes just for
    // running reels.
    runing = true;
    Stop();
    co_await EndOfFrame();
    clearIconsEffects();
    // The cycle covers exactly one period, so its end looks like its beginning and the loop shows
    // no jump.
    DoCycle(pos() - Period(), true, Ease::Linear, {}, defaultSpeed);
    co_await Until([this] { return pushed; });

    PlaySfx(SFX_OnPush);
    if (touchParticles) {
        touchParticles->Emit(PUSH_PARTICLES);
    }
    Stop();
    co_await EndOfFrame();

    // The strip is placed on the target at once, without slowing down; the bounce below covers the
    // jump.
    pos(getTargetPos());
    if (!iconsList) {
        // Without the strip no bounce would clear the flags, and SlotMachine would wait for this
        // reel for ever.
        runing = false;
        pushed = false;
        co_return;
    }
    // The strip bounces inside its window, for the tween's default length; the reel itself stays put.
    TweenOwner strip(*iconsList);
    // The tween moves the strip, but its end callback uses the reel, so the reel is named as its
    // life.
    strip.life = Handle<Tracked>(*this);
    PunchPosition(strip, Vec3(0.0f, PUSH_PUNCH, 0.0f), {.onComplete = [this] {
                      PlaySfx(SFX_OnStop);
                      ValidateStopEffect(targetSlot);
                      // The flags are cleared after the bounce and the matching, so the win effect
                      // cannot start before the last reel has finished.
                      runing = false;
                      pushed = false;
                  }});
}

void SlotMachineSlider::clearIconsEffects() {
    if (!iconsList) {
        return;
    }
    // Undoes the glow of the last spin, and also the scale, which a punch stopped halfway could
    // leave changed.
    for (const Handle<Image>& image : iconsList->GetComponentsInChildren<Image>(Search::IncludeInactive)) {
        image->material = nullptr;
        image->SetVerticesDirty();
        image->Owner().SetLocalScale(Vec3(1.0f));
    }
}

int SlotMachineSlider::ShownSlot(int slot) const {
    // A slot past either bound is drawn by its copy one period away, which is where the strip really stops.
    float position = getSlotPos(slot);
    const float period = Period();
    // The half unit absorbs rounding, so a slot exactly on a bound is not moved.
    if (position < minValue - 0.5f) {
        position += period;
    } else if (position > maxValue + 0.5f) {
        position -= period;
    }
    const float size = slotSize();
    const float spacing = iconsListCont ? iconsListCont->spacing : 0.0f;
    // This is the reverse of getSlotPos. With 7 children, slot 7 lies at -710, wraps to -270 and
    // comes out as slot 3, which holds the same icon.
    return size > 0.0f ? static_cast<int>(std::lround((-position + size / 2.0f + spacing / 2.0f) / size)) : slot;
}

Handle<Object> SlotMachineSlider::ShownIcon() const {
    return getSlotIcon(ShownSlot(targetSlot));
}

void SlotMachineSlider::iconStopEffect(int slot, bool showBright) {
    const Handle<Object> icon = getSlotIcon(ShownSlot(slot));
    if (!icon) {
        return;
    }
    // Every stopping icon gets the punch, while the glow below is kept for matches.
    PunchScale(*icon, Vec3(ICON_PUNCH, ICON_PUNCH, 0.0f), {.seconds = ICON_PUNCH_SECONDS});
    const Handle<SlotMachine> machine = SlotMachine::Instance();
    if (showBright && machine && machine->GlowMaterial) {
        if (const Handle<Image> image = icon->GetComponent<Image>()) {
            image->material = machine->GlowMaterial;
            image->SetVerticesDirty();
        }
    }
}

Handle<SlotMachineSlider> SlotMachineSlider::Sibling(const SlotMachineSlider& reel, int index) {
    const Handle<Object> parent = reel.Owner().Parent();
    if (!parent || index < 0 || index >= parent->ChildCount()) {
        return {};
    }
    // Neighbours are found by their order under the common parent, so other objects placed between
    // the reels would break the matching.
    return parent->ChildAt(index).GetComponent<SlotMachineSlider>();
}

void SlotMachineSlider::ValidateStopEffect(int slot) {
    // Each reel has its own icon order, so neighbours match by the icon that they show, not by slot number.
    const Handle<Object> own = getSlotIcon(ShownSlot(slot));
    const auto sameIcon = [&](const Handle<SlotMachineSlider>& other) {
        if (!other || !own) {
            return false;
        }
        // The neighbour's icon comes from its target slot rather than its position, so it can be
        // compared even during its bounce.
        const Handle<Object> shown = other->ShownIcon();
        return shown && shown->Name() == own->Name();
    };
    const int index = Owner().SiblingIndex();
    const Handle<SlotMachineSlider> previous = Sibling(*this, index - 1);
    bool matched = false;
    // The first reel has no one to compare with. For A A B, the second reel lights the pair and
    // the third stays dark. For A B B nothing lights, because the third needs all three to match.
    if (index == 1) {
        matched = sameIcon(previous);
    } else if (index == 2) {
        matched = sameIcon(Sibling(*this, 0)) && sameIcon(previous);
    }
    if (matched) {
        // A match implies that previous exists. The first reel of a triple needs no call here, as
        // it was lit when the second one stopped.
        previous->iconStopEffect(previous->targetSlot, true);
    }
    iconStopEffect(slot, matched);
}

}  // namespace quillora::minigame
