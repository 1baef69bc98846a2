/*
 * Wraps long text into lines and scrolls through them with a small set of recycled copies.
 * DynamicVScrollText::Load measures the width, wraps the text, sets the entry count and hands over
 * to DynamicScrollView::Load, which clones the prototype and places the clones. OnUpdate then
 * moves copies between the ends of _containers as the content's position changes, and updateItem
 * has a copy fetch its line by index. The front copy stands for entry _nextInsertItemNo, and
 * _prevAnchoredPosition is kept at minus _itemSize times that number, so the two must change
 * together.
 */
#include "ui/widgets/dynamic_scroll_view.h"

#include <cmath>

#include "foundation/screen_util.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"

namespace quillora::ui {
namespace {

constexpr std::string_view END_LINE = "END_LINE";

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\v' || unit == u'\f' ||
           unit == u'\u00A0' || unit == u'\u3000';
}

/// The wrapped lines, before the markers are seen to.
std::vector<std::u16string> Break(const std::u16string& text, size_t width) {
    std::vector<std::u16string> lines;
    size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        if (at == text.size()) {
            return lines;
        }
        // The unit at `at` is not blank, so a line feed found here lies at least one unit ahead
        // and the limit is at least 1, which keeps the loop moving. Line feeds in a row are
        // skipped as blanks above, so an empty source line leaves no line behind.
        const size_t feed = text.find(u'\n', at);
        const size_t limit = std::min({width, text.size() - at, feed == std::u16string::npos ? width : feed - at});
        // The longest piece that ends before white space or at the end of the text; a word longer than the line is
        // broken at the line's width.
        size_t length = limit;
        // With a width of 10, "hello brave world" is tried as "hello brav" and cut back to
        // "hello"; "brave" and "world" follow.
        while (length > 0 && at + length < text.size() && !IsBlank(text[at + length])) {
            --length;
        }
        if (length == 0) {
            length = limit;
        }
        lines.push_back(text.substr(at, length));
        at += length;
    }
}

}  // namespace

std::vector<std::string> WrapLines(std::string_view text, int charsByLine) {
    // A width of 0 would make Break add empty pieces without end. A view narrower than one "T"
    // leads to it.
    if (charsByLine <= 0) {
        throw Error("a line cannot hold {} characters", charsByLine);
    }
    std::vector<std::string> lines;
    // Markers are handled after wrapping, so their letters count towards the width of a line.
    for (const std::u16string& piece : Break(ToUtf16(text), static_cast<size_t>(charsByLine))) {
        const std::string line = ToUtf8(piece);
        if (line.starts_with(END_LINE)) {
            lines.emplace_back();
            lines.push_back(ReplaceAll(line, END_LINE, ""));
        } else if (line.ends_with(END_LINE)) {
            lines.push_back(ReplaceAll(line, END_LINE, ""));
            lines.emplace_back();
        } else if (Contains(line, END_LINE)) {
            size_t from = 0;
            // "aEND_LINEbEND_LINEc" gives "a" and "b" here, and the rest, "c", is added after the
            // loop.
            for (size_t marker = line.find(END_LINE); marker != std::string::npos; marker = line.find(END_LINE, from)) {
                lines.push_back(line.substr(from, marker - from));
                from = marker + END_LINE.size();
            }
            lines.push_back(line.substr(from));
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

void DynamicScrollView::Describe(ComponentType<DynamicScrollView>& type) {
    type.Field("totalItemCount", &DynamicScrollView::totalItemCount)
        .Field("itemPrototype", &DynamicScrollView::itemPrototype)
        .Method("Load", static_cast<void (DynamicScrollView::*)()>(&DynamicScrollView::Load))
        .Method("refresh", &DynamicScrollView::refresh);
}
REGISTER_COMPONENT(DynamicScrollView, Component);

void DynamicScrollView::OnCreate() {
    if (!itemPrototype) {
        Log::Error("<color=red>{} has no item template to show its list with</color>", Owner().Name());
        return;
    }
    if (const Handle<ScrollRect> view = Owner().GetComponent<ScrollRect>()) {
        // Without a viewport of its own the view's rect is measured instead. Without a ScrollRect
        // both handles stay empty and Load refuses to run.
        _viewportRect = view->viewport ? view->viewport : Owner().GetComponent<RectTransform>();
        _contentRect = view->content;
    }
}

void DynamicScrollView::Load() {
    if (!itemPrototype || !_contentRect) {
        Log::Error("{} cannot show a list without an item template and a scroll view's content", Owner().Name());
        return;
    }
    // A second load shows the list afresh, so the copies of the first must go.
    for (const Handle<RectTransform>& old : _containers) {
        if (old) {
            DestroyImmediate(Handle<Object>(old->Owner()));
        }
    }
    _containers.clear();
    _nextInsertItemNo = 0;
    _prevAnchoredPosition = 0.0f;
    setContentAnchoredPosition(0.0f);

    itemPrototype->Owner().SetActive(false);
    // Keeps OnUpdate from taking the count just loaded for a change.
    _prevTotalItemCount = totalItemCount;
    // Up to two copies may trail before the first visible entry, and one more covers the entry cut
    // off at the far edge. A viewport of 500 with items of 40 gives 12 + 3 = 15 copies.
    const int count = static_cast<int>(viewportSize() / _itemSize) + 3;
    for (int i = 0; i < count; ++i) {
        Object& copy = itemPrototype->Owner().Clone(_contentRect->Owner());
        copy.SetName(std::to_string(i));
        RectTransform& item = *copy.GetComponent<RectTransform>();
        Place(item, i);
        _containers.emplace_back(item);
        // Must come before updateItem, which hides the copy again when the list is shorter than
        // the set of copies.
        copy.SetActive(true);
        updateItem(i, item);
    }
    resizeContent();
    loaded = true;
}

void DynamicScrollView::Place(RectTransform& item, int index) const {
    const float offset = _itemSize * static_cast<float>(index);
    item.SetAnchoredPosition(_direction == Direction::Vertical ? Vec2(0.0f, -offset) : Vec2(offset, 0.0f));
}

void DynamicScrollView::updateItem(int index, RectTransform& item) {
    if (index < 0 || index >= totalItemCount) {
        item.Owner().SetActive(false);
        return;
    }
    item.Owner().SetActive(true);
    // Only the first component that listens is told; others on the same item are not.
    for (int i = 0; i < item.Owner().ComponentCount(); ++i) {
        if (auto* listener = dynamic_cast<IDynamicScrollViewItem*>(&item.Owner().ComponentAt(i))) {
            listener->onUpdateItem(index, *this);
            return;
        }
    }
}

void DynamicScrollView::refresh() {
    const float position = contentAnchoredPosition();
    // At position -130 with items of 40 the first copy shows entry 3, and _prevAnchoredPosition
    // becomes -120.
    int k = position == 0.0f ? 0 : static_cast<int>(-position / _itemSize);
    for (const Handle<RectTransform>& item : _containers) {
        Place(*item, k);
        updateItem(k, *item);
        ++k;
    }
    _nextInsertItemNo = k - static_cast<int>(_containers.size());
    _prevAnchoredPosition = std::trunc(position / _itemSize) * _itemSize;
}

void DynamicScrollView::resizeContent() {
    _contentRect->SetSizeWithCurrentAnchors(_direction == Direction::Vertical ? Axis::Vertical : Axis::Horizontal,
                                            _itemSize * static_cast<float>(totalItemCount));
}

void DynamicScrollView::OnUpdate() {
    if (!loaded) {
        return;
    }
    if (totalItemCount != _prevTotalItemCount) {
        _prevTotalItemCount = totalItemCount;
        const float viewport = viewportSize();
        const float position = contentAnchoredPosition();
        // Taken before resizeContent, because the test below asks whether the old list stood at
        // its end.
        const float size = contentSize();
        resizeContent();
        // Within half an item of the end, the view stays at the end. With a viewport of 500, 20
        // items of 40 and position -300, 800 >= 780 holds, so growing to 25 items moves the
        // position to -500.
        if (viewport - position >= size - _itemSize / 2.0f) {
            setContentAnchoredPosition(viewportSize() - contentSize());
        }
        refresh();
    }
    const int count = static_cast<int>(_containers.size());
    // With items of 40, position -90 is more than 80 past 0, so the front copy goes to the back as
    // entry 0 + count. The loop catches up after a jump over several items.
    while (contentAnchoredPosition() - _prevAnchoredPosition < -2.0f * _itemSize) {
        _prevAnchoredPosition -= _itemSize;
        const Handle<RectTransform> item = _containers.front();
        _containers.pop_front();
        _containers.push_back(item);
        Place(*item, _nextInsertItemNo + count);
        updateItem(_nextInsertItemNo + count, *item);
        ++_nextInsertItemNo;
    }
    // Pulling the content past its start gives index -1 here, which updateItem hides.
    while (contentAnchoredPosition() - _prevAnchoredPosition > 0.0f) {
        _prevAnchoredPosition += _itemSize;
        const Handle<RectTransform> item = _containers.back();
        _containers.pop_back();
        _containers.push_front(item);
        --_nextInsertItemNo;
        Place(*item, _nextInsertItemNo);
        updateItem(_nextInsertItemNo, *item);
    }
}

int DynamicScrollView::containerWidth() const {
    const Handle<RectTransform> rect = Owner().GetComponent<RectTransform>();
    return rect ? static_cast<int>(rect->Size().x / 1.5f) : 0;
}

int DynamicScrollView::charsWidth() {
    // Negative means not measured yet. The width is measured once and kept, so a later change of
    // font has no effect on it.
    if (_charsWidth < 0) {
        Handle<Text> text = itemPrototype ? itemPrototype->Owner().GetComponent<Text>() : nullptr;
        if (!text && itemPrototype) {
            text = itemPrototype->Owner().GetComponentInChildren<Text>();
        }
        const float advance = text ? text->Advance("T") : 0.0f;
        // The advance is cut to whole units, so 0.8 counts as no width and would otherwise be a
        // division by zero in charsByLine.
        if (static_cast<int>(advance) <= 0) {
            throw Error("{} cannot measure its lines: its item's font has no width", Owner().Name());
        }
        _charsWidth = static_cast<int>(advance);
        Log::Debug("charsWidth:{} ScreenWidth:{} RealScreenHeight:{}", _charsWidth, containerWidth(),
                   ScreenUtil::width());
    }
    return _charsWidth;
}

void DynamicVScrollText::Describe(ComponentType<DynamicVScrollText>& type) {
    // Load is overloaded in this class, so the cast picks the one that takes a text.
    type.Method("Load", static_cast<void (DynamicVScrollText::*)(const std::string&)>(&DynamicVScrollText::Load));
}
REGISTER_COMPONENT(DynamicVScrollText, DynamicScrollView);

void DynamicVScrollText::OnCreate() {
    DynamicScrollView::OnCreate();
    _direction = Direction::Vertical;
    if (itemPrototype) {
        // Has to be set before Load, which divides by it and places the copies with it.
        _itemSize = itemPrototype->Size().y;
    }
}

void DynamicVScrollText::Load(const std::string& text) {
    const int width = charsByLine();
    // Measuring and wrapping can both throw, so they come before srcText and the lines are
    // replaced.
    std::vector<std::string> wrapped = WrapLines(text, width);
    srcText = text;
    Log::Debug("Your story has {} lines for {} cxline", wrapped.size(), width);
    Load(std::move(wrapped));
}

void DynamicVScrollText::Load(std::vector<std::string> newLines) {
    lines = std::move(newLines);
    totalItemCount = static_cast<int>(lines.size());
    DynamicScrollView::Load();
}

float DynamicVScrollText::contentAnchoredPosition() const {
    // The sign is flipped here and in the setter alike: content moved up to y = 130 reads as -130,
    // the falling value the base class works with.
    return _contentRect ? -_contentRect->AnchoredPosition().y : 0.0f;
}

void DynamicVScrollText::setContentAnchoredPosition(float position) {
    if (_contentRect) {
        _contentRect->SetAnchoredPosition(Vec2(_contentRect->AnchoredPosition().x, -position));
    }
}

float DynamicVScrollText::contentSize() const {
    return _contentRect ? _contentRect->Size().y : 0.0f;
}

float DynamicVScrollText::viewportSize() const {
    return _viewportRect ? _viewportRect->Size().y : 0.0f;
}

void DynamicScrollTextItem::Describe(ComponentType<DynamicScrollTextItem>& type) {
    type.Field("line", &DynamicScrollTextItem::line);
}
REGISTER_COMPONENT(DynamicScrollTextItem, Component);

void DynamicScrollTextItem::onUpdateItem(int index, DynamicScrollView& scrollView) {
    const auto* text = dynamic_cast<DynamicVScrollText*>(&scrollView);
    if (!text || !line) {
        throw Error("a text line belongs in a DynamicVScrollText");
    }
    // The line is passed as an argument, so braces in the story's text are not read as format
    // fields. at() throws if totalItemCount has been raised beyond the lines.
    line->SetText(fmt::format("{}", text->lines.at(index)));
}

}  // namespace quillora::ui
