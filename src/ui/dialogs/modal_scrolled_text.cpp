/*
 * Shows a long text in a scrolling view that shrinks when the text is short. Show sets the text at
 * once, and a frame later Remap finds the widgets and LoadUI lays them out. The order in LoadUI
 * matters: the content's height is known only after the layout passes, and the scroll position is
 * set once the view has its final height.
 */
#include "ui/dialogs/modal_scrolled_text.h"

#include "foundation/extensions/objects.h"
#include "foundation/extensions/strings.h"
#include "foundation/extensions/widgets.h"
#include "platform/animation/tween.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"
#include "ui/widgets/scrollbar_handle_sizer.h"

namespace quillora::ui {

void ModalScrolledText::Describe(ComponentType<ModalScrolledText>& type) {
    type.Method("Close", &ModalScrolledText::Close).Method("onBtnClick", &ModalScrolledText::onBtnClick);
}
REGISTER_COMPONENT(ModalScrolledText, KSUIModal);

Handle<ModalScrolledText> ModalScrolledText::Show(const std::string& text) {
    Handle<ModalScrolledText> modal =
        GlobalSceneManager::ShowInStoryOrLobby<ModalScrolledText>(ModalName::MODAL_SCROLLED_TEXT());
    if (modal) {
        SetText(Child<Text>(modal->Owner(), "Content"), text);
    }
    return modal;
}

void ModalScrolledText::Remap() {
    btnClose = Child<Button>(Owner(), BTN_CLOSE);
    if (const Handle<Object> view = Child(Owner(), SCROLL_VIEW)) {
        // Reuses a sizer that the view already has, so running Remap again adds no second one.
        view->GetOrAddComponent<ScrollbarHandleSizer>();
        view->SetActive(true);
    }
}

void ModalScrolledText::ExecuteAfterOneFrame() {
    Remap();
    LoadUI();
}

void ModalScrolledText::LoadUI() {
    if (btnClose) {
        btnClose->onClick.Connect(*this, [this] {
            if (!IsClosing()) {
                Close();
            }
        });
    }
    // Twice: the first pass sizes the long text, the second the content that holds it.
    LayoutRebuilder::UpdateAllLayouts();
    LayoutRebuilder::UpdateAllLayouts();
    FitTheViewToAShortText();
    const Handle<ScrollRect> scroll = m_openAtEnd ? Child<ScrollRect>(Owner(), SCROLL_VIEW) : nullptr;
    if (scroll) {
        scroll->SetVerticalNormalizedPosition(0.0f);
    }
}

void ModalScrolledText::FitTheViewToAShortText() {
    const Handle<Object> view = Child(Owner(), SCROLL_VIEW);
    const Handle<LayoutElement> element = view ? view->GetComponent<LayoutElement>() : nullptr;
    const Handle<RectTransform> content = view ? Child<RectTransform>(*view, "Content") : nullptr;
    // Without a positive preferred height there is no upper bound to shrink from, so the
    // template's layout stays.
    if (!element || !content || element->preferredHeight <= 0.0f) {
        return;
    }
    // The template's height is the most that the view takes; a few lines leave no empty band under them.
    const float height = std::min(element->preferredHeight, content->Size().y);
    if (height < element->preferredHeight) {
        // The minimum comes down too, or it would hold the view open. With preferred 600, minimum
        // 400 and content 150, both become 150; with content 900 nothing changes.
        element->minHeight = std::min(element->minHeight, height);
        element->preferredHeight = height;
        LayoutRebuilder::UpdateAllLayouts();
    }
}

void ModalScrolledText::onBtnClick(Handle<Button> btn) {
    if (!btn || IsClosing()) {
        return;
    }
    PunchScale(btn->Owner(), Vec3(0.8f, 0.5f, 0.0f), {.seconds = 0.4f});
    const std::string& name = btn->Owner().Name();
    // The button's name picks the method: "BtnClose" has 8 units, so the last 5, "Close", go to
    // InvokeLater. A button without the prefix only plays the animation.
    if (StringExtension::Left(name, 3) == "Btn") {
        InvokeLater(StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3));
    }
}

}  // namespace quillora::ui
