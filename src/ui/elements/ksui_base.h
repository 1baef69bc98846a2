#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"
#include "ui/params.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::ui {

/// The root component of every piece of user interface. KSUIManager shows it with Initialize, Open and Init, and one
/// frame later ExecuteAfterOneFrame; each showing ends in OnFinal.
class KSUIBase : public Component {
public:
    enum class OVERLAY_TYPE { NONE, GRAY, BLUR, GRAY_BLUR };

    static void Describe(ComponentType<KSUIBase>& type);

    const ParamView& Data() const { return m_data; }

    virtual void Initialize(Params data, ResultCallback cb);
    virtual void Init() {}
    /// Where an element finds and binds its controls; it calls this itself.
    virtual void Remap() {}
    virtual void ExecuteAfterOneFrame() {}
    /// Runs the result callback, and then the hide callback.
    virtual void OnFinal();
    /// The opening is complete.
    virtual void OnOpen() {}
    virtual void Hide() { HideImmediately(); }
    /// The callback stays stored for later showings too.
    virtual void Hide(Action cb);
    /// Ends the showing without any closing effect.
    void HideImmediately();
    virtual void Open() { Owner().SetActive(true); }
    /// The element is the top one again.
    virtual void Resume() {}

    /// Sends each button's click to `listener`. Without one, "BtnClose" calls Close on a later update.
    virtual void GenericBtnsMap(std::function<void(Button&)> listener = {});
    /// Sends each toggle's change to `listener`. Without one, "TogOnAutoMode" calls OnAutoMode(state) at once.
    virtual void GenericTogBtnsMap(std::function<void(bool)> listener = {});
    /// For a button named "Btn...": calls the method named by the rest on a later update.
    void InvokeButtonMethod(const Button& button);

    /// The T of the first object of that name. Like GetElements, it knows only the objects that existed at the first
    /// such call.
    template <class T>
    Handle<T> GetElement(std::string_view name) {
        for (const Handle<Object>& element : elements()) {
            if (element && element->Name() == name) {
                return element->GetComponent<T>();
            }
        }
        return {};
    }

    template <class T>
    std::vector<Handle<T>> GetElements() {
        std::vector<Handle<T>> found;
        for (const Handle<Object>& element : elements()) {
            if (const Handle<T> component = element ? element->GetComponent<T>() : nullptr) {
                found.push_back(component);
            }
        }
        return found;
    }

    /// What the host shows behind this element while it is the top modal.
    OVERLAY_TYPE OverlayType = OVERLAY_TYPE::GRAY;
    /// The place in its host's stack of modals.
    int Order = 0;

protected:
    /// Whether the element is on its way out, and so deaf to its controls.
    virtual bool IsClosing() const { return false; }

    Params m_data;
    ResultCallback m_callback;
    Action m_CB;

private:
    const std::vector<Handle<Object>>& elements();

    std::optional<std::vector<Handle<Object>>> _elements;
};

}  // namespace quillora::ui
