#pragma once

#include <vector>

#include "platform/widgets/selectable.h"

namespace quillora::inline platform {

class ToggleGroup;

/// A control that is on or off, and a click turns over. Its target graphic is the "Background" and its `graphic` the
/// "Checkmark", which shows while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    static void Describe(ComponentType<Toggle>& type);

    bool IsOn() const { return m_isOn; }
    /// Tells onValueChanged only of a real change; so does a change from code.
    void SetIsOn(bool on);
    /// Sets it without telling anyone.
    void SetIsOnWithoutNotify(bool on);

    Handle<ToggleGroup> Group() const { return m_group; }
    void SetGroup(Handle<ToggleGroup> group);

    void OnPointerClick(PointerEvent& event) override;

    /// The check mark.
    Handle<Graphic> graphic;
    Signal<bool> onValueChanged;
    /// Told of every click, even when the group keeps it on.
    Signal<> onClick;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowMark();

    bool m_isOn = false;
    Handle<ToggleGroup> m_group;
};

/// Keeps at most one of its toggles on. With `allowSwitchOff` a click may turn the one that is on off too, and none
/// is on; otherwise, once one is on, one stays on.
class ToggleGroup : public Component {
public:
    static void Describe(ComponentType<ToggleGroup>& type);

    /// In the order in which they joined.
    const std::vector<Handle<Toggle>>& Toggles() const { return m_toggles; }
    bool AnyTogglesOn() const;
    /// The first toggle that is on.
    Handle<Toggle> ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    /// Turns the others off, since this one has come on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

    bool allowSwitchOff = false;

private:
    /// SetAllTogglesOff as a template may call it.
    void TurnAllOff();
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

    std::vector<Handle<Toggle>> m_toggles;
};

}  // namespace quillora::inline platform
