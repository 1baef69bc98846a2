/*
 * Runs a story menu whose pages are built in place from button patterns. Init stops automatic play
 * and, if autoLoad is set, connects the closing buttons and builds the first page. Each view
 * clears the containers, sets prevView to the page that Back returns to, and adds its buttons
 * through MakeButton, which wraps the action with the closing rules. Buttons fixed in a template
 * take another path: OnSquareBtnClick turns their object name into an action for RunAction. Both
 * paths end in the same shared functions for the shop, restart, minigames and social pages.
 */
#include "gameui/legacy/modal_game_common_menu.h"

#include <ctime>

#include "app/device_util.h"
#include "commerce/ads/ad_manager.h"
#include "data/analytics/analytics_data.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/extensions/strings.h"
#include "gameui/game_ui_manager.h"
#include "gameui/legacy/modal_drama_recommend.h"
#include "gameui/menu/menu_actions.h"
#include "gameui/menu/profile_actions.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"
#include "platform/scene/resources.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_message.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;
using data::MetricsAnalyticsData;
using Settings = InGameSettingsModal::SettingsType;

/// The only minigame that the menu offers.
constexpr const char* SLOT_GAME = "slot";
/// The app-list button stands out in the ruby of the theme.
constexpr Color RECOMMEND_COLOR = Color::FromBytes(191, 0, 103, 255);

std::string I18N(const char* key) {
    return MasterDataManager::I18N(key);
}

// Without user data the answer is no, so the menu falls back to its general set of links.
bool IsRussian() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    return user && user->UserStatus().LanguageId == ModalGameCommonMenu::LANG_RU;
}

void SetLabel(Object& button, const std::string& label) {
    if (const Handle<Text> text = Child<Text>(button, "Text")) {
        text->SetText(label);
    }
}

// A badge below 1 hides the mark and leaves its old number unwritten. A button without a mark is
// left as it is.
void SetBadge(Object& button, int badge) {
    const Handle<Object> mark = Child(button, "Badge");
    if (!mark) {
        return;
    }
    mark->SetActive(badge >= 1);
    if (const Handle<Text> count = Child<Text>(*mark, "count"); count && badge >= 1) {
        count->SetText(std::to_string(badge));
    }
}

SpritePtr IconSprite(const std::string& icon) {
    return Resources::Load<const Sprite>(ModalGameCommonMenu::IconPath(icon));
}

// Gives the time of day in the device's time zone, without the date. strftime returns the length
// without the terminator, 8 for "23:59:59", and that becomes the string's length; the buffer is
// filled before the string reads it.
std::string LocalTime(std::int32_t timestamp) {
    const auto time = static_cast<std::time_t>(timestamp);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    return {text, std::strftime(text, sizeof text, "%H:%M:%S", &local)};
}

// Shared by the icon in MainView and the "Seasons" action, so both open the dialog with the same
// arguments.
void OpenSeasons() {
    episode::ModalSeason::Show(true, -1, false);
}

}  // namespace

// The patterns and containers are set from the template by these field names, and its controls
// call the methods by theirs. A changed string breaks the link without a compile error.
void ModalGameCommonMenu::Describe(ComponentType<ModalGameCommonMenu>& type) {
    type.Field("ContentOpts", &ModalGameCommonMenu::ContentOpts)
        .Field("LowerContOpts", &ModalGameCommonMenu::LowerContOpts)
        .Field("OptBtn", &ModalGameCommonMenu::OptBtn)
        .Field("OptBtnIco", &ModalGameCommonMenu::OptBtnIco)
        .Field("LowerOptBtn", &ModalGameCommonMenu::LowerOptBtn)
        .Field("autoLoad", &ModalGameCommonMenu::autoLoad)
        .Method("OnSquareBtnClick", &ModalGameCommonMenu::OnSquareBtnClick)
        .Method("OnOpenShop", &ModalGameCommonMenu::OnOpenShop)
        .Method("OnRestart", &ModalGameCommonMenu::OnRestart)
        .Method("OnMoreStories", &ModalGameCommonMenu::OnMoreStories)
        .Method("OnOpenMinigames", &ModalGameCommonMenu::OnOpenMinigames)
        .Method("OpenChangeName", &ModalGameCommonMenu::OpenChangeName)
        .Method("RegisterEmail", &ModalGameCommonMenu::RegisterEmail)
        .Method("OpenRecommend", &ModalGameCommonMenu::OpenRecommend)
        .Method("Back", &ModalGameCommonMenu::Back);
}
REGISTER_COMPONENT(ModalGameCommonMenu, ui::KSUIModal);

// Opens in the story's own host while one exists, otherwise through GlobalSceneManager.
Handle<ModalGameCommonMenu> ModalGameCommonMenu::Show() {
    return ShowInStory<ModalGameCommonMenu>(ui::ModalName::MODAL_GAME_COMMON_MENU());
}

void ModalGameCommonMenu::Init() {
    KSUIModal::Init();
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->AutoStop();
    }
    // With autoLoad off, no page is built here and the menu shows only what its template contains.
    if (autoLoad) {
        Remap();
        MainView();
    }
}

void ModalGameCommonMenu::Remap() {
    // The hide button and the area behind the menu close it in the same way, ad included.
    for (const char* name : {BTN_HIDE, BTN_BLOCK}) {
        if (const Handle<Button> button = Child<Button>(Owner(), name)) {
            button->onClick.Connect(*this, [this] { CloseWithAd(); });
        }
    }
    // The patterns are copied, never shown themselves.
    for (const Handle<Object>& pattern : {OptBtn, OptBtnIco, LowerOptBtn}) {
        if (pattern) {
            pattern->SetActive(false);
        }
    }
}

void ModalGameCommonMenu::CloseWithAd() {
    // Without this check a second tap during the closing would ask for another ad.
    if (IsClosing()) {
        return;
    }
    if (const Handle<commerce::AdManager> ads = commerce::AdManager::Instance()) {
        // Nothing waits for the ad: its callback is empty and the menu hides straight away.
        ads->ShowAdData("menu", [] {});
    }
    Hide();
}

void ModalGameCommonMenu::ClearViews() {
    // The row of pages takes room only while a view puts icons in it.
    if (LowerContOpts) {
        LowerContOpts->SetActive(false);
    }
    for (const Handle<Object>& container : {ContentOpts, LowerContOpts}) {
        if (!container) {
            continue;
        }
        // The patterns may lie in the containers; they stay.
        for (const Handle<Object>& child : container->Children()) {
            // Destroying a pattern here would leave the next view with nothing to copy.
            if (child != OptBtn && child != OptBtnIco && child != LowerOptBtn) {
                Destroy(*child);
            }
        }
    }
}

// Copies the pattern into the container, switches the copy on and connects the tap. The result is
// empty when the pattern or container is missing, or when the pattern has no Button. An empty
// action is allowed and makes a row that only shows text.
Handle<Button> ModalGameCommonMenu::MakeButton(const Handle<Object>& pattern, const Handle<Object>& container,
                                               Press action, bool closeAfter) {
    if (!pattern || !container) {
        return {};
    }
    Object& copy = pattern->Clone(container);
    copy.SetActive(true);
    Handle<Button> button = copy.GetComponent<Button>();
    if (button) {
        button->onClick.Connect(*this, [this, action = std::move(action), closeAfter] {
            if (IsClosing()) {
                // Taps that land while the menu is closing are dropped, so an action cannot start
                // twice on the way out.
                return;
            }
            // Hiding comes before the action, so whatever the action opens or starts comes after
            // the menu has begun to close.
            if (closeAfter) {
                Hide();
            }
            if (action) {
                action();
            }
        });
    }
    return button;
}

// Label and badge are set only when a button was made; callers may ignore the empty result.
Handle<Button> ModalGameCommonMenu::AddTextButton(const std::string& label, Press action, bool closeAfter, int badge) {
    Handle<Button> button = MakeButton(OptBtn, ContentOpts, std::move(action), closeAfter);
    if (button) {
        SetLabel(button->Owner(), label);
        SetBadge(button->Owner(), badge);
    }
    return button;
}

Handle<Button> ModalGameCommonMenu::AddIconButton(const std::string& label, const std::string& icon, Press action,
                                                  bool closeAfter, int badge, Color color) {
    Handle<Button> button = MakeButton(OptBtnIco, ContentOpts, std::move(action), closeAfter);
    if (!button) {
        return button;
    }
    // Named after its icon, so that each button can be told apart.
    button->Owner().SetName(icon);
    SetLabel(button->Owner(), label);
    SetBadge(button->Owner(), badge);
    if (const Handle<Image> image = Child<Image>(button->Owner(), "Icon")) {
        // The colour tints the sprite, so the default leaves most icons alike while
        // RECOMMEND_COLOR marks one out.
        image->color = color;
        image->sprite = IconSprite(icon);
    }
    return button;
}

void ModalGameCommonMenu::AddLowerIcon(const std::string& icon, Press action) {
    if (const Handle<Button> button = MakeButton(LowerOptBtn, LowerContOpts, std::move(action), false)) {
        // Undoes the hiding done by ClearViews. The container is known to exist here, because
        // MakeButton returns no button without one. Unlike the icons above, the picture is on the
        // button itself, not on an "Icon" child.
        LowerContOpts->SetActive(true);
        button->Owner().SetName(icon);
        if (const Handle<Image> image = button->Owner().GetComponent<Image>()) {
            image->sprite = IconSprite(icon);
        }
    }
}

void ModalGameCommonMenu::MainView() {
    ClearViews();
    // This is the root page: with no previous view, Back does nothing.
    prevView = nullptr;
    // The final true closes the menu before the episode restarts.
    AddIconButton(I18N("BUTTON_RESET_EPISODE"), "restartIco", RestartEpisode, true);
    // A choice of seasons makes sense only with at least two episodes in play, so the icon is left
    // out for one.
    if (EpisodesInPlay() > 1) {
        AddIconButton(I18N("BUTTON_CHANGE_SEASON"), "changeSeasonIco", OpenSeasons);
    }
    AddIconButton(I18N("BUTTON_SHOP"), "shopIco", [this] { OnOpenShop(); });
    AddIconButton(I18N("BUTTON_USER_SETTING"), "userSettings", [this] { UserView(); });
    // Init stopped automatic play when the menu opened; this closes the menu first and then starts
    // play again.
    AddIconButton(
        I18N("BUTTON_AUTO_PLAY"), "autoPlayIco",
        [] {
            if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
                game->AutoNormal();
            }
        },
        true);
    AddIconButton(I18N("DRAMA_LIST_LINK"), "recommendIco", OpenMoreStories, false, 0, RECOMMEND_COLOR);
    AddIconButton(I18N("BUTTON_NEWS"), "newsIco", [] {
        // Two clicks are recorded for one tap: first the network that was chosen, then "gl_url",
        // which is common to both branches.
        if (IsRussian()) {
            MetricsAnalyticsData::PushData("click", "newsvk");
            app::DeviceUtil::OpenVkUrl();
        } else {
            MetricsAnalyticsData::PushData("click", "newsfb");
            app::DeviceUtil::OpenFacebookApp();
        }
        MetricsAnalyticsData::PushData("click", "gl_url");
    });
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // The icon needs this exact game name; any other value, or no user data, leaves it out. The
    // flag becomes a badge of 1 or 0.
    if (user && user->MiniGameStatus().Game == SLOT_GAME) {
        AddIconButton(I18N("MINIGAMES"), "jackpotIco", OpenMinigames, false, user->MiniGameStatus().Badge ? 1 : 0);
    }
    AddIconButton(I18N("BUTTON_GAME_SETTING"), "gameSettingsIco",
                  [] { InGameSettingsModal::Show(Settings::GENERAL_SETTINGS); });
    AddIconButton(I18N("BUTTON_BACKLOG"), "backlogIco", [] {
        if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
            manager->ShowStoryLog();
        }
    });

    // The first of these also makes the lower row visible. None of them closes the menu.
    AddLowerIcon("fbIco", [] { OpenSocialPage("Facebook"); });
    if (IsRussian()) {
        AddLowerIcon("vkIco", [] { OpenSocialPage("VKGroup"); });
    }
    AddLowerIcon("twitIco", [] { OpenSocialPage("Twitter"); });
    AddLowerIcon("InstIco", [] { OpenSocialPage("Instagram"); });
}

void ModalGameCommonMenu::UserView() {
    ClearViews();
    // Set anew on each visit, so Back leads to the main page however this view was reached.
    prevView = [this] { MainView(); };
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // The identifier is shown as plain text with an empty action. Without user data or an
    // identifier, only "ID : " remains.
    AddTextButton("ID : " + (user ? user->UserStatus().identifier.value_or("") : std::string()), {});
    AddTextButton(I18N("BUTTON_USER_NAME"), [this] { OpenChangeName(); });
    AddTextButton(I18N("BUTTON_LANGUAGE"), [] { ui::GlobalSceneManager::ShowChangeLanguage(); });
    AddTextButton(I18N("SETUP_EMAIL"), [this] { RegisterEmail(); });
    AddTextButton(I18N("BUTTON_BACK"), [this] { Back(); });
}

void ModalGameCommonMenu::InformationView() {
    ClearViews();
    prevView = [this] { UserView(); };
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // Works on a copy, with default values standing in when there is no user data, so the rows
    // below need no checks.
    const data::UserStatusData status = user ? user->UserStatus() : data::UserStatusData{};
    AddTextButton(Substitute("Points: {0}", status.Point), {});
    AddTextButton(Substitute("Tickets: {0}", status.TicketNum), {});
    AddTextButton(Substitute("Rubies: {0}", status.Ruby), {});
    AddTextButton(Substitute("Language ID: {0}", status.LanguageId), {});
    AddTextButton("Next ticket\n" + LocalTime(status.NextTicketTimeStamp), {});
    AddTextButton("EMail\n" + status.email.value_or(""), {});
    AddTextButton("Identifier\n" + status.identifier.value_or(""), {});
    AddTextButton("Back", [this] { Back(); });
}

// From InformationView the first call shows UserView and the second MainView, which clears
// prevView, so a third does nothing.
void ModalGameCommonMenu::Back() {
    if (prevView) {
        // The view replaces prevView while it runs.
        const std::function<void()> view = prevView;
        view();
    }
}

void ModalGameCommonMenu::OnSquareBtnClick(Handle<Button> button) {
    if (!button || IsClosing()) {
        return;
    }
    // The first three characters are the prefix: "BtnShop" has 7 units, so the last 4 are kept and
    // give "Shop". A name shorter than three gives an empty action, which matches nothing in
    // RunAction.
    const std::string& name = button->Owner().Name();
    RunAction(Utf16Length(name) < 3 ? std::string()
                                    : StringExtension::Right(name, static_cast<int>(Utf16Length(name)) - 3));
}

// Matching is exact and case-sensitive. An unknown action is logged and otherwise ignored, so a
// new template button needs a branch here.
void ModalGameCommonMenu::RunAction(const std::string& action) {
    Log::Info("ActionType: {}", action);
    if (action == "Seasons") {
        // A fixed button cannot be left out as the icon in MainView is, so with one episode it
        // explains itself with a message instead.
        if (EpisodesInPlay() > 1) {
            OpenSeasons();
        } else {
            ShowInStory<ui::ModalMessage>(ui::ModalName::MODAL_MESSAGE(), {{"message", I18N("ONE_SEASON_DRAMA")}});
        }
    } else if (action == "Shop") {
        OnOpenShop();
    } else if (action == "Restart") {
        OnRestart();
    } else if (action == "Settings") {
        InGameSettingsModal::Show(Settings::GENERAL_SETTINGS);
    } else if (action == "Minigame") {
        OnOpenMinigames();
    } else if (action == "MoreStories") {
        OnMoreStories();
    } else if (action == "Facebook" || action == "Instagram" || action == "Twitter") {
        OpenSocialPage(action);
    }
}

void ModalGameCommonMenu::OnOpenShop() {
    ui::GlobalSceneManager::ShowShop({{"tab", "ruby"}}, true);
}

// This method and the two below give the template a member to call by name; the work is in
// functions shared with the menu's own icons.
void ModalGameCommonMenu::OnRestart() {
    RestartEpisode();
}

void ModalGameCommonMenu::OnMoreStories() {
    OpenMoreStories();
}

void ModalGameCommonMenu::OnOpenMinigames() {
    OpenMinigames();
}

void ModalGameCommonMenu::OpenChangeName() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    // The namespace is required: inside the class, the plain name finds this method, which takes
    // no arguments, and hides the free function. Without a running game the name starts empty.
    gameui::OpenChangeName(game ? game->PlayerName() : "", false);
}

void ModalGameCommonMenu::RegisterEmail() {
    OpenRegisterEmail(false);
}

void ModalGameCommonMenu::OpenRecommend() {
    // Opened with an empty list, so Load adds no rows and the dialog keeps the content of its
    // template.
    if (const Handle<ModalDramaRecommend> list = ModalDramaRecommend::Show()) {
        list->Load({});
    }
}

// Moves the named child under the given parent and hides it, ready to be copied. A missing child
// throws instead of giving an empty handle, so callers need not check the result.
Handle<Object> ModalGameCommonMenu::ItemTemplate(const std::string& childName, Object& parent) {
    Handle<Object> child = Child(Owner(), childName);
    if (!child) {
        throw Error("Child not found: " + childName);
    }
    child->SetParent(parent);
    child->SetActive(false);
    return child;
}

}  // namespace quillora::gameui
