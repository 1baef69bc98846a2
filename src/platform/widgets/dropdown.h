#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/widgets/image.h"
#include "platform/widgets/selectable.h"

namespace quillora::inline platform {

class Text;

/// One choice of a drop-down. Templates write it as its text, optionally followed by "|" and a sprite's path:
/// "English|Sprites/Flags/en".
struct DropdownOption {
    std::string text;
    SpritePtr image;

    bool operator==(const DropdownOption&) const = default;
};

void ReadField(DropdownOption& option, std::string_view text, const FieldContext& context);

/// Shows the chosen one of several options, and on a click a list of them all, over everything else. The list is
/// made from `listTemplate`, an inactive child that holds a scroll view whose content holds one item: a Toggle with
/// `itemText` and `itemImage` below it. A click outside the list closes it; choosing an item closes it too.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    static void Describe(ComponentType<Dropdown>& type);

    /// Above the canvases of the screen, so that the list lies over all of them.
    static constexpr int LIST_SORTING_ORDER = 30000;

    /// The index of the chosen option; 0 when there are none.
    int Value() const { return m_value; }
    /// Clamped to the options; onValueChanged hears only of a real change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    const std::vector<DropdownOption>& Options() const { return m_options; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(std::span<const std::string> texts);
    void ClearOptions();
    /// Shows the chosen option in the caption again.
    void RefreshShownValue();

    /// Opens the list, and closes it again.
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }
    /// The open list, for tests and for code that decorates it.
    Handle<Object> List() const { return m_list; }

    void OnPointerClick(PointerEvent& event) override;

    Handle<Text> captionText;
    Handle<Image> captionImage;
    Handle<RectTransform> listTemplate;
    Handle<Text> itemText;
    Handle<Image> itemImage;
    /// The seconds that the list takes to appear and to go.
    float fadeSeconds = 0.15f;

    Signal<int> onValueChanged;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool notify);
    void Choose(int index);
    /// Builds a row for each option from the template's item, and answers the list's content.
    bool FillList(Object& list);
    /// Moves the list above the drop-down when it would leave the screen below.
    void KeepOnScreen(RectTransform& list) const;
    void AddBlocker();
    void RemoveList(bool fade);

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    Handle<Object> m_list;
    Handle<Object> m_blocker;
};

}  // namespace quillora::inline platform
