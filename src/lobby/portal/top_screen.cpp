/*
 * Builds the portal's first screen from the groups in MasterDataManager. TopScreen sends banner
 * groups to the carousel and makes a DramaGroup row for each of the other known kinds; a row then
 * fills itself with items from the group in its parameters. Records and click data travel down in
 * those parameters, and a tapped item hands them to OpenFromParams, as a banner does. Init and
 * Resume both clear the rows before loading, because loading only appends. The status item stands
 * apart and compares the player's balances with what it last showed on every update.
 */
#include "lobby/portal/top_screen.h"

#include <fmt/format.h>

#include "data/analytics/analytics_data.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "lobby/portal/scroll_slider.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

// Matched against the DisplayType number of a group, so the values are part of the data and cannot
// be renumbered here alone.
enum DisplayType { TOP_BANNER = 1, HORIZONTAL_SCROLL_P = 2, GRID4 = 3, HORIZONTAL_SCROLL_H = 4 };
constexpr int PRODUCT_PT_M = 4;

/// The record that an entry points at: its episode, or the drama when it names none.
void AddRecord(ui::Params& params, std::int32_t dramaId, std::int32_t episodeId) {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    // Only one of the two keys is set, and the readers tell a drama from an episode by which one
    // they find.
    if (episodeId <= 0) {
        params.Set("DramaMasterData", master->GetDramaMasterData(dramaId));
    } else {
        params.Set("EpisodeMasterData", master->GetEpisodeMasterData(episodeId));
    }
}

}  // namespace

void TopScreen::Describe(ComponentType<TopScreen>& type) {
    type.Field("Content", &TopScreen::Content).Field("slider", &TopScreen::slider);
}
REGISTER_COMPONENT(TopScreen, ui::KSUIWindow);

// The login bonus is announced here and not in Resume, so coming back to the screen does not bring
// it up again.
void TopScreen::Init() {
    KSUIWindow::Init();
    ClearObjects();
    LoadAllObject();
    if (data::UserDataManager::Instance()->HasLoginBonus()) {
        data::UserDataManager::Instance()->AnnounceLoginBonus({});
    }
}

// Builds the rows afresh, so changes to the groups show when the player returns.
void TopScreen::Resume() {
    KSUIWindow::Resume();
    ClearObjects();
    LoadAllObject();
}

void TopScreen::LoadAllObject() {
    for (const data::DramaGroupDataPtr& group : MasterDataManager::Instance()->TopDramaList()) {
        switch (group->DisplayType) {
            case TOP_BANNER:
                // LoadBanners replaces what the carousel holds, so if the list has two banner
                // groups, the later one is shown.
                if (slider) {
                    slider->LoadBanners(*group);
                }
                break;
            // These three kinds share one row template; their look differs only through the items
            // that DramaGroup chooses.
            case HORIZONTAL_SCROLL_P:
            case GRID4:
            case HORIZONTAL_SCROLL_H:
                LoadDramaGroup(group);
                break;
            // A group of an unknown kind is passed over and the rest still load.
            default:
                break;
        }
    }
}

// The row gets the whole group as a parameter and reads it in ExecuteAfterOneFrame. Only a row
// that did load is remembered for ClearObjects.
void TopScreen::LoadDramaGroup(const data::DramaGroupDataPtr& group) {
    if (const Handle<ui::KSUIBase> row =
            ui::KSUIManager::LoadUIBase(DRAMA_GROUP, Content, {{"DramaGroupData", group}})) {
        m_DramaGroupList.emplace_back(row->Owner());
    }
}

void TopScreen::ClearObjects() {
    for (const Handle<Object>& row : m_DramaGroupList) {
        if (row) {
            Destroy(*row);
        }
    }
    m_DramaGroupList.clear();
}

void DramaGroup::Describe(ComponentType<DramaGroup>& type) {
    type.Field("m_Title", &DramaGroup::m_Title).Field("Content", &DramaGroup::Content);
}
REGISTER_COMPONENT(DramaGroup, ui::KSUIComponent);

// Blanks the template's own heading until the group's name is known.
void DramaGroup::Init() {
    SetTitle("");
}

void DramaGroup::SetTitle(const std::string& title) {
    if (m_Title) {
        m_Title->SetText(title);
    }
}

// Adds one item for each entry and keeps no list of them, so a second call would add the whole set
// again.
void DramaGroup::ExecuteAfterOneFrame() {
    const auto group = Data().Get<data::DramaGroupDataPtr>("DramaGroupData");
    if (!group) {
        return;
    }
    // The group's name is a text key; the translated heading is used both on screen and in the
    // click records.
    const std::string title = MasterDataManager::I18N(group->Name);
    SetTitle(title);
    int order = 1;
    for (const data::DramaGroupData::Banner& entry : group->BannerList) {
        const std::int32_t episodeId = entry.at("episode_id");
        const std::int32_t dramaId = entry.at("drama_id");
        const std::int32_t thumbnail = entry.at("thumbnail_type_id");
        ui::Params params;
        AddRecord(params, dramaId, episodeId);
        auto click = std::make_shared<data::UserClickBehavior>();
        click->did = dramaId;
        click->eid = episodeId;
        click->thtype = thumbnail;
        // The heading as shown, unlike a banner's.
        click->group = title;
        // Each row counts its own items from 1, so an order means something only together with its
        // group.
        click->order = order++;
        params.Set("UserClickBehavior", data::AnalyticsRecord(click));
        params.Set("thumbnail_type_id", thumbnail);
        // An ItemName in the row's own parameters decides for all its items. Rows made by
        // LoadDramaGroup are given none, so there the entry decides: thumbnail type 4 gets
        // DramaGroupItem, any other type the horizontal item.
        const std::string item = Data().ContainsKey("ItemName") ? Data().Text("ItemName")
                                 : thumbnail == PRODUCT_PT_M    ? "Items/DramaGroupItem"
                                                                : "Items/DramaHorizontalGroupItem";
        ui::KSUIManager::LoadUIBase(item, Content, params);
    }
}

void DramaGroupItem::Describe(ComponentType<DramaGroupItem>& type) {
    type.Field("MaskImage", &DramaGroupItem::MaskImage)
        .Field("m_Title", &DramaGroupItem::m_Title)
        .Field("m_Text", &DramaGroupItem::m_Text)
        .Method("onClick", &DramaGroupItem::onClick);
}
REGISTER_COMPONENT(DramaGroupItem, ui::KSUIComponent);

void DramaGroupItem::ExecuteAfterOneFrame() {
    // Both texts start empty and are written in any case, so an item without a record shows blanks
    // and not the template's text. A drama fills the second label from its comment, an episode
    // from its description.
    std::string title;
    std::string text;
    if (const auto drama = Data().Get<data::DramaMasterDataPtr>("DramaMasterData")) {
        title = drama->title;
        text = drama->comment;
    } else if (const auto episode = Data().Get<data::EpisodeMasterDataPtr>("EpisodeMasterData")) {
        title = episode->title;
        text = episode->description;
    }
    if (m_Title) {
        m_Title->SetText(title);
    }
    if (m_Text) {
        m_Text->SetText(text);
    }
}

void DramaGroupItem::onClick() {
    OpenFromParams(Data());
}

void UserAssetStatusItem::Describe(ComponentType<UserAssetStatusItem>& type) {
    type.Field("m_Point", &UserAssetStatusItem::m_Point)
        .Field("m_Ticket", &UserAssetStatusItem::m_Ticket)
        .Field("m_Ruby", &UserAssetStatusItem::m_Ruby)
        .Method("OnClick", &UserAssetStatusItem::OnClick);
}
REGISTER_COMPONENT(UserAssetStatusItem, ui::KSUIComponent);

void UserAssetStatusItem::OnStart() {
    // A value of -1 stands for nothing shown yet, so a balance of 0 still differs on the first
    // update and is written.
    m_pointNum = m_ticketNum = m_rubyNum = -1;
    for (const Handle<Text>& label : {m_Point, m_Ticket, m_Ruby}) {
        if (label) {
            label->SetText("");
        }
    }
}

void UserAssetStatusItem::OnUpdate() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // The labels stay blank until there is a user.
    if (!user) {
        return;
    }
    const data::UserStatusData& status = user->UserStatus();
    // Writes a label only when its number has changed: going from -1 to 0 writes "0pt", another 0
    // writes nothing, and 50 writes "50pt". The number is remembered even where the label is
    // missing.
    const auto show = [](const Handle<Text>& label, int& shown, int value, const std::string& text) {
        if (shown != value) {
            shown = value;
            if (label) {
                label->SetText(text);
            }
        }
    };
    show(m_Point, m_pointNum, status.Point, fmt::format("{}pt", status.Point));
    show(m_Ticket, m_ticketNum, status.TicketNum, fmt::format("x {}", status.TicketNum));
    show(m_Ruby, m_rubyNum, status.Ruby, fmt::format("x {}", status.Ruby));
}

}  // namespace quillora::lobby
