#include "ui/elements/ksui_base.h"

#include "foundation/extensions/objects.h"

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
    m_CB = std::move(cb);
    Hide();
}

void KSUIBase::HideImmediately() {
    Owner().SetActive(false);
    OnFinal();
}

// TODO(widgets): wire the buttons and toggles
void KSUIBase::GenericBtnsMap(std::function<void(Button&)>) {}
void KSUIBase::GenericTogBtnsMap(std::function<void(bool)>) {}
void KSUIBase::InvokeButtonMethod(const Button&) {}

const std::vector<Handle<Object>>& KSUIBase::elements() {
    if (!_elements) {
        _elements = Owner().Subtree();
    }
    return *_elements;
}

}  // namespace quillora::ui
