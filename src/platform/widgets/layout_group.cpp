/*
 * Measures and places the children of row, column and grid groups, one axis at a time. For each
 * axis the group first works out minimum, preferred and flexible totals, which its own parent or a
 * fitter can read, and later arranges its children in whatever size its rectangle was given. The
 * linear groups reuse those totals when arranging, so measuring has to come first; the grid counts
 * its cells afresh from its rectangle and children. Both pick children through the same filter and
 * align content through the same offset.
 */
#include "platform/widgets/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_type.h"

namespace quillora::inline platform {
namespace {

int Index(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}

}  // namespace

// The names stand in the order of the enumerators, because the position found is cast straight to
// Alignment.
void ReadField(Alignment& alignment, std::string_view text, const FieldContext&) {
    alignment = static_cast<Alignment>(
        ParseChoice(text, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                           "LowerLeft", "LowerCenter", "LowerRight"}));
}

void LayoutGroup::DescribeGroup(auto& type) {
    type.Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("reverseArrangement", &LayoutGroup::reverseArrangement);
}

// Rectangle() can add a component to the owner, so a group that is no longer alive must not get
// that far.
void LayoutGroup::SetDirty() {
    if (IsAlive()) {
        LayoutRebuilder::MarkForRebuild(Rectangle());
    }
}

RectTransform& LayoutGroup::Rectangle() const {
    return Owner().GetOrAddComponent<RectTransform>();
}

// Built anew on each call, from direct children only, so measuring and arranging both see the
// current set. A child without a RectTransform is skipped.
std::vector<Handle<RectTransform>> LayoutGroup::Children() const {
    std::vector<Handle<RectTransform>> children;
    const Object& owner = Owner();
    for (int i = 0; i < owner.ChildCount(); ++i) {
        Object& child = owner.ChildAt(i);
        const Handle<RectTransform> rect = child.GetComponent<RectTransform>();
        if (rect && child.IsActive() && !LayoutUtility::IgnoresLayout(child)) {
            children.push_back(rect);
        }
    }
    if (reverseArrangement) {
        std::ranges::reverse(children);
    }
    return children;
}

float LayoutGroup::AlignmentOn(Axis axis) const {
    // The nine alignments run row by row, from the upper left.
    const int value = static_cast<int>(childAlignment);
    // MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, and 5 / 3 = 1 gives 0.5 down.
    const int step = axis == Axis::Horizontal ? value % 3 : value / 3;
    return static_cast<float>(step) * 0.5f;
}

// In a width of 200 with padding 10 left and 20 right, the room is 170; centred content of 100
// starts at 10 + 70 * 0.5 = 45. Content larger than the room makes the difference negative, so
// when centred it spills over equally on both sides.
float LayoutGroup::StartOffset(Axis axis, float contentSize) const {
    const float room = Rectangle().Size()[Index(axis)] -
                       (axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom);
    const float start = axis == Axis::Horizontal ? padding.left : padding.top;
    return start + (room - contentSize) * AlignmentOn(axis);
}

// Raising the preferred total to the minimum keeps the range that LinearLayoutGroup::Arrange
// divides by from being negative.
void LayoutGroup::SetTotals(Axis axis, float min, float preferred, float flexible) {
    m_min[Index(axis)] = min;
    m_preferred[Index(axis)] = std::max(min, preferred);
    m_flexible[Index(axis)] = flexible;
}

void LayoutGroup::Place(RectTransform& child, Axis axis, float position, std::optional<float> size) {
    child.PlaceInParent(axis, position, size.value_or(child.Size()[Index(axis)]));
}

template <class T>
void LinearLayoutGroup::DescribeLinear(ComponentType<T>& type) {
    DescribeGroup(type);
    type.Field("spacing", &LinearLayoutGroup::spacing)
        .Field("childControlWidth", &LinearLayoutGroup::childControlWidth)
        .Field("childControlHeight", &LinearLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

void HorizontalLayoutGroup::Describe(ComponentType<HorizontalLayoutGroup>& type) {
    DescribeLinear(type);
}
REGISTER_COMPONENT(HorizontalLayoutGroup, Component);

void VerticalLayoutGroup::Describe(ComponentType<VerticalLayoutGroup>& type) {
    DescribeLinear(type);
}
REGISTER_COMPONENT(VerticalLayoutGroup, Component);

// A child whose size is not controlled reports its present size as both minimum and preferred, so
// blending the two changes nothing. Forced expansion lifts a flexible share of 0 to 1 but leaves a
// share of 3 as it is.
LinearLayoutGroup::ChildSizes LinearLayoutGroup::SizesOf(const RectTransform& child, Axis axis) const {
    const bool horizontal = axis == Axis::Horizontal;
    const bool control = horizontal ? childControlWidth : childControlHeight;
    const bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes sizes{};
    if (control) {
        sizes = {LayoutUtility::MinSize(child, axis), LayoutUtility::PreferredSize(child, axis),
                 LayoutUtility::FlexibleSize(child, axis)};
    } else {
        const float size = child.Size()[Index(axis)];
        sizes = {size, size, 0.0f};
    }
    if (expand) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void LinearLayoutGroup::Measure(Axis axis) {
    const float pad = axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    const bool across = axis != m_along;
    float min = pad;
    float preferred = pad;
    float flexible = 0.0f;
    const std::vector<Handle<RectTransform>> children = Children();
    for (const Handle<RectTransform>& child : children) {
        const ChildSizes sizes = SizesOf(*child, axis);
        // Across the line the largest child decides, along it the sizes add up. Children of 50 and
        // 30 with padding 10 in total and spacing 5 need 60 across, and 10 + 55 + 35 - 5 = 95
        // along.
        if (across) {
            min = std::max(min, sizes.min + pad);
            preferred = std::max(preferred, sizes.preferred + pad);
            flexible = std::max(flexible, sizes.flexible);
        } else {
            min += sizes.min + spacing;
            preferred += sizes.preferred + spacing;
            flexible += sizes.flexible;
        }
    }
    // The loop adds a gap after each child, one more than there are between them. With no children
    // there is none to take back.
    if (!across && !children.empty()) {
        min -= spacing;
        preferred -= spacing;
    }
    SetTotals(axis, min, preferred, flexible);
}

void LinearLayoutGroup::Arrange(Axis axis) {
    const int i = Index(axis);
    const float size = Rectangle().Size()[i];
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const float pad = axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    const std::vector<Handle<RectTransform>> children = Children();
    if (axis != m_along) {
        const float room = size - pad;
        for (const Handle<RectTransform>& child : children) {
            const ChildSizes sizes = SizesOf(*child, axis);
            // With room 180, minimum 50 and preferred 80, a child that does not flex gets 80 and
            // one that does gets 180.
            const float wanted = std::clamp(room, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            const float start = StartOffset(axis, wanted);
            if (control) {
                Place(*child, axis, start, wanted);
            } else {
                // The child keeps its own size and is aligned within the stretch it would have
                // filled.
                Place(*child, axis, start + (wanted - child->Size()[i]) * AlignmentOn(axis), std::nullopt);
            }
        }
        return;
    }
    float position = axis == Axis::Horizontal ? padding.left : padding.top;
    const float surplus = size - m_preferred[i];
    float perFlexible = 0.0f;
    if (surplus > 0.0f) {
        if (m_flexible[i] == 0.0f) {
            // Nobody takes the surplus, so the line is aligned as a whole. The preferred total
            // includes padding, which StartOffset expects left out.
            position = StartOffset(axis, m_preferred[i] - pad);
        } else {
            // A surplus of 60 over shares of 1 and 2 gives 20 and 40.
            perFlexible = surplus / m_flexible[i];
        }
    }
    // Between the minimum and the preferred sizes when there is not room for all that is preferred.
    float towardsPreferred = 1.0f;
    // Equal totals would divide by zero. With totals of 100 and 200 and a size of 150 the factor
    // is 0.5, so a child between 40 and 100 gets 70. Below the minimum total it stays 0, and
    // children keep their minimum sizes even if they overflow.
    if (m_min[i] != m_preferred[i]) {
        towardsPreferred = std::clamp((size - m_min[i]) / (m_preferred[i] - m_min[i]), 0.0f, 1.0f);
    }
    for (const Handle<RectTransform>& child : children) {
        const ChildSizes sizes = SizesOf(*child, axis);
        const float childSize = glm::mix(sizes.min, sizes.preferred, towardsPreferred) + sizes.flexible * perFlexible;
        if (control) {
            Place(*child, axis, position, childSize);
        } else {
            Place(*child, axis, position + (childSize - child->Size()[i]) * AlignmentOn(axis), std::nullopt);
        }
        // Moves on by the child's share rather than its own size, so uncontrolled children stay
        // evenly spread.
        position += childSize + spacing;
    }
}

void GridLayoutGroup::Describe(ComponentType<GridLayoutGroup>& type) {
    DescribeGroup(type);
    type.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Enum("startCorner", &GridLayoutGroup::startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"})
        .Enum("startAxis", &GridLayoutGroup::startAxis, {"Horizontal", "Vertical"})
        .Enum("constraint", &GridLayoutGroup::constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"})
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
REGISTER_COMPONENT(GridLayoutGroup, Component);

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int count = static_cast<int>(Children().size());
    int minColumns = 1;
    // Aims at a roughly square grid: 10 children prefer 4 columns, though one column is the least
    // it accepts.
    int preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Division rounded up: 10 children in 3 rows need (10 + 2) / 3 = 4 columns.
        minColumns = preferredColumns = (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    }
    const auto width = [&](int columns) {
        return padding.left + padding.right + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
    };
    SetTotals(Axis::Horizontal, width(minColumns), width(preferredColumns), 0.0f);
}

// Must follow the horizontal layout, since a flexible grid that fills rows first counts its
// columns from the width set there.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int rows = CellCounts(static_cast<int>(Children().size())).y;
    const float height = padding.top + padding.bottom + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetTotals(Axis::Vertical, height, height, 0.0f);
}

glm::ivec2 GridLayoutGroup::CellCounts(int count) const {
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else {
        // One extra spacing is added because the last cell has none after it: width 320 with cells
        // of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps a rounding error from
        // dropping a column that fits exactly, and the lower limit of 1 serves a room narrower
        // than one cell.
        const Vec2 room = Rectangle().Size() - padding.Total() + spacing;
        const glm::ivec2 fit = glm::max(glm::ivec2(1), glm::ivec2(glm::floor((room + 0.001f) / (cellSize + spacing))));
        if (startAxis == Axis::Horizontal) {
            columns = fit.x;
            rows = (count + columns - 1) / columns;
        } else {
            rows = fit.y;
            columns = (count + rows - 1) / rows;
        }
    }
    // Arrange divides by these counts, so they stay at 1 or more even without children.
    return {std::max(columns, 1), std::max(rows, 1)};
}

void GridLayoutGroup::Arrange(Axis axis) {
    const std::vector<Handle<RectTransform>> children = Children();
    const int count = static_cast<int>(children.size());
    const glm::ivec2 cells = CellCounts(count);
    const bool rightToLeft = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool bottomUp = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    const int i = Index(axis);
    // The block of cells that are used, aligned in the room as a whole.
    const glm::ivec2 used = startAxis == Axis::Horizontal
                                ? glm::ivec2(std::min(cells.x, count), (count + cells.x - 1) / std::max(cells.x, 1))
                                : glm::ivec2((count + cells.y - 1) / std::max(cells.y, 1), std::min(cells.y, count));
    const float block = (cellSize[i] + spacing[i]) * static_cast<float>(used[i]) - spacing[i];
    const float start = StartOffset(axis, block);
    for (int n = 0; n < count; ++n) {
        int column = startAxis == Axis::Horizontal ? n % cells.x : n / cells.y;
        int row = startAxis == Axis::Horizontal ? n / cells.x : n % cells.y;
        if (rightToLeft) {
            // Mirrored within the used block, so the cells stay inside the stretch that `start`
            // was worked out for. In three columns, child 5 falls in column 2, which becomes 0.
            column = used.x - 1 - column;
        }
        if (bottomUp) {
            row = used.y - 1 - row;
        }
        const int place = axis == Axis::Horizontal ? column : row;
        // Each child is given the cell's size, whatever its own sources ask for.
        Place(*children[n], axis, start + (cellSize[i] + spacing[i]) * static_cast<float>(place), cellSize[i]);
    }
}

}  // namespace quillora::inline platform
