/*
 * Drives a looping banner carousel. LoadBanners builds the banners and dots from a group,
 * UpdatePosition lays the banners out around index with the strip at x 0, and ScrollAnim slides
 * the strip by one step. A slide changes index first, then moves the strip, and OnCompletePos lays
 * everything out anew, which brings the strip back to 0. With two or more banners, both the end of
 * a drag and the timer in OnUpdate go through ScrollAnim, and isAnim keeps either from starting a
 * second slide. Each banner carries its record and a prepared click record in its parameters,
 * which OpenFromParams reads on a tap.
 */
#include "lobby/portal/scroll_slider.h"

#include "data/analytics/analytics_data.h"
#include "data/analytics/analytics_helper.h"
#include "data/master/master_data_manager.h"
#include "foundation/extensions/objects.h"
#include "platform/animation/tween.h"
#include "platform/core/clock.h"
#include "platform/render/camera.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

constexpr const char* DOT_ITEM = "Items/DotItem";
// Recorded as the thumbnail type of every banner click; the rows of the top screen take theirs
// from the entry instead.
constexpr int TOP_BANNER_THUMBNAIL = 5;
const Color DOT_ON = Color::White();
const Color DOT_OFF{0.5f, 0.5f, 0.5f, 1.0f};

// The strip and its banners are rectangles, which own their x: they move by their anchored position.
float XOf(const Object& object) {
    const Handle<RectTransform> rect = object.GetComponent<RectTransform>();
    return rect ? rect->AnchoredPosition().x : object.LocalPosition().x;
}

// Changes x alone and keeps the other coordinates, so a banner's height in the layout survives a
// slide.
void SetX(Object& object, float x) {
    if (const Handle<RectTransform> rect = object.GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    } else {
        const Vec3 at = object.LocalPosition();
        object.SetLocalPosition({x, at.y, at.z});
    }
}

}  // namespace

void OpenFromParams(const ui::ParamView& data) {
    // The click is recorded before the lobby is looked up, so it counts even when no page can be
    // opened.
    if (const auto* click = data.TryGetValue("UserClickBehavior")) {
        if (const auto* record = click->As<data::AnalyticsRecord>()) {
            data::AnalyticsHelper::PushData(*record);
        }
    }
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    if (!lobby) {
        return;
    }
    // LoadBanners and AddRecord set only one of the two records, so at most one of these branches
    // runs for their items. An episode needs no drama record beside it, because its own DramaId
    // opens the page underneath.
    if (const auto drama = data.Get<data::DramaMasterDataPtr>("DramaMasterData")) {
        lobby->OpenDramaPage(drama->DramaId);
    }
    if (const auto episode = data.Get<data::EpisodeMasterDataPtr>("EpisodeMasterData")) {
        lobby->OpenDramaPage(episode->DramaId);
        lobby->OpenEpisodePage(episode->EpisodeId);
    }
}

void ScrollSliderItem::Describe(ComponentType<ScrollSliderItem>& type) {
    type.Field("RawImage", &ScrollSliderItem::RawImage)
        .Field("m_Title", &ScrollSliderItem::m_Title)
        .Method("OnClick", &ScrollSliderItem::OnClick);
}
REGISTER_COMPONENT(ScrollSliderItem, ui::KSUIComponent);

void ScrollSliderItem::ExecuteAfterOneFrame() {
    if (!m_Title) {
        return;
    }
    // With neither record the label keeps the text it had.
    if (const auto drama = Data().Get<data::DramaMasterDataPtr>("DramaMasterData")) {
        m_Title->SetText(drama->title);
    } else if (const auto episode = Data().Get<data::EpisodeMasterDataPtr>("EpisodeMasterData")) {
        m_Title->SetText(episode->title);
    }
}

void ScrollSlider::Describe(ComponentType<ScrollSlider>& type) {
    // The enum's names stand in the order in which AnimType declares its values; change both lists
    // together.
    type.Field("wrap", &ScrollSlider::wrap)
        .Field("DotsContent", &ScrollSlider::DotsContent)
        .Field("parentScroll", &ScrollSlider::parentScroll)
        .Field("ScrollItem", &ScrollSlider::ScrollItem)
        .Field("space", &ScrollSlider::space)
        .Field("scrollMargin", &ScrollSlider::scrollMargin)
        .Enum("AutoAnimType", &ScrollSlider::AutoAnimType, {"RIGHT", "CENTER", "LEFT"});
}
REGISTER_COMPONENT(ScrollSlider, Component);

void ScrollSlider::OnCreate() {
    m_itemList.clear();
    m_dotList.clear();
    timer = animTimer;
}

void ScrollSlider::OnEnable() {
    // Step reads the first banner's width at the moment of the call, so the layout is repeated at
    // the end of the frame to pick up a width that was not final when LoadBanners ran.
    StartRoutine([this]() -> Routine {
        co_await EndOfFrame();
        UpdatePosition();
    });
}

// Replaces all banners and dots, so it can be called again with another group. It keeps index
// where it can, and the carousel then stays at the same position in the list.
void ScrollSlider::LoadBanners(const data::DramaGroupData& group) {
    m_itemList.clear();
    m_dotList.clear();
    if (wrap) {
        DestroyChildren(*wrap);
    }
    if (DotsContent) {
        DestroyChildren(*DotsContent);
    }
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    int order = 1;
    for (const data::DramaGroupData::Banner& entry : group.BannerList) {
        const std::int32_t episodeId = entry.at("episode_id");
        const std::int32_t dramaId = entry.at("drama_id");
        ui::Params params;
        // An episode_id of 0 or less marks an entry for the drama itself: episode_id 0 with
        // drama_id 12 stores drama 12, while episode_id 34 stores episode 34 and no drama record.
        if (episodeId <= 0) {
            params.Set("DramaMasterData", master->GetDramaMasterData(dramaId));
        } else {
            params.Set("EpisodeMasterData", master->GetEpisodeMasterData(episodeId));
        }
        auto click = std::make_shared<data::UserClickBehavior>();
        click->did = dramaId;
        click->eid = episodeId;
        click->thtype = TOP_BANNER_THUMBNAIL;
        // The key itself, not its text.
        click->group = group.Name;
        // Counts from 1 in the order of the list: the first banner is recorded as 1, the second as
        // 2.
        click->order = order++;
        params.Set("UserClickBehavior", data::AnalyticsRecord(click));
        if (ScrollItem && wrap) {
            if (const Handle<Object> banner = ScrollItem->Instantiate(wrap)) {
                if (const Handle<ui::KSUIBase> element = banner->GetComponent<ui::KSUIBase>()) {
                    ui::KSUIManager::InitialiseUI(*element, params);
                }
                m_itemList.push_back(banner);
            }
        }
        // UpdatePosition pairs dot and banner by their position in the two lists, so both are
        // filled in the same pass.
        if (DotsContent) {
            if (const Handle<Object> dot = ui::TemplateManager::LoadTemplate(DOT_ITEM, DotsContent)) {
                m_dotList.push_back(dot);
            }
        }
    }
    // Fewer banners than before can leave the centre past the end.
    if (index >= std::ssize(m_itemList)) {
        index = 0;
    }
    UpdatePosition();
}

// The distance between the centres of two neighbours: a width of 280 and a space of 20 give 300.
// All banners are taken to be as wide as the first; without one, only the space is left.
float ScrollSlider::Step() const {
    const Handle<RectTransform> rect = m_itemList.empty() ? nullptr : m_itemList.front()->GetComponent<RectTransform>();
    return (rect ? rect->Size().x : 0.0f) + space;
}

void ScrollSlider::UpdatePosition() {
    if (!wrap) {
        return;
    }
    const int n = static_cast<int>(m_itemList.size());
    const int half = n / 2;
    const float step = Step();
    SetX(*wrap, 0.0f);
    for (int i = 0; i < n; ++i) {
        // The offset is the shorter way round the ring. With five banners and index 4, half is 2:
        // banner 0 starts at -4, which becomes 1, so it stands just right of the centre and the
        // last banner is followed by the first.
        int offset = i - index;
        if (offset > half) {
            offset -= n;
        }
        if (offset < -half) {
            offset += n;
        }
        if (const Handle<Object>& banner = m_itemList[i]) {
            SetX(*banner, step * static_cast<float>(offset));
        }
    }
    for (int i = 0; i < std::ssize(m_dotList); ++i) {
        if (const Handle<Image> dot = m_dotList[i] ? m_dotList[i]->GetComponentInChildren<Image>() : nullptr) {
            dot->color = i == index ? DOT_ON : DOT_OFF;
        }
    }
    // The next drag adds up from here, so this has to agree with the strip, which was put at 0
    // above.
    posX = 0.0f;
}

// Starts from where the finger left the strip. With a step of 300 and the strip at -60, LEFT runs
// from -60 to -300, which brings the banner at +300 to the middle. The new layout then puts that
// banner at 0 and the strip at 0, so nothing jumps on screen. CENTER leaves index alone and runs
// back to 0.
void ScrollSlider::ScrollAnim(AnimType type) {
    const int n = static_cast<int>(m_itemList.size());
    // An empty list has to stop here, since the index is taken modulo n below.
    if (n == 0 || !wrap) {
        return;
    }
    isAnim = true;
    const float from = XOf(*wrap);
    const float step = Step();
    float to = 0.0f;
    if (type == AnimType::LEFT) {
        index = (index + 1) % n;
        to = -step;
    } else if (type == AnimType::RIGHT) {
        // The last banner comes round to the front, so there is one to slide in from the left.
        SetX(*m_itemList.back(), XOf(*m_itemList.front()) - step);
        index = (index - 1 + n) % n;
        to = step;
    }
    TweenValue(*this, from, to, [this](float x) { OnUpdatePos(x); },
               {.seconds = SLIDE_SECONDS, .ease = Ease::InOutSine, .onComplete = [this] { OnCompletePos(); }});
}

void ScrollSlider::OnUpdatePos(float x) {
    if (wrap) {
        SetX(*wrap, x);
    }
}

// The flag set in ScrollAnim is cleared here; until then drags do not move the strip and the timer
// stays full.
void ScrollSlider::OnCompletePos() {
    isAnim = false;
    UpdatePosition();
}

void ScrollSlider::OnUpdate() {
    timer -= static_cast<float>(Clock::DeltaTime());
    // Holding the timer full gives a banner the whole interval after a drag or a slide has ended.
    if (isDrag || isAnim) {
        timer = animTimer;
    }
    if (timer < 0.0f && m_itemList.size() >= 2) {
        timer = animTimer;
        ScrollAnim(AutoAnimType);
    }
}

// Asked before DragBy adds the new movement, so the event that crosses the margin still reaches
// the page: at 8 with a movement of 5 it is passed on, and the next one, at 13, is not.
bool ScrollSlider::PassesToPage() const {
    return std::abs(posX) < verticalScrollMargin && parentScroll;
}

void ScrollSlider::DragBy(float dx) {
    posX += dx;
    if (wrap) {
        SetX(*wrap, posX);
    }
}

void ScrollSlider::OnBeginDrag(PointerEvent& event) {
    // Set even while a slide is running, so a finger that is already down holds off the timer once
    // the slide is over.
    isDrag = true;
    if (isAnim) {
        return;
    }
    if (PassesToPage()) {
        parentScroll->OnBeginDrag(event);
    }
    DragBy(event.delta.x);
}

void ScrollSlider::OnDrag(PointerEvent& event) {
    if (isAnim) {
        return;
    }
    if (PassesToPage()) {
        parentScroll->OnDrag(event);
    }
    DragBy(event.delta.x);
}

void ScrollSlider::OnEndDrag(PointerEvent& event) {
    isDrag = false;
    if (isAnim) {
        return;
    }
    if (m_itemList.size() < 2) {
        // A lone banner goes back where it belongs, without a slide.
        if (PassesToPage()) {
            parentScroll->OnEndDrag(event);
        }
        UpdatePosition();
        return;
    }
    if (PassesToPage()) {
        parentScroll->OnEndDrag(event);
    }
    DragBy(event.delta.x);
    // The margin itself still counts as too short: with the default of 50, a drag of 50 returns to
    // the centre and one of 51 moves on. A strip pulled to the right brings in the previous
    // banner.
    if (std::abs(posX) > scrollMargin) {
        ScrollAnim(posX > 0.0f ? AnimType::RIGHT : AnimType::LEFT);
    } else {
        ScrollAnim(AnimType::CENTER);
    }
}

void ScrollSlider::OnPointerClick(PointerEvent& event) {
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    // A click that arrives while isDrag is still set belongs to a swipe and opens nothing, which
    // relies on it coming before OnEndDrag clears the flag.
    if (isDrag || !lobby) {
        return;
    }
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    const Handle<Camera> camera = canvas ? canvas->camera : nullptr;
    if (!camera) {
        return;
    }
    // Walks a copy, because OnClick opens pages and m_itemList could change under the loop.
    for (const Handle<Object>& banner : std::vector(m_itemList)) {
        const Handle<RectTransform> rect = banner ? banner->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        // The point is taken into each banner's own space, so the positions of the strip and the
        // banner are already accounted for.
        const Vec3 local = banner->InverseTransformPoint(camera->ScreenToWorld(Vec3(event.position, 0.0f)));
        const Rect area = rect->LocalRect();
        // Only across: the strip is one banner high.
        if (local.x >= area.min.x && local.x <= area.max.x) {
            if (const Handle<ScrollSliderItem> item = banner->GetComponent<ScrollSliderItem>()) {
                item->OnClick();
            }
        }
    }
}

}  // namespace quillora::lobby
