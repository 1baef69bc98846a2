#pragma once

#include "platform/render/sprite.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/pointer_events.h"

namespace quillora::inline platform {

/// The look of a control in each of its states.
struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color::FromBytes(245, 245, 245);
    Color pressed = Color::FromBytes(200, 200, 200);
    Color selected = Color::FromBytes(245, 245, 245);
    Color disabled = Color::FromBytes(200, 200, 200, 128);
    /// Multiplies all the others.
    float colorMultiplier = 1.0f;
    /// Seconds that a change of tint takes.
    float fadeDuration = 0.1f;

    bool operator==(const ColorBlock&) const = default;
};

/// The base of the controls: it follows the pointer and the selection into a state, and shows that state on its
/// target graphic, by tint or by sprite. A control that is not interactable, or lies below a CanvasGroup that is not,
/// ignores the pointer and shows itself disabled.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    static void Describe(ComponentType<Selectable>& type);

    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint, SpriteSwap };

    bool IsInteractable() const;
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    State CurrentState() const;
    /// Makes this the object that keys go to.
    void Select();

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

    Transition transition = Transition::ColorTint;
    /// What shows the state; by default the Graphic on the same object.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;
    /// SpriteSwap: the target, an Image, shows these instead of its own sprite; an absent one keeps it.
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    /// Shows the current state, at once or fading into it.
    void ShowState(bool instant);

    bool IsPressed() const { return m_pointerDown && m_pointerInside; }

private:
    bool m_interactable = true;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_selected = false;
    std::optional<State> m_shown;
    bool m_groupAllowed = true;
    /// The tint that a fade starts from and goes to.
    Color m_tintFrom;
    Color m_tintTo;
    float m_tintTime = 0.0f;
    SpritePtr m_ownSprite;
};

}  // namespace quillora::inline platform
