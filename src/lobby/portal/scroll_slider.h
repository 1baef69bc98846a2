#pragma once

#include <memory>
#include <vector>

#include "data/master/master_records.h"
#include "platform/scene/template.h"
#include "platform/widgets/pointer_events.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class ScrollRect;
class RawImage;
class Text;
}  // namespace quillora::inline platform

namespace quillora::lobby {

/// What a tap on a banner or a thumbnail opens, from its parameters: the click is recorded, then the drama's page,
/// and for an episode its page above the drama's, so that going back shows the drama.
void OpenFromParams(const ui::ParamView& data);

/// One banner of the carousel.
class ScrollSliderItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<ScrollSliderItem>& type);

    void ExecuteAfterOneFrame() override;
    void OnClick() { OpenFromParams(Data()); }

    Handle<RawImage> RawImage;
    /// Stands in for the picture: the banner's title.
    Handle<Text> m_Title;
};

/// The top screen's banners: a strip that follows the finger, settles on the nearest banner, and moves on by itself
/// every few seconds, round and round. While it has hardly moved, a drag is also the page's, so a vertical swipe
/// still scrolls the screen.
class ScrollSlider : public Component,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    enum class AnimType { RIGHT, CENTER, LEFT };

    static constexpr float verticalScrollMargin = 10.0f;
    static constexpr float animTimer = 3.0f;
    static constexpr float SLIDE_SECONDS = 0.3f;

    static void Describe(ComponentType<ScrollSlider>& type);

    void LoadBanners(const data::DramaGroupData& group);
    void ScrollAnim(AnimType type);
    void UpdatePosition();
    void OnUpdatePos(float x);
    void OnCompletePos();

    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    const std::vector<Handle<Object>>& Items() const { return m_itemList; }
    int Index() const { return index; }

    Handle<Object> wrap;
    Handle<Object> DotsContent;
    Handle<ScrollRect> parentScroll;
    std::shared_ptr<const Template> ScrollItem;
    float space = 0.0f;
    float scrollMargin = 50.0f;
    AnimType AutoAnimType = AnimType::LEFT;
    int index = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    float Step() const;
    void DragBy(float dx);
    /// While the strip has hardly moved, the page hears of the drag too.
    bool PassesToPage() const;

    std::vector<Handle<Object>> m_itemList;
    std::vector<Handle<Object>> m_dotList;
    float posX = 0.0f;
    float timer = animTimer;
    bool isAnim = false;
    bool isDrag = false;
};

}  // namespace quillora::lobby
