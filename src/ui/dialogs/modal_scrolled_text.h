#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::ui {

/// A long text that scrolls, such as the story so far, with a close button.
class ModalScrolledText : public KSUIModal {
public:
    static constexpr const char* SCROLL_VIEW = "ScrollView";
    static constexpr const char* BTN_CLOSE = "BtnClose";

    static void Describe(ComponentType<ModalScrolledText>& type);

    /// In the story while one is played, else in the lobby; the text is set at once.
    static Handle<ModalScrolledText> Show(const std::string& text);

    /// Opens it scrolled to the end of its text, as a log is read, instead of at the start.
    void OpenAtEnd() { m_openAtEnd = true; }

    void ExecuteAfterOneFrame() override;
    void Remap() override;
    void Close() { Hide(); }
    /// For templates: a punch of the button's scale, then the method that its "Btn" name names.
    void onBtnClick(Handle<Button> btn);

    Handle<Button> btnClose;

private:
    void LoadUI();
    void FitTheViewToAShortText();

    bool m_openAtEnd = false;
};

}  // namespace quillora::ui
