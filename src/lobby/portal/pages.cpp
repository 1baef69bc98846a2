/*
 * Builds the content of the portal's drama, episode and language pages, and runs the headers and
 * footer around them. A page clears what it made, reads its id from the window's data, looks the
 * record up in the master data and loads one template per item under `m_Content`, keeping a handle
 * to each so that the next clearing can destroy it. Records travel to the items as named
 * parameters, so the key strings used here must match those the items read. Navigation goes
 * through the UI manager, and the footer marks its tabs by watching which screen is active instead
 * of being told.
 */
#include "lobby/portal/pages.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

constexpr const char* LINE_ITEM = "Items/LineItem";
constexpr int PROLOGUE = 2;

// Dereferences the manager without a test, so call it only while a UI manager exists.
// `DefaultFooter::OnUpdate` asks for the instance itself because it has to cope with none.
ui::UIManager& Lobby() {
    return *ui::UIManager::Instance();
}

}  // namespace

// Takes the result of a load as it comes: a load that gave nothing leaves no entry. What isn't
// recorded here outlives `ClearObjects`.
void SwipeBackWindow::Record(const Handle<Object>& object) {
    if (object) {
        m_objects.push_back(object);
    }
}

void SwipeBackWindow::AddLine() {
    Record(ui::TemplateManager::LoadTemplate(LINE_ITEM, m_Content));
}

void SwipeBackWindow::ClearObjects() {
    for (const Handle<Object>& object : m_objects) {
        // Empty handles are never recorded, so this test is for one that has become empty since.
        if (object) {
            Destroy(*object);
        }
    }
    m_objects.clear();
}

// Each drag starts from zero, or the distance of an earlier one would count towards this one.
void SwipeBackWindow::OnBeginDrag(PointerEvent& /*event*/) {
    swipeDistance = 0.0f;
}

void SwipeBackWindow::OnDrag(PointerEvent& event) {
    // The sum is signed, so moving back to the left takes distance off: +150, +80 and -40 end at
    // 190, which doesn't reach the limit.
    swipeDistance += event.delta.x;
}

void SwipeBackWindow::OnEndDrag(PointerEvent& /*event*/) {
    // The comparison is strict: a drag of exactly 200 stays on the page. It's made only at the
    // end, so the player can still undo a swipe before letting go.
    if (swipeDistance > SWIPE_BACK) {
        Lobby().OnBackWindow();
    }
}

// The strings are separate from the C++ names: renaming a member leaves its string as it was.
void ProductPageWindow::Describe(ComponentType<ProductPageWindow>& type) {
    type.Field("m_Content", &ProductPageWindow::m_Content)
        .Method("OnEpisode", &ProductPageWindow::OnEpisode)
        .Method("OnSetting", &ProductPageWindow::OnSetting);
}
REGISTER_COMPONENT(ProductPageWindow, ui::KSUIWindow);

void ProductPageWindow::Init() {
    KSUIWindow::Init();
    ClearObjects();
}

// Clears before loading, because `LoadObjects` only adds: without it the page would show its items
// twice.
void ProductPageWindow::Resume() {
    KSUIWindow::Resume();
    ClearObjects();
    LoadObjects();
}

// An id that is absent or isn't an int loads nothing and leaves the page empty.
void ProductPageWindow::LoadObjects() {
    if (const auto* id = Data().TryGetValue("drama_id"); id && id->As<int>()) {
        RequestProductDetail(*id->As<int>());
    }
}

// Uses the master data at once when it holds the drama, and asks the server only when it doesn't.
void ProductPageWindow::RequestProductDetail(int drama_id) {
    if (const auto drama = MasterDataManager::Instance()->GetDramaMasterData(drama_id)) {
        LoadObj(*drama);
        return;
    }
    api::ApiManager::Instance()->RequestProductPage(
        drama_id, Guard([this, drama_id] {
            // The answer is read back from the master data, not from the callback. If the drama
            // still isn't there, the page stays as it is; only a failed request goes back.
            if (const auto drama = MasterDataManager::Instance()->GetDramaMasterData(drama_id)) {
                LoadObj(*drama);
            }
        }),
        [] { Lobby().OnBackWindow(); });
}

void ProductPageWindow::LoadObj(const data::DramaMasterData& record) {
    // The items take the shared pointer as their parameter, which the plain reference can't give,
    // so the record is looked up again by its id.
    const auto drama = MasterDataManager::Instance()->GetDramaMasterData(record.DramaId);
    if (const Handle<ui::KSUIBase> detail =
            ui::KSUIManager::LoadUIBase("Items/ProductDetailItem", m_Content, {{"DramaMasterData", drama}})) {
        Record(detail->Owner());
    }
    // This counts every episode, the prologue too: a prologue and one other make two, so that
    // other one is still listed.
    if (record.EpisodeList.size() == 1) {
        return;
    }
    bool first = true;
    for (const data::EpisodeMasterDataPtr& episode : record.EpisodeList) {
        // Skipping comes before `first` is touched, so a leading prologue causes no line. Types 2,
        // 1, 1 give the detail, an episode, a line and an episode.
        if (episode->EpisodeTypeId == PROLOGUE) {
            continue;
        }
        // `std::exchange` returns the old value: true for the first episode shown and false from
        // then on, which puts lines only between episodes.
        if (!std::exchange(first, false)) {
            AddLine();
        }
        if (const Handle<ui::KSUIBase> item = ui::KSUIManager::LoadUIBase(
                "Items/EpisodeItem", m_Content, {{"DramaMasterData", drama}, {"EpisodeMasterData", episode}})) {
            Record(item->Owner());
        }
    }
}

void ProductPageWindow::OnEpisode() {
    Lobby().ChangeWindow(ui::WindowName::EPISODE_PAGE());
}

// Opens the settings only for a drama that the master data holds. The modal's callback runs
// `Resume`, which rebuilds the page with whatever was changed.
void ProductPageWindow::OnSetting() {
    const auto* id = Data().TryGetValue("drama_id");
    const auto drama =
        id && id->As<int>() ? MasterDataManager::Instance()->GetDramaMasterData(*id->As<int>()) : nullptr;
    if (!drama) {
        return;
    }
    Lobby().ShowModal(ui::ModalName::MODAL_PRODUCT_SETTING(), {{"DramaMasterData", drama}},
                      Guard([this](const ui::Params&) { Resume(); }), true);
}

void EpisodePageWindow::Describe(ComponentType<EpisodePageWindow>& type) {
    type.Field("m_Content", &EpisodePageWindow::m_Content).Method("OnSetting", &EpisodePageWindow::OnSetting);
}
REGISTER_COMPONENT(EpisodePageWindow, ui::KSUIWindow);

void EpisodePageWindow::Init() {
    KSUIWindow::Init();
    ClearObjects();
}

void EpisodePageWindow::Resume() {
    KSUIWindow::Resume();
    ClearObjects();
    LoadObjects();
}

void EpisodePageWindow::LoadObjects() {
    if (const auto* id = Data().TryGetValue("episode_id"); id && id->As<int>()) {
        RequestEpisodeDetail(*id->As<int>());
    }
}

void EpisodePageWindow::RequestEpisodeDetail(int episode_id) {
    if (const auto episode = MasterDataManager::Instance()->GetEpisodeMasterData(episode_id)) {
        LoadObj(episode->EpisodeId);
        return;
    }
    // The episode page asks nobody: an episode that the lobby does not know is gone.
    Lobby().OnBackWindow();
}

// Looks both records up by id. The drama may be null while the episode is not, so the item has to
// accept that.
void EpisodePageWindow::LoadObj(int episodeId) {
    const auto episode = MasterDataManager::Instance()->GetEpisodeMasterData(episodeId);
    const auto drama = episode ? MasterDataManager::Instance()->GetDramaMasterData(episode->DramaId) : nullptr;
    if (const Handle<ui::KSUIBase> detail = ui::KSUIManager::LoadUIBase(
            "Items/EpisodeDetailItem", m_Content, {{"EpisodeMasterData", episode}, {"DramaMasterData", drama}})) {
        Record(detail->Owner());
    }
}

void EpisodePageWindow::OnSetting() {
    const auto* id = Data().TryGetValue("episode_id");
    const auto episode =
        id && id->As<int>() ? MasterDataManager::Instance()->GetEpisodeMasterData(*id->As<int>()) : nullptr;
    if (!episode) {
        return;
    }
    const auto drama = MasterDataManager::Instance()->GetDramaMasterData(episode->DramaId);
    Lobby().ShowModal(ui::ModalName::MODAL_EPISODE_SETTING(),
                      {{"EpisodeMasterData", episode}, {"DramaMasterData", drama}},
                      Guard([this](const ui::Params&) { Resume(); }), true);
}

void LanguagePageWindow::Describe(ComponentType<LanguagePageWindow>& type) {
    type.Field("m_Content", &LanguagePageWindow::m_Content).Field("onHide", &LanguagePageWindow::onHide);
}
REGISTER_COMPONENT(LanguagePageWindow, ui::KSUIWindow);

void LanguagePageWindow::Init() {
    KSUIWindow::Init();
    ClearObjects();
}

void LanguagePageWindow::Resume() {
    KSUIWindow::Resume();
    ClearObjects();
    LoadItems();
}

void LanguagePageWindow::ClearObjects() {
    for (const Handle<Object>& object : m_loadObjList) {
        if (object) {
            Destroy(*object);
        }
    }
    m_loadObjList.clear();
}

// Adds a row per language with a line between rows, and like the other loaders relies on the
// caller to have cleared the list.
void LanguagePageWindow::LoadItems() {
    bool first = true;
    for (const auto& language : MasterDataManager::Instance()->LanguageList()) {
        if (!std::exchange(first, false)) {
            if (const Handle<Object> line = ui::TemplateManager::LoadTemplate(LINE_ITEM, m_Content)) {
                m_loadObjList.push_back(line);
            }
        }
        // The row's click handler keeps this copy of the number, so it doesn't depend on the
        // loop's variable.
        const int id = language->LanguageId;
        if (const Handle<ui::KSUIBase> row = ui::KSUIManager::LoadUIBase(
                "Items/SettingItem", m_Content,
                {{"title", language->Title.value_or("")}, {"OnClick", Action(Guard([this, id] { Choose(id); }))}})) {
            m_loadObjList.emplace_back(row->Owner());
        }
    }
}

// Both outcomes must hide the loading display. Success then hides the page and emits `onHide` from
// the callback given to `Hide`; failure leaves the page open for another choice.
void LanguagePageWindow::Choose(int languageId) {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    RequestLanguageSelect(languageId, Guard([this, loading] {
                              ui::HideLoading(loading);
                              Hide(Guard([this] { onHide.Emit(); }));
                          }),
                          [loading] { ui::HideLoading(loading); });
}

// Either action may be empty, as `CallIfSet` stands between it and the request.
void LanguagePageWindow::RequestLanguageSelect(int languageId, Action onSuccess, Action onFail) {
    api::ApiManager::Instance()->RequestLanguageSelect(
        languageId, [onSuccess] { CallIfSet(onSuccess); }, [onFail] { CallIfSet(onFail); });
}

void RecordItem::Describe(ComponentType<RecordItem>& type) {
    type.Field("m_Title", &RecordItem::m_Title)
        .Field("m_Text", &RecordItem::m_Text)
        .Field("preferEpisode", &RecordItem::preferEpisode);
}
REGISTER_COMPONENT(RecordItem, ui::KSUIComponent);

void RecordItem::ExecuteAfterOneFrame() {
    const auto drama = Data().Get<data::DramaMasterDataPtr>("DramaMasterData");
    const auto episode = Data().Get<data::EpisodeMasterDataPtr>("EpisodeMasterData");
    std::string title;
    std::string text;
    // With both records, `preferEpisode` decides; with one, that one is shown whatever the flag
    // says. With neither, both strings stay empty and the texts are blanked.
    if (episode && (preferEpisode || !drama)) {
        title = episode->title;
        text = episode->description;
    } else if (drama) {
        title = drama->title;
        text = drama->description;
    }
    if (m_Title) {
        m_Title->SetText(title);
    }
    if (m_Text) {
        m_Text->SetText(text);
    }
}

void PageHeader::Describe(ComponentType<PageHeader>& type) {
    type.Field("AssetItem", &PageHeader::AssetItem).Field("ItemList", &PageHeader::ItemList);
}
REGISTER_COMPONENT(PageHeader, ui::KSUIHeader);

void PageHeader::Init() {
    KSUIHeader::Init();
    // Existing children mean that the items are already there, so a second `Init` adds none.
    // Children placed under `AssetItem` beforehand have the same effect.
    if (!AssetItem || AssetItem->ChildCount() > 0) {
        return;
    }
    for (const std::shared_ptr<const Template>& item : ItemList) {
        // An empty entry in the list is skipped. A copy without a `KSUIBase` still stays in the
        // header; it just isn't initialised.
        if (const Handle<Object> copy = item ? item->Instantiate(AssetItem) : nullptr) {
            if (const Handle<ui::KSUIBase> element = copy->GetComponent<ui::KSUIBase>()) {
                ui::KSUIManager::InitialiseUI(*element);
            }
        }
    }
}

void TopPageHeader::Describe(ComponentType<TopPageHeader>& type) {
    type.Method("OnSearch", &TopPageHeader::OnSearch);
}
REGISTER_COMPONENT(TopPageHeader, PageHeader);

void TopPageHeader::OnSearch() {
    Lobby().ChangeScreen(ui::ScreenName::SEARCH_SCREEN);
}

void SettingPageHeader::Describe(ComponentType<SettingPageHeader>& type) {
    type.Method("OnBack", &SettingPageHeader::OnBack);
}
REGISTER_COMPONENT(SettingPageHeader, PageHeader);

void SettingPageHeader::OnBack() {
    Lobby().ChangeScreen(ui::ScreenName::TOP_SCREEN);
}

void ProductPageHeader::Describe(ComponentType<ProductPageHeader>& type) {
    type.Method("OnBack", &ProductPageHeader::OnBack);
}
REGISTER_COMPONENT(ProductPageHeader, PageHeader);
// The episode page's header adds nothing of its own: its `OnBack` is the one it inherits.
REGISTER_COMPONENT(EpisodePageHeader, ProductPageHeader);

void ProductPageHeader::OnBack() {
    Lobby().OnBackWindow();
}

void LanguagePageHeader::Describe(ComponentType<LanguagePageHeader>& type) {
    type.Method("OnBack", &LanguagePageHeader::OnBack);
}
REGISTER_COMPONENT(LanguagePageHeader, PageHeader);
REGISTER_COMPONENT(LoginLanguagePageHeader, ui::KSUIHeader);

void LanguagePageHeader::OnBack() {
    Lobby().ChangeScreen(ui::ScreenName::SETTING_SCREEN);
}

void DefaultFooter::Describe(ComponentType<DefaultFooter>& type) {
    type.Method("OnSwitchTop", &DefaultFooter::OnSwitchTop)
        .Method("OnSwitchMypage", &DefaultFooter::OnSwitchMypage)
        .Method("OnSwitchShop", &DefaultFooter::OnSwitchShop)
        .Method("OnSwitchSetting", &DefaultFooter::OnSwitchSetting)
        .Method("FooterAnim", &DefaultFooter::FooterAnim);
}
REGISTER_COMPONENT(DefaultFooter, ui::KSUIFooter);

// Unlike the other three tabs, this one opens a modal and doesn't go through `SwitchContent`.
void DefaultFooter::OnSwitchSetting() {
    Lobby().ShowModal(ui::ModalName::MODAL_SETTING(), {}, {}, true);
}

// Only asks for the screen. The tab's mark follows in `OnUpdate`, once the manager reports the new
// name.
void DefaultFooter::SwitchContent(FOOTER_STATE state) {
    switch (state) {
        case FOOTER_STATE::TOP:
            Lobby().ChangeScreen(ui::ScreenName::TOP_SCREEN);
            break;
        case FOOTER_STATE::MYPAGE:
            Lobby().ChangeScreen(ui::ScreenName::MYPAGE_SCREEN);
            break;
        case FOOTER_STATE::SHOP:
            Lobby().ChangeScreen(ui::ScreenName::SHOP_SCREEN);
            break;
        case FOOTER_STATE::SETTING:
            Lobby().ChangeScreen(ui::ScreenName::SETTING_SCREEN);
            break;
    }
}

void DefaultFooter::OnUpdate() {
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    const std::string shown = lobby ? lobby->ActiveScreenName() : "";
    // `m_markedScreen` starts without a value, which equals no string, not even "", so the first
    // update always sets the marks. Later ones stop here until the name changes.
    if (shown == m_markedScreen) {
        return;
    }
    m_markedScreen = shown;
    static constexpr std::pair<const char*, const char*> TABS[] = {
        {"TabTop", ui::ScreenName::TOP_SCREEN},
        {"TabMyPage", ui::ScreenName::MYPAGE_SCREEN},
        {"TabShop", ui::ScreenName::SHOP_SCREEN},
        {"TabSetting", ui::ScreenName::SETTING_SCREEN},
    };
    for (const auto& [tab, screen] : TABS) {
        const Handle<Object> button = Owner().Find(tab);
        if (const Handle<Object> mark = button ? button->FindByName("Current") : nullptr) {
            // Sets every mark found, on or off, so the previous tab loses its own. A screen
            // outside the table turns them all off.
            mark->SetActive(shown == screen);
        }
    }
}

// Does nothing when the footer's object has no animator.
void DefaultFooter::FooterAnim(bool isFull) {
    if (const Handle<Animator> animator = Owner().GetComponent<Animator>()) {
        animator->SetBool("footer_full", isFull);
    }
}

}  // namespace quillora::lobby
