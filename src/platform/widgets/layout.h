#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::inline platform {

/// Something that a layout measures: a text, an image, a layout group. A size that it leaves at -1 is not its say.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    /// Called below before above, the width before the height, so that a text knows its width when asked its
    /// height.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    /// Where sources on one object disagree, the highest priority that has a say wins.
    virtual int LayoutPriority() const { return 0; }
};

/// Something that sets sizes: a layout group those of its children, a ContentSizeFitter its own. Called above before
/// below, the widths before the heights.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// What the sources on one object make of its size.
struct LayoutUtility {
    static float MinSize(const RectTransform& rect, Axis axis);
    /// Never below the minimum.
    static float PreferredSize(const RectTransform& rect, Axis axis);
    static float FlexibleSize(const RectTransform& rect, Axis axis);
    /// Whether a LayoutElement takes the object out of its parent's layout.
    static bool IgnoresLayout(const Object& object);
};

/// Runs the layouts in the layout phase of each frame in which something changed, and on demand.
class LayoutRebuilder : public System {
public:
    LayoutRebuilder();

    /// Lays out `rect` and everything below it now, so that sizes can be read in the same frame in which children
    /// were added or a text was set.
    static void ForceRebuild(RectTransform& rect);
    /// Has the layout that `rect` takes part in run in this frame's layout phase.
    static void MarkForRebuild(RectTransform& rect);
    /// Brings every canvas's rectangles and layouts up to date now, as if a layout phase ran.
    static void UpdateAllLayouts();

    void OnPhase(Phase phase) override;

private:
    void Rebuild(RectTransform& rect);
    void RebuildAll();
    void FitCanvases();

    std::vector<Handle<RectTransform>> m_dirty;
    std::optional<std::uint64_t> m_structureVersion;
    bool m_rebuilding = false;
};

/// Overrides what its object's other components say of its size, or takes the object out of its parent's layout.
class LayoutElement : public Component, public LayoutSource {
public:
    static void Describe(ComponentType<LayoutElement>& type);

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Sizes its own rectangle to what its content asks for, along each axis that it is told to.
class ContentSizeFitter : public Component, public LayoutController {
public:
    static void Describe(ComponentType<ContentSizeFitter>& type);

    enum class Fit { Unconstrained, MinSize, PreferredSize };

    void SetLayoutHorizontal() override { Apply(Axis::Horizontal, horizontalFit); }
    void SetLayoutVertical() override { Apply(Axis::Vertical, verticalFit); }

    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

protected:
    void OnEnable() override;

private:
    void Apply(Axis axis, Fit fit);
};

}  // namespace quillora::inline platform
