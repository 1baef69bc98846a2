/*
 * Opens the in-game menu and follows where its buttons lead: the settings modal, the name prompt
 * and the minigame scene. The menu is driven both by clicks on named controls and by direct calls
 * to its methods. Each opening is followed by some running time before controls are looked up, and
 * the active flags of the owning objects tell which modal has given way to another.
 */
#include "data/user/user_data_manager.h"
#include "gameui/game_ui_test.h"
#include "gameui/menu/modal_game_common_menu_static.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using gameui::ModalGameCommonMenuStatic;

TEST_F(GameUiTest, TheMenuOfADramaOfOneEpisodeOffersTheProfileAndTheGameSettings) {
    const Handle<ModalGameCommonMenuStatic> menu = ModalGameCommonMenuStatic::Show();
    RunSeconds(0.4);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(FindShownControl("BtnSeasons"));
    EXPECT_TRUE(FindShownControl("BtnProfile"));

    ClickControl("BtnSettings");
    RunSeconds(0.4);
    const Handle<gameui::InGameSettingsModal> settings = FindComponent<gameui::InGameSettingsModal>();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->userSettings->IsActiveSelf());
    // The menu waits under the settings, and comes back when they close.
    EXPECT_FALSE(menu->Owner().IsActiveSelf());
    ClickControl("BtnClose");
    RunSeconds(0.5);
    EXPECT_TRUE(menu->Owner().IsActiveSelf());
}

TEST_F(GameUiTest, AMenuButtonWhoseNameNamesNoActionDoesNothing) {
    const Handle<ModalGameCommonMenuStatic> menu = ModalGameCommonMenuStatic::Show();
    RunSeconds(0.4);
    // Each name misses in its own way: "Bt" is shorter than the prefix "Btn", the second has no
    // characters at all, "BtnSetings" is misspelt and "Btnsettings" differs only in case. The
    // match must be exact and must cope with short names.
    for (const char* name : {"Bt", "", "BtnSetings", "Btnsettings"}) {
        Object& stray = Object::Create(name, menu->Owner());
        menu->OnSquareBtnClick(stray.AddComponent<Button>());
        // Gives a wrongly opened modal time to appear, so that finding none means something.
        RunFrames(2);
        EXPECT_FALSE(FindComponent<gameui::InGameSettingsModal>()) << name;
        EXPECT_TRUE(menu->Owner().IsActiveSelf()) << name;
    }
}

TEST_F(GameUiTest, TheMenuAsksForANameOverItselfAndTheSettingsHideThemselves) {
    const Handle<ModalGameCommonMenuStatic> menu = ModalGameCommonMenuStatic::Show();
    RunSeconds(0.4);
    menu->OpenChangeName();
    RunSeconds(0.4);
    ASSERT_TRUE(FindShownControl("m_inputField"));
    EXPECT_TRUE(menu->Owner().IsActiveSelf());

    const Handle<gameui::InGameSettingsModal> settings = gameui::InGameSettingsModal::Show();
    RunSeconds(0.4);
    ASSERT_TRUE(settings);
    settings->ChangeUserName();
    RunSeconds(0.4);
    EXPECT_FALSE(settings->Owner().IsActiveSelf());
}

TEST_F(GameUiTest, TheMinigameButtonEndsThePlayAndOpensTheMinigame) {
    Play("(Mio)One.\n(Mio)Two.");
    // Marks the play as in game first, so that IsInGame being false at the end is the button's
    // work.
    Game().SetInGameFlg(*Game().LoadedSaveData);
    // Set before the menu opens, because the alert is checked on the menu as it first shows.
    data::UserDataManager::Instance()->MiniGameStatus().Badge = true;
    const Handle<ModalGameCommonMenuStatic> menu = ModalGameCommonMenuStatic::Show();
    RunSeconds(0.4);
    EXPECT_TRUE(menu->IMG_MiniGameAlert->Owner().IsActiveSelf());
    ClickControl("BtnMinigame");
    ASSERT_TRUE(RunUntil([] { return Shared<World>().FindScene(ui::SceneName::MINI_GAMES_SCENE) != nullptr; }));
    EXPECT_FALSE(Game().IsInGame());
    EXPECT_FALSE(Game().ActiveThread());
}

}  // namespace
}  // namespace quillora::test
