#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/master/master_records.h"
#include "platform/core/signal.h"
#include "platform/scene/template.h"
#include "platform/widgets/pointer_events.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Text;
}

namespace quillora::lobby {

/// What the drama and episode pages share: their items are made afresh each time they are on top, and a swipe of
/// more than 200 to the right goes back.
class SwipeBackWindow : public ui::KSUIWindow, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static constexpr float SWIPE_BACK = 200.0f;

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void ClearObjects();
    const std::vector<Handle<Object>>& Objects() const { return m_objects; }

    Handle<Object> m_Content;

protected:
    void Record(const Handle<Object>& object);
    void AddLine();

private:
    std::vector<Handle<Object>> m_objects;
    float swipeDistance = 0.0f;
};

/// A drama's page: its detail and, unless it has a single episode, its episodes but the prologue.
class ProductPageWindow : public SwipeBackWindow {
public:
    static void Describe(ComponentType<ProductPageWindow>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override { LoadObjects(); }
    void Resume() override;
    void LoadObjects();
    void RequestProductDetail(int drama_id);
    void LoadObj(const data::DramaMasterData& record);
    void OnEpisode();
    void OnSetting();
};

/// An episode's page.
class EpisodePageWindow : public SwipeBackWindow {
public:
    static void Describe(ComponentType<EpisodePageWindow>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override { LoadObjects(); }
    void Resume() override;
    void LoadObjects();
    void RequestEpisodeDetail(int episode_id);
    void LoadObj(int episodeId);
    void OnSetting();
};

/// The portal's language page: a row for each language. A choice that the server takes hides the page, and then
/// tells the listeners that its template gave `onHide`.
class LanguagePageWindow : public ui::KSUIWindow {
public:
    static void Describe(ComponentType<LanguagePageWindow>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override { LoadItems(); }
    void Resume() override;
    void LoadItems();
    void ClearObjects();
    void RequestLanguageSelect(int languageId, Action onSuccess, Action onFail);
    const std::vector<Handle<Object>>& Objects() const { return m_loadObjList; }

    Handle<Object> m_Content;
    Signal<> onHide;

private:
    void Choose(int languageId);

    std::vector<Handle<Object>> m_loadObjList;
};

/// Shows a drama's or an episode's record: its title and its text.
class RecordItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<RecordItem>& type);

    void ExecuteAfterOneFrame() override;

    Handle<Text> m_Title;
    Handle<Text> m_Text;
    /// Which record it shows when it is given both.
    bool preferEpisode = true;
};

/// The family of page headers: each makes its own items once, and leads somewhere.
class PageHeader : public ui::KSUIHeader {
public:
    static void Describe(ComponentType<PageHeader>& type);

    void Init() override;

    Handle<Object> AssetItem;
    std::vector<std::shared_ptr<const Template>> ItemList;
};

class TopPageHeader : public PageHeader {
public:
    static void Describe(ComponentType<TopPageHeader>& type);
    void OnSearch();
};

class SettingPageHeader : public PageHeader {
public:
    static void Describe(ComponentType<SettingPageHeader>& type);
    void OnBack();
};

/// The drama's and the episode's page headers go back to the window before.
class ProductPageHeader : public PageHeader {
public:
    static void Describe(ComponentType<ProductPageHeader>& type);
    void OnBack();
};

class EpisodePageHeader : public ProductPageHeader {};

class LanguagePageHeader : public PageHeader {
public:
    static void Describe(ComponentType<LanguagePageHeader>& type);
    void OnBack();
};

class LoginLanguagePageHeader : public ui::KSUIHeader {};

/// The portal's four tabs.
class DefaultFooter : public ui::KSUIFooter {
public:
    enum class FOOTER_STATE { TOP = 1, MYPAGE = 2, SHOP = 3, SETTING = 4 };

    static void Describe(ComponentType<DefaultFooter>& type);

    void OnSwitchTop() { SwitchContent(FOOTER_STATE::TOP); }
    void OnSwitchMypage() { SwitchContent(FOOTER_STATE::MYPAGE); }
    void OnSwitchShop() { SwitchContent(FOOTER_STATE::SHOP); }
    void OnSwitchSetting();
    void SwitchContent(FOOTER_STATE state);
    void FooterAnim(bool isFull);

protected:
    /// The footer stays while the screens change under it, so it marks the tab of the screen on show as it changes.
    void OnUpdate() override;

private:
    std::optional<std::string> m_markedScreen;
};

}  // namespace quillora::lobby
