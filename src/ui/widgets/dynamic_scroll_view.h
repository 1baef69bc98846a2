#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::inline platform {
class Text;
}

namespace quillora::ui {

class DynamicScrollView;

/// An item of a long list, told which entry it shows now.
class IDynamicScrollViewItem {
public:
    virtual ~IDynamicScrollViewItem() = default;
    virtual void onUpdateItem(int index, DynamicScrollView& scrollView) = 0;
};

/// Shows a long list in a scroll view with only as many copies of one item as fit in the view, and three more: as the
/// content scrolls, the copy that left one end moves to the other and shows the entry there.
class DynamicScrollView : public Component, public RectListener {
public:
    enum class Direction { Vertical, Horizontal };

    static void Describe(ComponentType<DynamicScrollView>& type);

    /// Builds the copies, replacing those of an earlier load, and shows the list from its start.
    virtual void Load();
    /// Shows entry `index` on `item`, or hides the item past either end of the list.
    void updateItem(int index, RectTransform& item);
    /// Places every copy again for the content's position.
    void refresh();
    /// Makes the content as long as all the entries.
    void resizeContent();

    /// Along the scroll direction, from the list's start; it falls as the list is scrolled towards its end.
    virtual float contentAnchoredPosition() const = 0;
    virtual void setContentAnchoredPosition(float position) = 0;
    virtual float contentSize() const = 0;
    virtual float viewportSize() const = 0;

    const std::list<Handle<RectTransform>>& Containers() const { return _containers; }

    void OnRectTransformDimensionsChange() override { windowResizeEvent.Emit(); }

    bool loaded = false;
    int totalItemCount = 99;
    Handle<RectTransform> itemPrototype;
    Signal<> windowResizeEvent;

protected:
    void OnCreate() override;
    void OnUpdate() override;

    /// The width of the view over 1.5, in whole units.
    int containerWidth() const;
    /// The advance of a "T" in the item's font. Throws when it is 0, as no line could be measured with it.
    int charsWidth();
    int charsByLine() { return containerWidth() / charsWidth(); }

    Direction _direction = Direction::Vertical;
    float _itemSize = -1.0f;
    Handle<RectTransform> _viewportRect;
    Handle<RectTransform> _contentRect;

private:
    void Place(RectTransform& item, int index) const;

    std::list<Handle<RectTransform>> _containers;
    float _prevAnchoredPosition = 0.0f;
    int _nextInsertItemNo = 0;
    int _prevTotalItemCount = 99;
    int _charsWidth = -1;
};

/// A long text in a vertical list of lines, wrapped to the view's width.
class DynamicVScrollText : public DynamicScrollView {
public:
    static void Describe(ComponentType<DynamicVScrollText>& type);

    /// Wraps the text into lines and shows them. Throws, changing nothing, when the font has no width to measure by.
    void Load(const std::string& text);
    void Load(std::vector<std::string> newLines);
    using DynamicScrollView::Load;

    float contentAnchoredPosition() const override;
    void setContentAnchoredPosition(float position) override;
    float contentSize() const override;
    float viewportSize() const override;

    std::vector<std::string> lines;
    std::string srcText;

protected:
    void OnCreate() override;
};

/// One line of a DynamicVScrollText.
class DynamicScrollTextItem : public Component, public IDynamicScrollViewItem {
public:
    static void Describe(ComponentType<DynamicScrollTextItem>& type);

    void onUpdateItem(int index, DynamicScrollView& scrollView) override;

    Handle<Text> line;
};

/// Breaks a text into lines of at most `charsByLine` UTF-16 units at white space, each line feed ending a line and
/// white space before a line dropped. A word longer than a line is broken at the line's width. The marker "END_LINE"
/// stands for a break: at a line's start it adds an empty line before it, at its end one after it, and in its middle
/// it splits the line there.
std::vector<std::string> WrapLines(std::string_view text, int charsByLine);

}  // namespace quillora::ui
