#include "ui/widgets/scroll_view_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/scroll_rect.h"

namespace quillora::ui {
namespace {

constexpr const char* PANEL = "Window";
/// Smaller changes are left alone, so that rounding in the layout never makes the view jitter.
constexpr float SETTLED = 0.5f;

Handle<RectTransform> PanelAbove(Object& object) {
    for (Handle<Object> above = object.Parent(); above; above = above->Parent()) {
        if (above->Name() == PANEL) {
            return above->GetComponent<RectTransform>();
        }
    }
    return {};
}

}  // namespace

void ScrollViewFit::Describe(ComponentType<ScrollViewFit>& type) {
    type.Field("maxHeight", &ScrollViewFit::maxHeight)
        .Field("minHeight", &ScrollViewFit::minHeight)
        .Field("margin", &ScrollViewFit::margin);
}
REGISTER_COMPONENT(ScrollViewFit, Component);

void ScrollViewFit::OnLateUpdate() {
    const Handle<LayoutElement> element = Owner().GetComponent<LayoutElement>();
    const Handle<ScrollRect> view = Owner().GetComponent<ScrollRect>();
    const Handle<RectTransform> own = Owner().GetComponent<RectTransform>();
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    const Handle<RectTransform> screen = canvas ? canvas->Owner().GetComponent<RectTransform>() : nullptr;
    if (!element || !view || !view->content || !own || !screen) {
        return;
    }
    // Everything of the panel that is not this view keeps its height, so the room left for the view is known.
    const Handle<RectTransform> panel = PanelAbove(Owner());
    const float chrome = panel ? std::max(0.0f, panel->Size().y - own->Size().y) : 0.0f;
    float tallest = screen->Size().y - 2.0f * margin - chrome;
    if (maxHeight > 0.0f) {
        tallest = std::min(tallest, maxHeight);
    }
    // The content shows whole when the viewport is as tall as it, and the viewport may be inset in the view.
    const Handle<RectTransform> viewport = view->ViewRect();
    const float inset = viewport ? std::max(0.0f, own->Size().y - viewport->Size().y) : 0.0f;
    const float wanted = view->content->Size().y + inset;
    const float height = std::max(minHeight, std::min(wanted, tallest));
    if (std::abs(height - element->preferredHeight) > SETTLED) {
        element->preferredHeight = height;
        element->minHeight = height;
        LayoutRebuilder::MarkForRebuild(*own);
    }
}

}  // namespace quillora::ui
