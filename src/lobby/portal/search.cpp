/*
 * Searches for dramas as the player types and lists what was found. SearchPageHeader watches the
 * field in OnUpdate and sends a request once the text has settled; when it succeeds, it finds the
 * SearchScreen and has it rebuild its rows. The reply is not handed over: the screen reads it from
 * MasterDataManager, so it has to be stored there before the success callback runs. Each row then
 * takes its drama from its own parameters.
 */
#include "lobby/portal/search.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "data/master/replies.h"
#include "platform/core/clock.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

constexpr const char* LINE_ITEM = "Items/LineItem";
constexpr const char* SEARCH_PRODUCT_ITEM = "Items/SearchProductItem";
constexpr const char* SEARCH_EMPTY_RESULT_ITEM = "Items/SearchEmptyResultItem";

}  // namespace

void SearchPageHeader::Describe(ComponentType<SearchPageHeader>& type) {
    type.Field("InputText", &SearchPageHeader::InputText)
        .Field("DramaHistoryContent", &SearchPageHeader::DramaHistoryContent)
        .Method("OnBack", &SearchPageHeader::OnBack);
}
REGISTER_COMPONENT(SearchPageHeader, ui::KSUIHeader);

// Text that is in the field from the start counts as already seen and is not searched until it
// changes.
void SearchPageHeader::OnStart() {
    requestMargin = MARGIN;
    PreviousText = Text();
    Dirty = false;
}

std::string SearchPageHeader::Text() const {
    return InputText ? InputText->Value() : std::string();
}

void SearchPageHeader::OnUpdate() {
    // The countdown stops once it is below zero and Dirty stays set while a request is out, so
    // waiting text goes out on the first update after the answer.
    if (requestMargin < 0.0f && Dirty && !m_isRequesting) {
        Dirty = false;
        requestMargin = 0.0f;
        // An emptied field sends nothing and leaves the last results on the screen.
        if (const std::string text = Text(); !text.empty()) {
            Search(text);
        }
    }
    // Each change starts the wait again. With updates of 0.04 seconds the margin of 0.1 falls to
    // 0.06 in this same update, then to 0.02 and -0.02, and the update after that sends the
    // search.
    if (const std::string text = Text(); text != PreviousText) {
        requestMargin = MARGIN;
        PreviousText = text;
        Dirty = true;
    }
    if (requestMargin >= 0.0f) {
        requestMargin -= static_cast<float>(Clock::DeltaTime());
    }
}

void SearchPageHeader::Search(const std::string& text) {
    // Both callbacks have to clear this flag, or no later search could start. A failure does only
    // that, so the earlier rows stay.
    m_isRequesting = true;
    api::ApiManager::Instance()->RequestDramaSearch(
        text, Guard([this] {
            m_isRequesting = false;
            const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
            const Handle<ui::KSUIBase> screen = lobby ? lobby->FindScreen(ui::ScreenName::SEARCH_SCREEN) : nullptr;
            // The player may have left the search by the time the answer comes; without a
            // SearchScreen the reply is simply not shown.
            if (auto* results = dynamic_cast<SearchScreen*>(screen.Get())) {
                results->ClearAndLoadResult();
            }
        }),
        Guard([this] { m_isRequesting = false; }));
}

void SearchPageHeader::OnBack() {
    ui::UIManager::Instance()->ChangeScreen(ui::ScreenName::TOP_SCREEN);
}

void SearchScreen::Describe(ComponentType<SearchScreen>& type) {
    type.Field("m_Content", &SearchScreen::m_Content);
}
REGISTER_COMPONENT(SearchScreen, ui::KSUIWindow);

void SearchScreen::Init() {
    KSUIWindow::Init();
    ClearObjects();
}

void SearchScreen::ClearAndLoadResult() {
    ClearObjects();
    LoadResult();
}

// Removes whatever LoadResult added, separators and the empty notice included, since all of it is
// kept in the one list.
void SearchScreen::ClearObjects() {
    for (const Handle<Object>& object : m_loadObjList) {
        if (object) {
            Destroy(*object);
        }
    }
    m_loadObjList.clear();
}

// Only appends, so the old rows have to be cleared first, as Init and ClearAndLoadResult do.
void SearchScreen::LoadResult() {
    const auto& reply = MasterDataManager::Instance()->DramaSearchResponseData;
    // No reply yet is shown in the same way as a reply without dramas.
    if (!reply || reply->DramaList.empty()) {
        if (const Handle<Object> empty = ui::TemplateManager::LoadTemplate(SEARCH_EMPTY_RESULT_ITEM, m_Content)) {
            m_loadObjList.push_back(empty);
        }
        return;
    }
    bool first = true;
    for (const auto& drama : reply->DramaList) {
        // A line goes before each drama but the first: three dramas give row, line, row, line,
        // row.
        if (!std::exchange(first, false)) {
            if (const Handle<Object> line = ui::TemplateManager::LoadTemplate(LINE_ITEM, m_Content)) {
                m_loadObjList.push_back(line);
            }
        }
        if (const Handle<ui::KSUIBase> item =
                ui::KSUIManager::LoadUIBase(SEARCH_PRODUCT_ITEM, m_Content, {{"SimpleDramaMasterData", drama}})) {
            m_loadObjList.emplace_back(item->Owner());
        }
    }
}

void SearchProductItem::Describe(ComponentType<SearchProductItem>& type) {
    type.Field("m_Title", &SearchProductItem::m_Title).Field("m_Text", &SearchProductItem::m_Text);
}
REGISTER_COMPONENT(SearchProductItem, ui::KSUIComponent);

void SearchProductItem::ExecuteAfterOneFrame() {
    // The key has to match the one LoadResult sets when it loads the row.
    const auto drama = Data().Get<std::shared_ptr<data::SimpleDramaMasterData>>("SimpleDramaMasterData");
    if (!drama) {
        return;
    }
    if (m_Title) {
        m_Title->SetText(drama->title);
    }
    if (m_Text) {
        m_Text->SetText(drama->comment);
    }
}

}  // namespace quillora::lobby
