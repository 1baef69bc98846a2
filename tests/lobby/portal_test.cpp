/*
 * Opens the portal's top screen on a signed-in app and works it with a synthetic pointer and typed
 * text: the banner carousel, the pages laid over it, the footer's tabs, the language page and the
 * search. OpenTop comes first in a test, directly or through OpenSearch, because the carousel,
 * slider and page helpers look up live controls and need the screen to be there. Searches are
 * judged by the text shown and by the requests the test server has recorded.
 */
#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "lobby/menu/individual_screen.h"
#include "lobby/portal/pages.h"
#include "lobby/portal/scroll_slider.h"
#include "lobby/portal/search.h"
#include "lobby/portal/top_screen.h"
#include "lobby/settings/setting_item.h"
#include "lobby/sign_in_test.h"
#include "platform/device/synthetic_input.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "support/controls.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

/// Signed in, with the portal's top screen opened in the lobby as a test opens it: nothing in the app does.
class PortalTop : public SignInTest {
protected:
    void OpenTop(int index = 0, const char* title = "English") {
        app.Start();
        EXPECT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(index, title);
        EXPECT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        lobby::IndividualScreen::introPlayed() = true;
        ui::GlobalSceneManager::LoadMainScene();
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
        ui::UIManager::Instance()->ChangeScreen(ui::ScreenName::TOP_SCREEN);
        // Slider() dereferences what it finds, so IsShown must stand first. The three banners
        // counted here are the 3 that a later test wraps the index by.
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("Carousel") && Slider().Items().size() == 3; }));
        // The top screen announces the login bonus with the prize dialog, which a player closes first.
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("BtnOK"); }));
        // Closing one dialog can bring up another, so up to three are answered, with time to close
        // between them. The limit ends the loop if BtnOK never goes, and the check below then
        // fails.
        for (int dialogs = 0; dialogs < 3 && app.IsShown("BtnOK"); ++dialogs) {
            app.Click("BtnOK");
            app.RunSeconds(0.6);
        }
        EXPECT_FALSE(app.IsShown("BtnOK"));
    }

    static lobby::ScrollSlider& Slider() { return *FindComponent<lobby::ScrollSlider>(); }

    /// Presses at `from`, moves by `by` in steps, a frame each, and lets go: a finger's swipe.
    void Swipe(Vec2 from, Vec2 by) const {
        // A swipe of 160 becomes eight moves of 20 with a frame after each, so the widgets see a
        // drag and not a jump.
        constexpr int STEPS = 8;
        SyntheticInput::MovePointer(from);
        app.RunFrames();
        SyntheticInput::PressPointer(from);
        app.RunFrames();
        for (int i = 1; i <= STEPS; ++i) {
            SyntheticInput::MovePointer(from + by * (static_cast<float>(i) / STEPS));
            app.RunFrames();
        }
        // The last move already reached from + by, as 8 / 8 is 1, so letting go adds no movement.
        SyntheticInput::ReleasePointer(from + by);
        app.RunFrames();
    }

    // Needs the carousel on screen, because the control and its centre are dereferenced at once.
    static Vec2 CarouselCentre() { return *ScreenCenterOf(*FindShownControl("Carousel")); }
    static float PageY() { return FindShownControl("Page")->GetComponent<RectTransform>()->AnchoredPosition().y; }
};

TEST_F(PortalTop, ShowsTheGroupsAndMovesOnToTheNextBannerEveryThreeSeconds) {
    OpenTop();
    EXPECT_EQ(FindComponent<lobby::TopScreen>()->Rows().size(), 1u) << "the featured group is the carousel";
    EXPECT_THAT(app.Texts(), testing::Contains("Mysteries"));
    app.Screenshot("portal_top");

    // The carousel went on while the prize dialog was open: time it from its next step.
    const int shown = Slider().Index();
    // Waiting for a change gives a known start: if it comes at 0 s, the next steps follow at 3 s
    // and 6 s. The checks fall at 2.5, 3.5 and 6.9 s, so they see next, next + 1 and next + 2;
    // from banner 2 that is 2, 0, 1.
    ASSERT_TRUE(app.RunUntil([&] { return Slider().Index() != shown; }, 3.5));
    const int next = Slider().Index();
    app.RunSeconds(2.5);
    EXPECT_EQ(Slider().Index(), next);
    app.RunSeconds(1.0);
    EXPECT_EQ(Slider().Index(), (next + 1) % 3);
    app.RunSeconds(3.4);
    EXPECT_EQ(Slider().Index(), (next + 2) % 3) << "after the last banner comes the first";
}

TEST_F(PortalTop, TheStripFollowsADragAndAnAlmostStillOneScrollsThePage) {
    OpenTop();
    Swipe(CarouselCentre(), {-160.0f, 0.0f});
    app.RunSeconds(0.5);
    EXPECT_EQ(Slider().Index(), 1) << "a long swipe to the left shows the next banner";
    Swipe(CarouselCentre(), {160.0f, 0.0f});
    app.RunSeconds(0.5);
    EXPECT_EQ(Slider().Index(), 0) << "and to the right the previous one";
    Swipe(CarouselCentre(), {30.0f, 0.0f});
    app.RunSeconds(0.5);
    EXPECT_EQ(Slider().Index(), 0) << "a short one snaps back";

    const float before = PageY();
    // Of the 200 swiped the page need only follow by more than 20, so the test does not rest on
    // the exact scrolling distance.
    Swipe(CarouselCentre(), {0.0f, 200.0f});
    EXPECT_GT(PageY(), before + 20.0f) << "a vertical swipe over the banners scrolls the page";
}

TEST_F(PortalTop, AnEpisodeBannerOpensItsPageAboveItsDramasAndBackShowsTheDrama) {
    OpenTop();
    app.ClickAt(CarouselCentre());
    ASSERT_TRUE(app.RunUntil([&] { return FindComponent<lobby::EpisodePageWindow>() && app.IsShown("EpisodePage"); }));
    app.RunSeconds(0.3);
    EXPECT_THAT(app.Texts(), testing::Contains("The Dark Light"));
    app.Screenshot("portal_episode_page");

    app.Click("BtnBack");
    // The episode was opened straight from its banner, yet going back leads to the drama's page
    // under it and not to the carousel.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ProductPage") && !app.IsShown("EpisodePage"); }));
    app.RunSeconds(0.3);
    EXPECT_THAT(app.Texts(), testing::Contains("The Lamp Was Still Warm"));
    const auto& items = FindComponent<lobby::ProductPageWindow>()->Objects();
    EXPECT_EQ(items.size(), 4u) << "the detail, and the two episodes after the prologue with a line between";
    app.Screenshot("portal_drama_page");

    Swipe(*ScreenCenterOf(*FindShownControl("ProductPage")), {260.0f, 0.0f});
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Carousel"); })) << "a swipe to the right goes back";
}

TEST_F(PortalTop, TheFootersSettingsTabOpensTheSettingsMenuAndTheOthersChangeScreen) {
    // Names the tabs whose Current mark is switched on, in the order listed here. A tab or mark
    // that is not found is left out, so ElementsAre with one name proves that exactly one of the
    // four is marked.
    const auto marked = [] {
        std::vector<std::string> tabs;
        for (const char* tab : {"TabTop", "TabMyPage", "TabShop", "TabSetting"}) {
            const Handle<Object> button = FindShownControl(tab);
            const Handle<Object> mark = button ? button->FindByName("Current") : nullptr;
            if (mark && mark->IsActiveSelf()) {
                tabs.emplace_back(tab);
            }
        }
        return tabs;
    };
    OpenTop();
    EXPECT_THAT(marked(), testing::ElementsAre("TabTop"));
    app.Click("TabSetting");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("TermsItem"); }));
    EXPECT_TRUE(app.IsShown("Carousel")) << "a dialog over the top screen, not another screen";
    // Past the dialog's opening bounce, so that the button is where it stays.
    app.RunSeconds(0.6);
    app.Click("BtnClose");
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("TermsItem"); }));
    app.RunSeconds(0.3);
    EXPECT_THAT(marked(), testing::ElementsAre("TabTop")) << "the settings are a dialog over the same screen";
    app.Click("TabMyPage");
    ASSERT_TRUE(app.RunUntil([&] { return !app.IsShown("Carousel"); }));
    app.RunFrames();
    EXPECT_THAT(marked(), testing::ElementsAre("TabMyPage"));
    app.Click("TabTop");
    EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("Carousel"); }));
}

TEST_F(PortalTop, TheLanguagePageSendsTheChoiceAndGoesBackOnceTheServerTookIt) {
    OpenTop();
    ui::UIManager::Instance()->ChangeWindow(ui::WindowName::LANGUAGE_PAGE());
    ASSERT_TRUE(app.RunUntil([&] {
        return FindComponent<lobby::LanguagePageWindow>() &&
               FindComponent<lobby::LanguagePageWindow>()->Objects().size() == 3;
    }));
    app.RunSeconds(0.3);
    const auto rows = FindComponent<lobby::LanguagePageWindow>()->Objects();
    EXPECT_EQ(rows[2]->GetComponent<lobby::SettingItem>()->m_Title->GetText(), "日本語");
    app.Screenshot("portal_language_page");
    // The first run's choice has been sent already, so the new request is counted from here.
    const size_t sent = Sent("050007");
    app.ClickAt(*ScreenCenterOf(*rows[2]));
    ASSERT_TRUE(app.RunUntil([&] { return Sent("050007") == sent + 1; }));
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Carousel"); }));
    app.RunSeconds(0.5);
    EXPECT_EQ(Sent("050007"), sent + 1) << "one choice, one request";
    // back() is this choice; front() would be the one made at sign-in.
    EXPECT_THAT(app.Server().Requests("050007").back().batchJson, testing::HasSubstr("8"));
}

class PortalSearch : public PortalTop {
protected:
    // Leaves the field clicked and the request list empty, so a test can type at once and count
    // its own searches from zero.
    void OpenSearch() {
        OpenTop();
        app.Click("BtnSearch");
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("Field"); }));
        app.RunSeconds(0.3);
        app.Click("Field");
        app.Server().ClearRequests();
    }

    // Gives the whole body of each search, not the bare word. The tests therefore look for the
    // word with its quotes: "lamp" in quotes does not match inside "lampzzz".
    std::vector<std::string> SearchedWords() {
        std::vector<std::string> words;
        for (const auto& request : app.Server().Requests("020005")) {
            words.push_back(request.batchJson);
        }
        return words;
    }
};

TEST_F(PortalSearch, SearchesOnceTheTextHasSettledAndShowsWhatItFound) {
    OpenSearch();
    app.Type("la");
    app.Type("mp");
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Title") == "The Lamp Was Still Warm"; }));
    ASSERT_EQ(Sent("020005"), 1u) << "typing within a tenth of a second sends one search";
    EXPECT_THAT(SearchedWords().front(), testing::HasSubstr("\"lamp\""));
    app.Screenshot("portal_search");

    app.Type("zzz");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Nothing"); }));
    EXPECT_EQ(Sent("020005"), 2u);
    // Type adds to the text in the field, so the field is emptied through its component.
    FindShownControl("Field")->GetComponent<InputField>()->SetValue("");
    app.RunSeconds(0.5);
    EXPECT_EQ(Sent("020005"), 2u) << "an empty field searches nothing";
}

TEST_F(PortalSearch, TextThatSettlesDuringASearchIsSearchedWhenItAnswers) {
    OpenSearch();
    // The answer is held until Release, which keeps the first search open while the text grows
    // from tea to teas.
    app.Server().Inject({.target = "020005", .stall = true});
    app.Type("tea");
    ASSERT_TRUE(app.RunUntil([&] { return Sent("020005") == 1u; }));
    app.Type("s");
    app.RunSeconds(0.5);
    EXPECT_EQ(Sent("020005"), 1u) << "one search at a time";
    app.Server().Release();
    ASSERT_TRUE(app.RunUntil([&] { return Sent("020005") == 2u; }));
    // The later letter did not start a search while the first was open; the second search carries
    // the whole text as it stands once the first is answered.
    EXPECT_THAT(SearchedWords().back(), testing::HasSubstr("\"teas\""));
}

}  // namespace
}  // namespace quillora::test
