/*
 * Turns what the components of a widget tree ask for into rectangle sizes. A change queues a
 * rectangle through MarkForRebuild, which climbs to the group in charge, and the Layout phase
 * empties that queue; when the world's structure version has moved, it first lays out the
 * outermost canvases from their roots. Either way Rebuild measures and sets the widths before it
 * measures and sets the heights. LayoutUtility answers from the figures that the sources hold at
 * that moment, so they must have been calculated first.
 */
#include "platform/widgets/layout.h"

#include <algorithm>

#include "platform/render/render_system.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/layout_group.h"

namespace quillora::inline platform {
namespace {

/// The say of the highest priority among the object's sources, the largest where several have it.
float Measure(const Object& object, float (LayoutSource::*size)() const, float fallback) {
    float best = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        auto* source = dynamic_cast<LayoutSource*>(&component);
        if (!source || !component.IsActiveAndEnabled()) {
            continue;
        }
        const float value = (source->*size)();
        // A negative value is passed over before its priority counts, so a high priority source
        // without a say hides nobody. Values 80 and 50 at priority 0 give 80; a further 30 at
        // priority 1 makes it 30.
        if (value < 0.0f) {
            continue;
        }
        const int priority = source->LayoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

bool HasLayoutGroup(const Object& object) {
    const Handle<LayoutGroup> group = object.GetComponent<LayoutGroup>();
    return group && group->IsActiveAndEnabled();
}

// Parents go in before their children, and Rebuild relies on that order in both directions. An
// inactive object hides its whole subtree, while an active one without a RectTransform is left out
// alone.
void CollectRects(Object& object, std::vector<Handle<RectTransform>>& rects) {
    if (!object.IsActive()) {
        return;
    }
    if (const Handle<RectTransform> rect = object.GetComponent<RectTransform>()) {
        rects.push_back(rect);
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        CollectRects(object.ChildAt(i), rects);
    }
}

template <class Call>
void ForEachSource(const Object& object, Call call) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* source = dynamic_cast<LayoutSource*>(&component); source && component.IsActiveAndEnabled()) {
            CatchAndLog([&] { call(*source); });
        }
    }
}

/// A fitter sets its own size before a group on the same object places the children in it.
template <class Call>
void ForEachController(const Object& object, Call call) {
    // In a single sweep, a group listed before a ContentSizeFitter would arrange its children in
    // the size that the fitter is about to replace.
    for (const bool groups : {false, true}) {
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            auto* controller = dynamic_cast<LayoutController*>(&component);
            if (controller && component.IsActiveAndEnabled() &&
                (dynamic_cast<LayoutGroup*>(&component) != nullptr) == groups) {
                CatchAndLog([&] { call(*controller); });
            }
        }
    }
}

}  // namespace

float LayoutUtility::MinSize(const RectTransform& rect, Axis axis) {
    return Measure(rect.Owner(), axis == Axis::Horizontal ? &LayoutSource::MinWidth : &LayoutSource::MinHeight, 0.0f);
}

float LayoutUtility::PreferredSize(const RectTransform& rect, Axis axis) {
    const float preferred = Measure(
        rect.Owner(), axis == Axis::Horizontal ? &LayoutSource::PreferredWidth : &LayoutSource::PreferredHeight, 0.0f);
    return std::max(MinSize(rect, axis), preferred);
}

float LayoutUtility::FlexibleSize(const RectTransform& rect, Axis axis) {
    return Measure(rect.Owner(),
                   axis == Axis::Horizontal ? &LayoutSource::FlexibleWidth : &LayoutSource::FlexibleHeight, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const Object& object) {
    const Handle<LayoutElement> element = object.GetComponent<LayoutElement>();
    return element && element->IsActiveAndEnabled() && element->ignoreLayout;
}

LayoutRebuilder::LayoutRebuilder() {
    Shared<World>();
}

void LayoutRebuilder::ForceRebuild(RectTransform& rect) {
    Shared<LayoutRebuilder>().Rebuild(rect);
}

void LayoutRebuilder::MarkForRebuild(RectTransform& rect) {
    if (!Runtime::Exists() || Runtime::Current().IsShuttingDown()) {
        return;
    }
    LayoutRebuilder& rebuilder = Shared<LayoutRebuilder>();
    // Sizes set during a rebuild can come back here through
    // LayoutGroup::OnRectTransformDimensionsChange; without this check a layout would queue itself
    // again.
    if (rebuilder.m_rebuilding) {
        return;
    }
    // The layout is run from the highest group that the rectangle is laid out by.
    RectTransform* root = &rect;
    // The climb ends at the first parent without an enabled group: for a text in a column in a row
    // in a plain panel, the row is queued. A group without a RectTransform is climbed through but
    // cannot be the root.
    for (Handle<Object> parent = rect.Owner().Parent(); parent && HasLayoutGroup(*parent); parent = parent->Parent()) {
        if (const Handle<RectTransform> above = parent->GetComponent<RectTransform>()) {
            root = above.Get();
        }
    }
    if (std::ranges::find(rebuilder.m_dirty, Handle<RectTransform>(root)) == rebuilder.m_dirty.end()) {
        rebuilder.m_dirty.emplace_back(root);
    }
}

void LayoutRebuilder::UpdateAllLayouts() {
    LayoutRebuilder& rebuilder = Shared<LayoutRebuilder>();
    rebuilder.FitCanvases();
    // RebuildAll starts from the outermost canvases, whatever was marked. m_structureVersion is
    // left alone, so the next Layout phase still notices a change of structure.
    rebuilder.m_dirty.clear();
    rebuilder.RebuildAll();
}

void LayoutRebuilder::FitCanvases() {
    for (const Handle<ScreenLayer>& layer : Shared<RenderSystem>().Layers()) {
        if (auto* canvas = dynamic_cast<Canvas*>(layer.Get())) {
            canvas->FitToScreen();
        }
    }
}

void LayoutRebuilder::Rebuild(RectTransform& rect) {
    std::vector<Handle<RectTransform>> rects;
    CollectRects(rect.Owner(), rects);
    // The old value is put back at the end, so a ForceRebuild made from inside a layout call does
    // not clear the flag for the outer rebuild.
    const bool wasRebuilding = std::exchange(m_rebuilding, true);
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const bool horizontal = axis == Axis::Horizontal;
        // Backwards, children come before parents, so a group adds up figures that its children
        // have already worked out. Handles are tested at each use, since a layout call may destroy
        // objects.
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            if (*it) {
                ForEachSource((*it)->Owner(), [&](LayoutSource& source) {
                    horizontal ? source.CalculateLayoutInputHorizontal() : source.CalculateLayoutInputVertical();
                });
            }
        }
        // Forwards, a parent has set a child's size before that child shares it out among its own
        // children.
        for (const Handle<RectTransform>& each : rects) {
            if (each) {
                ForEachController(each->Owner(), [&](LayoutController& controller) {
                    horizontal ? controller.SetLayoutHorizontal() : controller.SetLayoutVertical();
                });
            }
        }
    }
    m_rebuilding = wasRebuilding;
}

void LayoutRebuilder::RebuildAll() {
    for (const Handle<ScreenLayer>& layer : Shared<RenderSystem>().Layers()) {
        auto* canvas = dynamic_cast<Canvas*>(layer.Get());
        const Handle<Object> parent = canvas ? canvas->Owner().Parent() : nullptr;
        // The search starts at the parent, so a canvas does not find itself. A nested canvas is
        // reached through the Rebuild of the outermost one.
        if (canvas && (!parent || !parent->GetComponentInParent<Canvas>())) {
            if (const Handle<RectTransform> rect = canvas->Owner().GetComponent<RectTransform>()) {
                rect->Refresh();
                Rebuild(*rect);
            }
        }
    }
}

void LayoutRebuilder::OnPhase(Phase phase) {
    if (phase != Phase::Layout) {
        return;
    }
    FitCanvases();
    const std::uint64_t version = Shared<World>().StructureVersion();
    // The stored version is empty until the first Layout phase, so that phase runs RebuildAll
    // whatever the number is.
    if (std::exchange(m_structureVersion, version) != version) {
        // Objects came, went or moved: their rectangles follow their new parents, and every layout is run.
        m_dirty.clear();
        RebuildAll();
    }
    // A layout may resize what another one measures; a few rounds settle it.
    for (int round = 0; round < 4 && !m_dirty.empty(); ++round) {
        // Taking the list out leaves m_dirty empty, which ends the rounds unless something is
        // marked anew. A rectangle may have been destroyed or switched off since it was marked.
        for (const Handle<RectTransform>& rect : std::exchange(m_dirty, {})) {
            if (rect && rect->Owner().IsActive()) {
                Rebuild(*rect);
            }
        }
    }
}

void LayoutElement::Describe(ComponentType<LayoutElement>& type) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}
REGISTER_COMPONENT(LayoutElement, Component);

// Switching the element on or off changes what Measure and IgnoresLayout return, so both need the
// same mark. Assigning a public field marks nothing by itself.
void LayoutElement::OnEnable() {
    if (const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>()) {
        LayoutRebuilder::MarkForRebuild(*rect);
    }
}

void LayoutElement::OnDisable() {
    OnEnable();
}

void ContentSizeFitter::Describe(ComponentType<ContentSizeFitter>& type) {
    const std::vector<std::string_view> fits{"Unconstrained", "MinSize", "PreferredSize"};
    type.Enum("horizontalFit", &ContentSizeFitter::horizontalFit, fits)
        .Enum("verticalFit", &ContentSizeFitter::verticalFit, fits);
}
REGISTER_COMPONENT(ContentSizeFitter, Component);

void ContentSizeFitter::OnEnable() {
    if (const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>()) {
        LayoutRebuilder::MarkForRebuild(*rect);
    }
}

// Uses the figures that Rebuild had calculated for this axis just before. Where no source has a
// say, both measures are 0 and the rectangle shrinks to 0 along the axis.
void ContentSizeFitter::Apply(Axis axis, Fit fit) {
    const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>();
    if (!rect || fit == Fit::Unconstrained) {
        return;
    }
    rect->SetSizeWithCurrentAnchors(
        axis, fit == Fit::MinSize ? LayoutUtility::MinSize(*rect, axis) : LayoutUtility::PreferredSize(*rect, axis));
}

}  // namespace quillora::inline platform
