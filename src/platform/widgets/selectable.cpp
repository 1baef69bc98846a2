/*
 * Keeps track of pointer, selection and permission flags for a widget and shows the resulting
 * state on a graphic, as a tint or a swapped sprite. The event handlers only change flags and then
 * call ShowState, which derives the state through CurrentState and does nothing if it is already
 * shown. Tints fade: ShowState sets the start and the target, and OnUpdate carries the fade on.
 * OnEnable and OnDisable apply the state at once.
 */
#include "platform/widgets/selectable.h"

#include "platform/core/clock.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/pointer_router.h"

namespace quillora::inline platform {

// The colours lie inside the `colors` struct, so they are reached through small functions instead
// of member pointers. `interactable` goes through its setter, which also drops a press and
// refreshes the look.
void Selectable::Describe(ComponentType<Selectable>& type) {
    type.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Enum("transition", &Selectable::transition, {"None", "ColorTint", "SpriteSwap"})
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Property(
            "normalColor", [](const Selectable& s) { return s.colors.normal; },
            [](Selectable& s, Color c) { s.colors.normal = c; })
        .Property(
            "highlightedColor", [](const Selectable& s) { return s.colors.highlighted; },
            [](Selectable& s, Color c) { s.colors.highlighted = c; })
        .Property(
            "pressedColor", [](const Selectable& s) { return s.colors.pressed; },
            [](Selectable& s, Color c) { s.colors.pressed = c; })
        .Property(
            "selectedColor", [](const Selectable& s) { return s.colors.selected; },
            [](Selectable& s, Color c) { s.colors.selected = c; })
        .Property(
            "disabledColor", [](const Selectable& s) { return s.colors.disabled; },
            [](Selectable& s, Color c) { s.colors.disabled = c; })
        .Property(
            "fadeDuration", [](const Selectable& s) { return s.colors.fadeDuration; },
            [](Selectable& s, float seconds) { s.colors.fadeDuration = seconds; })
        .Field("highlightedSprite", &Selectable::highlightedSprite)
        .Field("pressedSprite", &Selectable::pressedSprite)
        .Field("selectedSprite", &Selectable::selectedSprite)
        .Field("disabledSprite", &Selectable::disabledSprite)
        .Method("Select", &Selectable::Select);
}
REGISTER_COMPONENT(Selectable, Component);

void Selectable::OnCreate() {
    if (!targetGraphic) {
        targetGraphic = Owner().GetComponent<Graphic>();
    }
}

bool Selectable::IsInteractable() const {
    return m_interactable && m_groupAllowed;
}

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) {
        // A press under way is forgotten, so the widget does not come back pressed when it is
        // allowed again.
        m_pointerDown = false;
    }
    ShowState(false);
}

// The order of the tests is the precedence: a selected widget under the pointer shows Selected,
// not Highlighted, and a disabled one shows nothing else.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (IsPressed()) {
        return State::Pressed;
    }
    if (m_selected) {
        return State::Selected;
    }
    if (m_pointerInside) {
        return State::Highlighted;
    }
    return State::Normal;
}

// Only asks the router; m_selected changes in OnSelect and OnDeselect, so that the router and the
// widget agree.
void Selectable::Select() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        Shared<PointerRouter>().SetSelected(Owner());
    }
}

void Selectable::OnPointerEnter(PointerEvent&) {
    m_pointerInside = true;
    ShowState(false);
}

void Selectable::OnPointerExit(PointerEvent&) {
    m_pointerInside = false;
    ShowState(false);
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (event.button != MouseButton::Left || !IsInteractable()) {
        return;
    }
    m_pointerDown = true;
    // A press implies that the pointer is over the widget, even if no enter event came first.
    m_pointerInside = true;
    ShowState(false);
}

void Selectable::OnPointerUp(PointerEvent& event) {
    if (event.button != MouseButton::Left) {
        return;
    }
    m_pointerDown = false;
    ShowState(false);
}

void Selectable::OnSelect() {
    m_selected = true;
    ShowState(false);
}

void Selectable::OnDeselect() {
    m_selected = false;
    ShowState(false);
}

void Selectable::OnEnable() {
    // Read before the state is shown, or the first look could rest on an outdated permission until
    // OnUpdate.
    m_groupAllowed = CanvasGroup::AllowsInteraction(Owner());
    ShowState(true);
}

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    // Find may yield no router, which is why it is checked here. The selection is given up only if
    // it is this object, so another widget's selection stays.
    if (auto* router = Runtime::Current().Find<PointerRouter>(); router && router->Selected().Get() == &Owner()) {
        router->SetSelected(nullptr);
    }
    m_selected = false;
    ShowState(true);
}

void Selectable::OnUpdate() {
    // The permission of the groups is polled each update, and a change is treated like
    // SetInteractable: losing it drops the press.
    const bool allowed = CanvasGroup::AllowsInteraction(Owner());
    if (allowed != m_groupAllowed) {
        m_groupAllowed = allowed;
        if (!allowed) {
            m_pointerDown = false;
        }
        ShowState(false);
    }
    // A duration of 0 never gets in here, so the division below is sound. The time is capped at
    // the duration, and the last step lands exactly on the target; with 0.1 s, 0.025 s elapsed
    // gives a quarter of the way.
    if (m_tintTime < colors.fadeDuration && targetGraphic) {
        m_tintTime = std::min(m_tintTime + Clock::RealDeltaTime(), colors.fadeDuration);
        targetGraphic->stateTint = Lerp(m_tintFrom, m_tintTo, m_tintTime / colors.fadeDuration);
    }
}

void Selectable::ShowState(bool instant) {
    const State state = CurrentState();
    // Without this, every event that leaves the state unchanged would restart the fade.
    if (state == m_shown && !instant) {
        return;
    }
    m_shown = state;
    if (!targetGraphic && IsAlive()) {
        targetGraphic = Owner().GetComponent<Graphic>();
    }
    if (!targetGraphic) {
        return;
    }
    if (transition == Transition::ColorTint) {
        // Indexed by State, so the order here and in the sprite array must follow the enum.
        const std::array tints{colors.normal, colors.highlighted, colors.pressed, colors.selected, colors.disabled};
        Color tint = tints.at(static_cast<size_t>(state));
        const float k = colors.colorMultiplier;
        // Capped per channel: 0.8 with a multiplier of 1.5 gives 1, not 1.2.
        tint = {std::min(tint.r * k, 1.0f), std::min(tint.g * k, 1.0f), std::min(tint.b * k, 1.0f),
                std::min(tint.a * k, 1.0f)};
        // Starts from the tint now on show, so a fade interrupted halfway turns without a jump.
        m_tintFrom = targetGraphic->stateTint;
        m_tintTo = tint;
        m_tintTime = 0.0f;
        if (instant || colors.fadeDuration <= 0.0f) {
            targetGraphic->stateTint = tint;
            // Marks the fade as finished, so OnUpdate leaves the tint alone.
            m_tintTime = colors.fadeDuration;
        }
    } else if (transition == Transition::SpriteSwap) {
        if (const Handle<Image> image = targetGraphic.As<Image>()) {
            // The normal state has an empty entry, which removes the override set by another
            // state.
            const std::array sprites{SpritePtr(), highlightedSprite, pressedSprite, selectedSprite, disabledSprite};
            image->overrideSprite = sprites.at(static_cast<size_t>(state));
        }
    }
}

}  // namespace quillora::inline platform
