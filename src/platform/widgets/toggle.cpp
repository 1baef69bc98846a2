/*
 * Keeps an on/off control, its check mark and its optional group in step. Changes to a toggle's
 * own state meet in Set, which asks the group whether switching off is allowed, stores the state,
 * has the group turn the others off, then updates the mark and signals. A toggle is a member of
 * its group only while it is enabled, so OnEnable and OnDisable join and leave. The group holds
 * handles that may have died, and it tests each one before use.
 */
#include "platform/widgets/toggle.h"

#include <algorithm>

#include "platform/scene/component_type.h"

namespace quillora::inline platform {

void Toggle::Describe(ComponentType<Toggle>& type) {
    // The property uses the silent setter, so setting isOn raises no onValueChanged, whereas the
    // method SetIsOn does.
    type.Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Property("group", &Toggle::Group, &Toggle::SetGroup)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("onClick", &Toggle::onClick)
        .Method("SetIsOn", &Toggle::SetIsOn);
}
REGISTER_COMPONENT(Toggle, Selectable);

void Toggle::OnCreate() {
    Selectable::OnCreate();
    // The lookup by name only fills an empty handle; a graphic that is already assigned stays.
    if (!graphic) {
        if (const Handle<Object> mark = Owner().FindByName("Checkmark")) {
            graphic = mark->GetComponent<Graphic>();
        }
    }
    if (!targetGraphic) {
        if (const Handle<Object> background = Owner().FindByName("Background")) {
            targetGraphic = background->GetComponent<Graphic>();
        }
    }
    ShowMark();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (m_group) {
        m_group->Register(*this);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (m_group) {
        m_group->Unregister(*this);
    }
}

void Toggle::SetGroup(Handle<ToggleGroup> group) {
    if (m_group == group) {
        return;
    }
    // Leaves the old group before m_group is overwritten, since afterwards nothing here could
    // reach it. A disabled toggle only remembers the new group, and OnEnable joins it later.
    if (m_group) {
        m_group->Unregister(*this);
    }
    m_group = group;
    if (m_group && IsAlive() && IsActiveAndEnabled()) {
        m_group->Register(*this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (m_isOn == on) {
        return;
    }
    // A group that may not be left empty keeps its one toggle on.
    if (!on && m_group && m_group->IsActiveAndEnabled() && !m_group->allowSwitchOff &&
        m_group->ActiveToggle().Get() == this && IsActiveAndEnabled()) {
        return;
    }
    // The state is stored before anyone is told, so listeners of the others already see this
    // toggle on. With A on and B clicked, A emits false first, then B emits true.
    m_isOn = on;
    if (on && m_group && m_group->IsActiveAndEnabled()) {
        m_group->NotifyToggleOn(*this, notify);
    }
    ShowMark();
    if (notify) {
        onValueChanged.Emit(on);
    }
}

void Toggle::ShowMark() {
    if (graphic) {
        graphic->SetEnabled(m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEvent& event) {
    if (event.button != MouseButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // A listener of onValueChanged may destroy this toggle. The handle then tests false, and
    // onClick is not touched.
    const Handle<Toggle> self = this;
    SetIsOn(!m_isOn);
    if (self) {
        onClick.Emit();
    }
}

void ToggleGroup::Describe(ComponentType<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff).Method("SetAllTogglesOff", &ToggleGroup::TurnAllOff);
}
REGISTER_COMPONENT(ToggleGroup, Component);

void ToggleGroup::TurnAllOff() {
    SetAllTogglesOff(true);
}

void ToggleGroup::Register(Toggle& toggle) {
    // Dead members are dropped on each join, and a toggle already listed is not added twice.
    std::erase_if(m_toggles, [](const Handle<Toggle>& member) { return !member; });
    if (std::ranges::find(m_toggles, Handle<Toggle>(toggle)) == m_toggles.end()) {
        m_toggles.emplace_back(toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(m_toggles, [&](const Handle<Toggle>& member) { return !member || member.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return static_cast<bool>(ActiveToggle());
}

Handle<Toggle> ToggleGroup::ActiveToggle() const {
    const auto on = std::ranges::find_if(m_toggles, [](const Handle<Toggle>& t) { return t && t->IsOn(); });
    return on == m_toggles.end() ? nullptr : *on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Set would refuse to turn off the last toggle of a group that keeps one on, so the rule is
    // lifted for the loop and put back after it.
    const bool allowed = std::exchange(allowSwitchOff, true);
    for (const Handle<Toggle>& toggle : std::vector(m_toggles)) {
        if (toggle) {
            toggle->Set(false, notify);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy, because a listener may enable, disable or regroup toggles and so change
    // m_toggles. Set is bypassed: if A joined before B and B comes on, ActiveToggle still finds A,
    // and Set would refuse to turn A off.
    for (const Handle<Toggle>& other : std::vector(m_toggles)) {
        if (other && other.Get() != &toggle && other->IsOn()) {
            // Turning another off is allowed even when the group keeps one on, since this one now is.
            other->m_isOn = false;
            other->ShowMark();
            if (notify) {
                other->onValueChanged.Emit(false);
            }
        }
    }
}

}  // namespace quillora::inline platform
