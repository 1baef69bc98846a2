/*
 * Exercises the older in-game menu and the settings list through real clicks, and in one test by
 * calling the button handler directly. User and drama data are filled in before a menu opens, and
 * the icons, labels and rows it then shows are compared in order. The menu swaps its main and
 * profile pages inside the same containers, so helpers read whatever is active there at the time.
 * Handles to a closed menu turn false, which the closing tests rely on. The settings list is
 * checked for both a release and a development build.
 */
#include "commerce/ads/modal_ad.h"
#include "data/user/user_data_manager.h"
#include "devtools/debug/debug_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_test.h"
#include "gameui/legacy/game_setting_ui.h"
#include "gameui/legacy/modal_game_common_menu.h"
#include "lobby/settings/setting_item.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/dialogs/modal_input.h"
#include "ui/dialogs/modal_message.h"

namespace quillora::test {
namespace {

using gameui::GameSettingUI;
using gameui::ModalGameCommonMenu;
using testing::ElementsAre;
using testing::ElementsAreArray;

/// The names of the shown buttons in a container of the menu, in order.
std::vector<std::string> ShownNames(const Handle<Object>& container) {
    std::vector<std::string> names;
    for (const Handle<Object>& child : container->Children()) {
        // Looks at the child's own active flag, so hidden buttons are left out while the rest keep
        // their order.
        if (child->IsActiveSelf()) {
            names.push_back(child->Name());
        }
    }
    return names;
}

// A button without a "Text" child gives an empty string, so it cannot match any real label.
std::string LabelOf(Object& button) {
    const Handle<Text> text = Child<Text>(button, "Text");
    return text ? text->GetText() : "";
}

/// Presses the shown button of the menu's column whose label reads `label`.
void PressLabelled(const ModalGameCommonMenu& menu, const std::string& label) {
    // Only the first match is pressed. The search ends right after the click, since a click can
    // replace the very buttons being walked.
    for (const Handle<Object>& child : menu.ContentOpts->Children()) {
        if (child->IsActiveSelf() && LabelOf(*child) == label) {
            ClickAt(*ScreenCenterOf(*child));
            return;
        }
    }
    // Records a failure without ending the test, so the caller's later checks still run.
    ADD_FAILURE() << "no button " << label;
}

class OlderMenu : public GameUiTest {
protected:
    // Waits half a second so that the menu has settled before controls are clicked. The returned
    // handle does not keep the menu alive: it turns false once the menu has closed.
    Handle<ModalGameCommonMenu> Open() {
        const Handle<ModalGameCommonMenu> menu = ModalGameCommonMenu::Show();
        RunSeconds(0.5);
        return menu;
    }

    static data::UserDataManager& User() { return *data::UserDataManager::Instance(); }
};

// Each case changes what the menu depends on. A second episode adds changeSeasonIco, the "slot"
// game adds jackpotIco and Russian adds vkIco. The "poker" case has its badge set and still gets
// no jackpot icon, so the badge alone is not enough.
TEST_F(OlderMenu, OffersTheSeasonsTheMinigameAndTheCommunityOnlyWhereTheyApply) {
    const struct {
        const char* what;
        int episodes;
        const char* game;
        bool badge;
        int language;
        std::vector<std::string> main;
        std::vector<std::string> pages;
    } cases[] = {
        {"one episode, no minigame",
         1,
         "",
         false,
         1,
         {"restartIco", "shopIco", "userSettings", "autoPlayIco", "recommendIco", "newsIco", "gameSettingsIco",
          "backlogIco"},
         {"fbIco", "twitIco", "InstIco"}},
        {"two episodes, the slot machine, Russian",
         2,
         "slot",
         true,
         ModalGameCommonMenu::LANG_RU,
         {"restartIco", "changeSeasonIco", "shopIco", "userSettings", "autoPlayIco", "recommendIco", "newsIco",
          "jackpotIco", "gameSettingsIco", "backlogIco"},
         {"fbIco", "vkIco", "twitIco", "InstIco"}},
        {"another minigame",
         1,
         "poker",
         true,
         1,
         {"restartIco", "shopIco", "userSettings", "autoPlayIco", "recommendIco", "newsIco", "gameSettingsIco",
          "backlogIco"},
         {"fbIco", "twitIco", "InstIco"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto drama = std::make_shared<data::DramaMasterData>();
        // Only the number of episodes matters here, so the entries keep their default values.
        drama->EpisodeList.resize(static_cast<size_t>(c.episodes));
        Game().LoadedDramaData = drama;
        User().MiniGameStatus().Game = c.game;
        User().MiniGameStatus().Badge = c.badge;
        User().UserStatus().LanguageId = c.language;
        const Handle<ModalGameCommonMenu> menu = Open();
        ASSERT_TRUE(menu);
        EXPECT_THAT(ShownNames(menu->ContentOpts), ElementsAreArray(c.main));
        EXPECT_THAT(ShownNames(menu->LowerContOpts), ElementsAreArray(c.pages));
        // Every icon is drawn, and the app list stands out in its own colour.
        for (const Handle<Object>& button : menu->ContentOpts->Children()) {
            if (button->IsActiveSelf()) {
                EXPECT_TRUE(Child<Image>(*button, "Icon")->sprite) << button->Name();
            }
        }
        for (const Handle<Object>& page : menu->LowerContOpts->Children()) {
            // A hidden page passes without a picture. Here the image sits on the button itself,
            // while the main column keeps it in an "Icon" child.
            EXPECT_TRUE(!page->IsActiveSelf() || page->GetComponent<Image>()->sprite) << page->Name();
        }
        EXPECT_EQ(Child<Image>(*Child(*menu->ContentOpts, "recommendIco"), "Icon")->color,
                  Color::FromBytes(191, 0, 103, 255));
        // The handle is empty when the menu has no such icon, so the badge and count are checked
        // only where it exists.
        if (const Handle<Object> jackpot = Child(*menu->ContentOpts, "jackpotIco")) {
            EXPECT_TRUE(Child(*jackpot, "Badge")->IsActiveSelf());
            EXPECT_EQ(Child<Text>(*jackpot, "count")->GetText(), "1");
        }
        // The minigame's badge must not spill over to other icons, even in the cases where it is
        // set.
        EXPECT_FALSE(Child(*Child(*menu->ContentOpts, "restartIco"), "Badge")->IsActiveSelf());
        // Clears the screen before the next case, which opens a new menu from its own data.
        Manager().CloseAllModals();
        RunFrames(2);
    }
}

TEST_F(OlderMenu, BothCloseControlsShowTheMenuAdvertisementAndClose) {
    auto ad = std::make_shared<data::AdData>();
    ad->PackageName = "com.example.other";
    ad->Weight = 1;
    ad->AtList = {"menu"};
    // Added before the menu opens and left in place for both passes of the loop.
    User().AdDataList().push_back(ad);
    for (const char* control : {"BtnHide", "block"}) {
        SCOPED_TRACE(control);
        const Handle<ModalGameCommonMenu> menu = Open();
        ASSERT_TRUE(menu);
        // No advertisement may be up yet, so one found after the press must come from closing the
        // menu.
        EXPECT_FALSE(FindComponent<commerce::ModalAd>());
        // The backdrop is pressed beside the panel.
        const Handle<Object> target = Child(menu->Owner(), control);
        // The middle of the backdrop lies under the panel, so the press goes to (6, 6), close to a
        // corner of the window.
        ClickAt(std::string_view(control) == "block" ? Vec2(6.0f) : *ScreenCenterOf(*target));
        RunSeconds(0.6);
        EXPECT_FALSE(menu);
        // Inactive objects count too, so the advertisement is found even if it is not visible at
        // this moment.
        EXPECT_FALSE(FindComponents<commerce::ModalAd>(Search::IncludeInactive).empty());
        Manager().CloseAllModals();
        RunFrames(2);
    }
}

TEST_F(OlderMenu, TheProfilePageLeadsBackToTheMainPage) {
    User().UserStatus().identifier = "4821-0077";
    const Handle<ModalGameCommonMenu> menu = Open();
    ClickControl("userSettings");
    RunFrames(2);
    std::vector<std::string> labels;
    // The profile page reuses the main column, so its labels are read from the same container as
    // the icons before.
    for (const Handle<Object>& button : menu->ContentOpts->Children()) {
        if (button->IsActiveSelf()) {
            labels.push_back(LabelOf(*button));
        }
    }
    EXPECT_THAT(labels,
                ElementsAre("ID : 4821-0077", "BUTTON_USER_NAME", "BUTTON_LANGUAGE", "SETUP_EMAIL", "BUTTON_BACK"));
    EXPECT_TRUE(ShownNames(menu->LowerContOpts).empty());

    PressLabelled(*menu, "BUTTON_USER_NAME");
    RunSeconds(0.5);
    ASSERT_TRUE(FindComponent<ui::ModalInput>());
    EXPECT_EQ(FindComponent<ui::ModalInput>()->Data().Text("defaultValue"), "Mio");
    // The dialog has to be out of the way before the back button under it can be pressed.
    FindComponent<ui::ModalInput>()->HideImmediately();
    RunSeconds(0.5);

    PressLabelled(*menu, "BUTTON_BACK");
    RunFrames(2);
    EXPECT_TRUE(FindShownControl("restartIco"));
    // Back on the main page, there must be no earlier page left to return to.
    EXPECT_FALSE(menu->prevView);
}

TEST_F(OlderMenu, AutoPlayStartsPacedPlayAndClosesTheMenu) {
    // Keeps the thread itself, so its mode can still be read after the menu has gone.
    const engine::CommandThread& played = Play("(Mio)One.\n(Mio)Two.\n(Mio)Three.");
    const Handle<ModalGameCommonMenu> menu = Open();
    ClickControl("autoPlayIco");
    RunSeconds(0.6);
    EXPECT_FALSE(menu);
    EXPECT_EQ(played.GetAutoMode(), engine::CommandThread::AutoMode::AUTO_NORMAL);
}

TEST_F(OlderMenu, SeasonsOfASingleEpisodeDramaOnlySaySoAndProfileDoesNothing) {
    const Handle<ModalGameCommonMenu> menu = Open();
    // The handler picks its action by the name of the button's object, so a bare button with the
    // right name is enough and no click is needed.
    Object& seasons = Object::Create("BtnSeasons", menu->Owner());
    menu->OnSquareBtnClick(seasons.AddComponent<Button>());
    RunFrames(3);
    const Handle<ui::ModalMessage> message = FindComponent<ui::ModalMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Data().Text("message"), "ONE_SEASON_DRAMA");
    message->HideImmediately();
    RunFrames(2);
    for (const char* name : {"BtnProfile", "BtnVKGroup"}) {
        Object& stray = Object::Create(name, menu->Owner());
        menu->OnSquareBtnClick(stray.AddComponent<Button>());
        RunFrames(2);
        // The message was closed above, so the single modal counted is the menu itself. Two would
        // mean that the stray button had opened something.
        EXPECT_EQ(FindComponents<ui::KSUIModal>().size(), 1u) << name;
    }
}

/// The rows that the settings list shows, by title.
std::vector<std::string> RowTitles(const GameSettingUI& list) {
    std::vector<std::string> titles;
    for (const Handle<Object>& made : list.m_SettingObjList) {
        // An empty entry and an object without a SettingItem both count as a separator, reported
        // as "line".
        const Handle<lobby::SettingItem> row = made ? made->GetComponent<lobby::SettingItem>() : nullptr;
        titles.push_back(row ? row->m_Title->GetText() : "line");
    }
    return titles;
}

TEST_F(GameUiTest, TheSettingsListOfAReleaseBuildOffersOnlyTheNameChange) {
    const Handle<GameSettingUI> list = Manager().ShowModal<GameSettingUI>(GAME_SETTING_LIST);
    RunSeconds(0.5);
    ASSERT_TRUE(list);
    EXPECT_THAT(RowTitles(*list), ElementsAre("SETTING_NAME", "line"));
    ClickControl("RenameItem");
    RunSeconds(0.5);
    ASSERT_TRUE(FindComponent<ui::ModalInput>());
    // The row must go through the manager's name request, which sets this flag, and not merely
    // open an input dialog.
    EXPECT_TRUE(Manager().waitForName);
}

TEST_F(GameUiTest, TheSettingsListOfADevelopmentBuildAddsTheToolsAndIsRebuiltWhenItComesBack) {
    // The option is set before Restart so that the new run starts as a development build. The game
    // then has to be opened again before the list can be shown.
    options.developmentBuild = true;
    Restart();
    Open();
    const Handle<devtools::DebugManager> debug = devtools::DebugManager::Instance();
    ASSERT_TRUE(debug);
    const Handle<GameSettingUI> list = Manager().ShowModal<GameSettingUI>(GAME_SETTING_LIST);
    RunSeconds(0.5);
    ASSERT_TRUE(list);
    // Five titled rows, each followed by a separator. The same matcher is used before and after
    // the rebuild, so both lists must be identical.
    const auto expected = ElementsAre("SETTING_NAME", "line", "AUTO", "line", "CHAPTER CHANGE", "line", "JUMP TO",
                                      "line", "SHOW DEBUG INFO", "line");
    EXPECT_THAT(RowTitles(*list), expected);

    ClickControl("Toggle");
    EXPECT_TRUE(debug->ShowDebugInfo());
    ClickControl("Toggle");
    EXPECT_FALSE(debug->ShowDebugInfo());

    // The name dialog covers the list; when it closes, the list is made anew, once.
    ClickControl("RenameItem");
    RunSeconds(0.5);
    ASSERT_TRUE(FindComponent<ui::ModalInput>());
    FindComponent<ui::ModalInput>()->HideImmediately();
    RunSeconds(0.5);
    EXPECT_THAT(RowTitles(*list), expected);
    // Counts rows in the whole scene, not just in the list's own records. Old rows left behind, or
    // a second rebuild, would give more than five.
    EXPECT_EQ(FindComponents<lobby::SettingItem>().size(), 5u);
}

}  // namespace
}  // namespace quillora::test
