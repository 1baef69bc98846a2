/*
 * Gives every element its showing cycle and wires its controls by name. Initialize stores the
 * parameters and the result callback, and OnFinal later hands the one to the other. GenericBtnsMap
 * and GenericTogBtnsMap connect the controls found in a cached subtree, so a control created after
 * the first lookup is not connected.
 */
#include "ui/elements/ksui_base.h"

#include "foundation/extensions/objects.h"
#include "foundation/extensions/strings.h"
#include "platform/core/text.h"
#include "platform/widgets/button.h"
#include "platform/widgets/toggle.h"

namespace quillora::ui {

void KSUIBase::Describe(ComponentType<KSUIBase>& type) {
    type.Enum("OverlayType", &KSUIBase::OverlayType, {"NONE", "GRAY", "BLUR", "GRAY_BLUR"})
        .Method("Hide", static_cast<void (KSUIBase::*)()>(&KSUIBase::Hide))
        .Method("HideImmediately", &KSUIBase::HideImmediately);
}
REGISTER_COMPONENT(KSUIBase, Component);

void KSUIBase::Initialize(Params data, ResultCallback cb) {
    m_data = data;
    m_callback = std::move(cb);
}

void KSUIBase::OnFinal() {
    CallIfSet(m_callback, m_data);
    CallIfSet(m_CB);
}

void KSUIBase::Hide(Action cb) {
    // Stored before Hide, because an element without a closing effect reaches OnFinal inside that
    // very call.
    m_CB = std::move(cb);
    Hide();
}

void KSUIBase::HideImmediately() {
    // Deactivated before the callbacks run, so one that opens the element again is not undone
    // here.
    Owner().SetActive(false);
    OnFinal();
}

void KSUIBase::GenericBtnsMap(std::function<void(Button&)> listener) {
    for (const Handle<Button>& button : GetElements<Button>()) {
        button->onClick.Connect(*this, [this, button, listener] {
            if (IsClosing() || !button) {
                return;
            }
            listener ? listener(*button) : InvokeButtonMethod(*button);
        });
    }
}

void KSUIBase::GenericTogBtnsMap(std::function<void(bool)> listener) {
    for (const Handle<Toggle>& toggle : GetElements<Toggle>()) {
        toggle->onValueChanged.Connect(*this, [this, toggle, listener](bool isOn) {
            if (IsClosing() || !toggle) {
                return;
            }
            if (listener) {
                listener(isOn);
            } else if (const std::string& name = toggle->Owner().Name(); StringExtension::Left(name, 3) == "Tog") {
                // The length less 3 drops the prefix: "TogOnAutoMode" has 13 units, and its last
                // 10 are "OnAutoMode".
                InvokeWithParams(*this, StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3), 0, isOn);
            }
        });
    }
}

void KSUIBase::InvokeButtonMethod(const Button& button) {
    const std::string& name = button.Owner().Name();
    if (StringExtension::Left(name, 3) != "Btn") {
        return;
    }
    // Not inside the click: the method often destroys the element whose button this is. A name that names no method,
    // "Btn" alone included, is logged as a miss.
    InvokeLater(StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3), 0.0);
}

const std::vector<Handle<Object>>& KSUIBase::elements() {
    // Filled once and not refreshed. Entries may have been destroyed since, so GetElement and
    // GetElements test each handle.
    if (!_elements) {
        _elements = Owner().Subtree();
    }
    return *_elements;
}

}  // namespace quillora::ui
