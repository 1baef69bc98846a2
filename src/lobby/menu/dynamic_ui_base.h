#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Button;
class InputField;
class Text;
}  // namespace quillora::inline platform

namespace quillora::lobby {

/// A window whose controls need no code of their own: it loads one template, finds its sub-screens (the children of
/// "Portrait" and "Landscape") and its buttons, labels and inputs by the first letters of their names, runs the
/// operation named after a button when it is pressed, and cross-fades from one sub-screen to the next.
class DynamicUIBase : public ui::KSUIWindow {
public:
    static constexpr std::string_view ButtonPrefix = "Btn";
    static constexpr std::string_view UrlPrefix = "Url:";
    static constexpr std::string_view LabelPrefix = "Lbl";
    static constexpr std::string_view InputPrefix = "Inp";
    /// A button named "BtnGo" and a sub-screen's name changes to that sub-screen.
    static constexpr std::string_view TransitionSufix = "Go";
    static constexpr float FADE_SECONDS = 0.25f;

    static void Describe(ComponentType<DynamicUIBase>& type);

    /// Finds the parts of `Template` again and wires its buttons.
    void Remap() override;
    void ClearMapping();
    /// The first sub-screen of that name whose container is not switched off, "Portrait" before "Landscape": both
    /// shapes hold the same sub-screens, and only the one of the drama's shape is shown.
    Handle<Object> GetScreen(std::string_view ScreenName) const;
    /// The container of the shape that is shown, or the whole template when it has no such container.
    Handle<Object> ShownContainer() const;
    /// Over a quarter of a second; an unknown name only logs.
    void ScreenFade(const std::string& Name, bool FadeIn, Action onComplete);
    /// Fades the current sub-screen out, and then the named one in.
    virtual void ScreenChange(const std::string& ScreenName);
    void onButtonClick(Button& btn);
    /// Waits in game time, then calls `onFinish`; the caller starts it.
    static Routine Delay(Action onFinish, float seconds);

    /// False from the start of a change until the new sub-screen has faded in.
    bool InputEnabled = true;
    Handle<Object> Template;
    Handle<Object> PortraitCont;
    Handle<Object> LandscapeCont;
    Handle<Object> LastScreen;
    Handle<Object> ActualScreen;
    std::vector<Handle<Object>> Elements;
    std::vector<Handle<Object>> Screens;
    std::vector<Handle<Button>> Buttons;
    std::vector<Handle<InputField>> TextInputs;
    std::vector<Handle<Text>> Labels;

private:
    void FadeInStep(const std::string& ScreenName, Handle<Object> to);
};

}  // namespace quillora::lobby
