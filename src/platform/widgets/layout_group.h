#pragma once

#include <vector>

#include "platform/render/sprite.h"
#include "platform/widgets/layout.h"

namespace quillora::inline platform {

/// Where content that does not fill its room lies in it.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

void ReadField(Alignment& alignment, std::string_view text, const FieldContext&);

/// The base of the groups that place their active children, apart from those that ignore layout.
class LayoutGroup : public Component, public LayoutSource, public LayoutController, public RectListener {
public:
    float MinWidth() const override { return m_min[0]; }
    float PreferredWidth() const override { return m_preferred[0]; }
    float FlexibleWidth() const override { return m_flexible[0]; }
    float MinHeight() const override { return m_min[1]; }
    float PreferredHeight() const override { return m_preferred[1]; }
    float FlexibleHeight() const override { return m_flexible[1]; }

    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

    Edges padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool reverseArrangement = false;

protected:
    static void DescribeGroup(auto& type);
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    RectTransform& Rectangle() const;
    /// Those that it places, in the order in which it places them.
    std::vector<Handle<RectTransform>> Children() const;
    /// Where in the room along an axis the content starts: 0 the left or top, 1 the right or bottom.
    float AlignmentOn(Axis axis) const;
    /// The first position along an axis for content of this size, padding left out.
    float StartOffset(Axis axis, float contentSize) const;
    void SetTotals(Axis axis, float min, float preferred, float flexible);
    static void Place(RectTransform& child, Axis axis, float position, std::optional<float> size);

    Vec2 m_min{0.0f};
    Vec2 m_preferred{0.0f};
    Vec2 m_flexible{0.0f};
};

/// Lines its children up along one axis.
class LinearLayoutGroup : public LayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { Measure(Axis::Horizontal); }
    void CalculateLayoutInputVertical() override { Measure(Axis::Vertical); }
    void SetLayoutHorizontal() override { Arrange(Axis::Horizontal); }
    void SetLayoutVertical() override { Arrange(Axis::Vertical); }

    float spacing = 0.0f;
    /// Whether it sets its children's widths and heights, or only places them.
    bool childControlWidth = true;
    bool childControlHeight = true;
    /// Whether children share out the room that is left over, even those that do not ask to flex.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    template <class T>
    static void DescribeLinear(ComponentType<T>& type);
    explicit LinearLayoutGroup(Axis along) : m_along(along) {}

private:
    struct ChildSizes {
        float min;
        float preferred;
        float flexible;
    };
    ChildSizes SizesOf(const RectTransform& child, Axis axis) const;
    void Measure(Axis axis);
    void Arrange(Axis axis);

    Axis m_along;
};

/// Stacks its children from the left.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    static void Describe(ComponentType<HorizontalLayoutGroup>& type);
    HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

/// Stacks its children from the top.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    static void Describe(ComponentType<VerticalLayoutGroup>& type);
    VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

/// Places its children in cells of one size, row by row or column by column.
class GridLayoutGroup : public LayoutGroup {
public:
    static void Describe(ComponentType<GridLayoutGroup>& type);

    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { Arrange(Axis::Horizontal); }
    void SetLayoutVertical() override { Arrange(Axis::Vertical); }

    Vec2 cellSize{100.0f};
    Vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    /// Whether cells fill a row first, or a column.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

private:
    /// Columns and rows for `count` children in the current width and height.
    glm::ivec2 CellCounts(int count) const;
    void Arrange(Axis axis);
};

}  // namespace quillora::inline platform
