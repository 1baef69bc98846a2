/*
 * Keeps the chosen option and its caption, and builds a temporary list of rows when the user wants
 * to choose. Show clones the template, fills it, lifts it onto its own canvas, moves it if it
 * leaves the screen, and puts a blocker beneath it. A click on a row goes through Choose to
 * SetValue and then Hide; a click on the blocker goes straight to Hide. Both end in RemoveList,
 * which also serves disabling, destruction and a failed Show. The handles to the list and the
 * blocker are the whole open state, and every change of value passes through Set.
 */
#include "platform/widgets/dropdown.h"

#include "platform/animation/tween.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"

namespace quillora::inline platform {
namespace {

/// Lies over the whole screen below an open list, and closes the list when it is clicked.
class DropdownBlocker : public Component, public PointerClickHandler {
public:
    void OnPointerClick(PointerEvent&) override {
        // The handle is tested first, as the drop-down may be gone by the time of the click.
        if (dropdown) {
            dropdown->Hide();
        }
    }

    Handle<Dropdown> dropdown;
};

/// The names that lead from `root` down to `object`, or nothing when it does not lie below.
std::optional<std::string> PathBelow(const Object& root, const Object& object) {
    std::vector<std::string> names;
    // Climbs from the object to the root, putting each name in front: an Item in a Viewport
    // directly below the root gives "Viewport/Item". The root's own name is left out, and the root
    // itself gives an empty path.
    for (const Object* at = &object; at != &root; at = at->Parent().Get()) {
        // The top of the hierarchy was passed without meeting the root.
        if (!at) {
            return std::nullopt;
        }
        names.insert(names.begin(), at->Name());
    }
    return Join(names, "/");
}

/// The part of `copy` that `part` is of `source`, of which it is a copy.
template <class T>
Handle<T> Counterpart(const Object& source, Object& copy, const Handle<T>& part) {
    if (!part) {
        return {};
    }
    const std::optional<std::string> path = PathBelow(source, part->Owner());
    if (!path) {
        return {};
    }
    // An empty path means that the part sits on the source object itself, so its match sits on the
    // copy itself.
    const Handle<Object> found = path->empty() ? Handle<Object>(copy) : copy.Find(*path);
    return found ? found->GetComponent<T>() : Handle<T>();
}

/// The outermost canvas, which covers the screen.
Handle<Canvas> RootCanvas(const Object& object) {
    Handle<Canvas> root = object.GetComponentInParent<Canvas>();
    // Climbs from canvas to canvas until none lies above; the result is empty when the object is
    // under no canvas at all.
    while (root && root->Owner().Parent()) {
        const Handle<Canvas> above = root->Owner().Parent()->GetComponentInParent<Canvas>();
        if (!above) {
            break;
        }
        root = above;
    }
    return root;
}

// The box along the world's x and y axes around the corners; depth is dropped.
Rect WorldBounds(const RectTransform& rect) {
    Rect bounds{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec3& corner : rect.WorldCorners()) {
        bounds.min = glm::min(bounds.min, Vec2(corner));
        bounds.max = glm::max(bounds.max, Vec2(corner));
    }
    return bounds;
}

}  // namespace

void ReadField(DropdownOption& option, std::string_view text, const FieldContext& context) {
    // Only the first bar splits. Without one, substr takes the whole text as the caption.
    const size_t bar = text.find('|');
    option.text = std::string(Trim(text.substr(0, bar)));
    // Cleared first, so that an option that is read again without a bar does not keep its earlier
    // sprite.
    option.image = nullptr;
    if (bar != std::string_view::npos) {
        ReadField(option.image, Trim(text.substr(bar + 1)), context);
    }
}

void Dropdown::Describe(ComponentType<Dropdown>& type) {
    type.Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("template", &Dropdown::listTemplate)
        .Field("itemText", &Dropdown::itemText)
        .Field("itemImage", &Dropdown::itemImage)
        .Field("fadeSeconds", &Dropdown::fadeSeconds)
        .Field("options", &Dropdown::m_options)
        .Field("value", &Dropdown::m_value)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide)
        .Method("SetValue", &Dropdown::SetValue);
}
REGISTER_COMPONENT(Dropdown, Selectable);

void Dropdown::OnCreate() {
    Selectable::OnCreate();
    if (listTemplate) {
        listTemplate->Owner().SetActive(false);
    }
    // Brings a value from the loaded fields into range and fills the caption, without telling the
    // listeners.
    Set(m_value, false);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // Goes without a fade, so no list or blocker stays behind to catch clicks for a disabled
    // drop-down.
    RemoveList(false);
}

void Dropdown::OnDestroy() {
    RemoveList(false);
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool notify) {
    // With three options 7 becomes 2 and -1 becomes 0. The empty case is split off because clamp
    // needs its upper bound not to lie below its lower one, and here it would be -1.
    const int constrained = m_options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    const bool changed = constrained != m_value;
    m_value = constrained;
    // Refreshed even when the value is unchanged, since the options behind it may be new. It comes
    // before the signal, so listeners find value and caption already in step.
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged.Emit(m_value);
    }
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    m_options = std::move(options);
    // Clamps the old index to the new options: index 4 with two options left becomes 1, and no
    // signal is sent.
    Set(m_value, false);
}

void Dropdown::AddOptions(std::span<const std::string> texts) {
    for (const std::string& text : texts) {
        m_options.push_back({text, nullptr});
    }
    Set(m_value, false);
}

void Dropdown::ClearOptions() {
    m_options.clear();
    Set(0, false);
}

void Dropdown::RefreshShownValue() {
    // The index is not checked here; it relies on Set having clamped it.
    const DropdownOption* shown = m_options.empty() ? nullptr : &m_options[static_cast<size_t>(m_value)];
    if (captionText) {
        captionText->SetText(shown ? shown->text : std::string());
    }
    if (captionImage) {
        captionImage->sprite = shown ? shown->image : nullptr;
        captionImage->SetVerticesDirty();
        // An enabled image without a sprite would still draw a plain quad, so it is switched off.
        captionImage->SetEnabled(captionImage->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEvent& event) {
    if (IsInteractable() && event.button == MouseButton::Left) {
        Show();
    }
}

void Dropdown::Show() {
    // While the list is open a second call does nothing. During a fade-out m_list is already
    // empty, so a new list can open at once.
    if (IsExpanded() || !IsActiveAndEnabled()) {
        return;
    }
    if (!listTemplate) {
        Log::Error("The drop-down '{}' has no template for its list", Owner().Name());
        return;
    }
    Object& templateObject = listTemplate->Owner();
    // The copy gets the template's own parent, so its anchors and position mean the same there.
    Object& list = templateObject.Clone(templateObject.Parent());
    list.SetName("Dropdown List");
    list.SetActive(true);
    // Stored before the filling, because RemoveList finds the list through this handle when
    // FillList fails.
    m_list = list;
    if (!FillList(list)) {
        Log::Error("The list template of the drop-down '{}' lacks a scroll view with a Toggle in its content",
                   Owner().Name());
        RemoveList(false);
        return;
    }

    auto& canvas = list.GetOrAddComponent<Canvas>();
    // Makes the list a layer of its own, so that it is drawn apart from the canvas around it and
    // sorted by its own order.
    canvas.overrideSorting = true;
    canvas.sortingOrder = LIST_SORTING_ORDER;
    if (const Handle<Canvas> root = RootCanvas(Owner())) {
        canvas.camera = root->camera;
    }
    // Must follow FillList, which settles the height that is tested here.
    KeepOnScreen(*list.GetComponent<RectTransform>());
    AddBlocker();

    auto& group = list.GetOrAddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    TweenValue(list, 0.0f, 1.0f, [group = Handle(group)](float alpha) { group->alpha = alpha; },
               {.seconds = fadeSeconds, .ease = Ease::Linear, .realTime = true});
}

// Fills the clone, not the template. It answers false when the scroll view, its content or view,
// or an item directly below the content is missing, and Show then removes the list.
bool Dropdown::FillList(Object& list) {
    const Object& templateObject = listTemplate->Owner();
    const Handle<ScrollRect> scroll = list.GetComponentInChildren<ScrollRect>(Search::IncludeInactive);
    const Handle<Toggle> item = list.GetComponentInChildren<Toggle>(Search::IncludeInactive);
    if (!scroll || !scroll->content || !item || !item->Owner().Parent() ||
        item->Owner().Parent().Get() != &scroll->content->Owner()) {
        return false;
    }
    // itemText and itemImage point into the template, so the same parts have to be found in the
    // clone.
    const Handle<Text> text = Counterpart(templateObject, list, itemText);
    const Handle<Image> image = Counterpart(templateObject, list, itemImage);
    Object& itemObject = item->Owner();
    const Handle<RectTransform> itemRect = itemObject.GetComponent<RectTransform>();
    RectTransform& content = *scroll->content;
    const Handle<RectTransform> view = scroll->ViewRect();
    if (!itemRect || !view) {
        return false;
    }

    // The template's item is filled and copied for each option, then the template's own is put away.
    const float rowHeight = itemRect->Size().y;
    const Vec2 firstPosition = itemRect->AnchoredPosition();
    // What the content holds besides one row: a content of 28 with a row of 20 leaves 8, so three
    // rows need 68.
    const float padding = content.Size().y - rowHeight;
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (text) {
            text->SetText(m_options[i].text);
        }
        if (image) {
            image->sprite = m_options[i].image;
            image->SetEnabled(image->sprite != nullptr);
            image->SetVerticesDirty();
        }
        // Cloned after the text and image are set, so each row carries its own. The y axis points
        // up, so later rows have smaller y.
        Object& row = itemObject.Clone(content.Owner());
        row.SetName(fmt::format("Item {}: {}", i, m_options[i].text));
        row.GetComponent<RectTransform>()->SetAnchoredPosition(
            {firstPosition.x, firstPosition.y - rowHeight * static_cast<float>(i)});
        const Handle<Toggle> toggle = row.GetComponent<Toggle>();
        // Marks the current choice quietly, since building the list is not a choice by the user.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == m_value);
        // The index is captured by value, because each row must remember its own.
        toggle->onClick.Connect(*this, [this, index = static_cast<int>(i)] { Choose(index); });
    }
    // Only hidden, not destroyed; left active, it would show as an extra row.
    itemObject.SetActive(false);

    const float contentHeight = padding + rowHeight * static_cast<float>(m_options.size());
    content.SetSizeWithCurrentAnchors(Axis::Vertical, contentHeight);
    // A short list shrinks to its rows.
    const float spare = view->Size().y - contentHeight;
    RectTransform& listRect = *list.GetComponent<RectTransform>();
    if (spare > 0.0f) {
        listRect.SetSizeWithCurrentAnchors(Axis::Vertical, listRect.Size().y - spare);
    }
    // A single option would divide by zero. Otherwise the first option maps to 1 and the last to
    // 0; the second of four gives about 0.67.
    if (m_options.size() > 1) {
        scroll->SetVerticalNormalizedPosition(1.0f -
                                              static_cast<float>(m_value) / static_cast<float>(m_options.size() - 1));
    }
    return true;
}

void Dropdown::KeepOnScreen(RectTransform& list) const {
    const Handle<Canvas> root = RootCanvas(Owner());
    const Handle<RectTransform> own = Owner().GetComponent<RectTransform>();
    const Handle<RectTransform> parent = list.ParentRect();
    if (!root || !own || !parent) {
        return;
    }
    const Rect screen = WorldBounds(*root->Owner().GetComponent<RectTransform>());
    const Rect bounds = WorldBounds(list);
    // Only the vertical extent counts; a list that sticks out sideways stays where it is.
    if (bounds.min.y >= screen.min.y && bounds.max.y <= screen.max.y) {
        return;
    }
    // Mirrored about the drop-down's middle: from below it to above it.
    const Rect field = WorldBounds(*own);
    const float centre = field.Center().y;
    const Vec3 from(bounds.Center(), 0.0f);
    // With the drop-down's middle at 100 and the list's at 40, the list's middle goes to 160.
    const Vec3 to(bounds.Center().x, 2.0f * centre - bounds.Center().y, 0.0f);
    // The anchored position is in the parent's units, so both points are converted; their
    // difference cancels the parent's own position.
    const Vec2 shift = Vec2(parent->Owner().InverseTransformPoint(to) - parent->Owner().InverseTransformPoint(from));
    list.SetAnchoredPosition(list.AnchoredPosition() + shift);
}

void Dropdown::AddBlocker() {
    const Handle<Canvas> root = RootCanvas(Owner());
    if (!root) {
        return;
    }
    Object& blocker = Object::Create("Blocker", root->Owner());
    blocker.SetLayer(root->Owner().Layer());
    auto& rect = blocker.AddComponent<RectTransform>();
    // Anchors at opposite corners with no size added stretch the blocker over the root rectangle.
    // FitToScreen leaves nested canvases alone, so this size stays.
    rect.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect.SetSizeDelta(Vec2(0.0f));
    rect.SetAnchoredPosition(Vec2(0.0f));
    auto& canvas = blocker.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    // One below the list, so that the rows get their clicks first and the blocker gets the rest.
    canvas.sortingOrder = LIST_SORTING_ORDER - 1;
    canvas.camera = root->camera;
    blocker.AddComponent<HitTarget>();
    blocker.AddComponent<DropdownBlocker>().dropdown = *this;
    m_blocker = blocker;
}

void Dropdown::Choose(int index) {
    // Listeners of onValueChanged therefore run while the list is still open.
    SetValue(index);
    Hide();
}

void Dropdown::Hide() {
    RemoveList(true);
}

void Dropdown::RemoveList(bool fade) {
    // Both handles are emptied before anything else, so IsExpanded is false at once and a repeated
    // call finds no list to remove.
    Destroy(std::exchange(m_blocker, {}));
    const Handle<Object> list = std::exchange(m_list, {});
    if (!list) {
        return;
    }
    const Handle<CanvasGroup> group = list->GetComponent<CanvasGroup>();
    if (!fade || !group || fadeSeconds <= 0.0f) {
        Destroy(list);
        return;
    }
    // Gone for the pointer at once; the picture fades.
    group->interactable = false;
    group->blocksRaycasts = false;
    // A fade-in may still be running and would write to the same alpha. The fade-out starts from
    // the alpha reached so far, so closing early makes no jump.
    StopTweens(*list);
    TweenValue(
        *list, group->alpha, 0.0f, [group](float alpha) { group->alpha = alpha; },
        {.seconds = fadeSeconds, .ease = Ease::Linear, .realTime = true, .onComplete = [list] { Destroy(list); }});
}

}  // namespace quillora::inline platform
